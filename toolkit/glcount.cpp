/*
 * Tallies GL work through one pointer, CountingInto, which aims at FrameCounts while drawing and
 * at a list's own tally while that list compiles. Calling a list adds its stored tally, which
 * already includes the lists called inside it. An inner list must therefore be compiled before the
 * list that calls it, or its work is missed.
 */
#include "toolkit/glcount.h"

#include <unordered_map>

TGLCounts FrameCounts;
TGLCounts LastFrameCounts;
TGLCounts* CountingInto = &FrameCounts;

namespace {

std::unordered_map<GLuint, TGLCounts> ListTallies;
GLuint Compiling = 0;
GLenum CompileMode = GL_COMPILE;

void Add(TGLCounts& to, const TGLCounts& what) {
  to.ListCalls += what.ListCalls;
  to.TextureBinds += what.TextureBinds;
  to.Switches += what.Switches;
}

}  // namespace

void StartFrameCount() {
  LastFrameCounts = FrameCounts;
  FrameCounts = TGLCounts();
}

// A list without a tally costs just the call itself.
TGLCounts ListCost(GLuint list) {
  TGLCounts cost;
  const auto found = ListTallies.find(list);
  if (found != ListTallies.end()) cost = found->second;
  cost.ListCalls += 1;
  return cost;
}

void CountedCallList(GLuint list) {
  glCallList(list);
  Add(*CountingInto, ListCost(list));
}

void CountedCallLists(GLuint base, GLsizei n, const GLubyte* names) {
  // GL adds the offset set with glListBase, while base serves only the tally, so the caller must
  // keep the two equal.
  glCallLists(n, GL_UNSIGNED_BYTE, names);
  for (GLsizei k = 0; k < n; ++k) Add(*CountingInto, ListCost(base + names[k]));
}

// GL allows no list inside another's compilation, so one tally is open at most.
void CountedNewList(GLuint list, GLenum mode) {
  glNewList(list, mode);
  Compiling = list;
  CompileMode = mode;
  ListTallies[list] = TGLCounts();
  // An unordered_map keeps its elements in place when it grows, so this pointer stays valid.
  CountingInto = &ListTallies[list];
}

void CountedEndList() {
  glEndList();
  CountingInto = &FrameCounts;
  // Compiled and run at once: the frame did the work too.
  if (Compiling != 0 && CompileMode == GL_COMPILE_AND_EXECUTE) Add(FrameCounts, ListTallies[Compiling]);
  Compiling = 0;
}
