// The frame counters: what the wrappers count, what a display list carries
// into every call of it, and where one frame's count ends.
#include <GL/gl.h>

#include "tests/toolkit/gltest.h"
#include "toolkit/glcount.h"

namespace {

// Runs the Counted wrappers on a real GL context and compares the totals they keep. Outside a list
// a wrapper adds to FrameCounts; while a list is compiled its calls go to that list's cost, which
// CountedCallList later adds to the frame along with one for the call itself. StartFrameCount
// moves the finished totals to LastFrameCounts and starts again from zero. Expected values in
// braces are in the order list calls, binds, switches, and plain gl calls are used wherever a test
// must change state without being counted.
bool Same(const TGLCounts& a, const TGLCounts& b) {
  return a.ListCalls == b.ListCalls && a.TextureBinds == b.TextureBinds && a.Switches == b.Switches;
}

std::string Text(const TGLCounts& c) {
  return std::to_string(c.ListCalls) + " lists, " + std::to_string(c.TextureBinds) + " binds, " +
         std::to_string(c.Switches) + " switches";
}

// One bind and three switches, fog left on.
void CompileFogList(GLuint list, GLenum mode, GLuint texture) {
  CountedNewList(list, mode);
  CountedBindTexture(GL_TEXTURE_2D, texture);
  // The disable counts as a switch even when fog is already off. Enabling fog last leaves a
  // visible sign that the list ran.
  CountedDisable(GL_FOG);
  CountedEnable(GL_CULL_FACE);
  CountedEnable(GL_FOG);
  CountedEndList();
}

class FrameCounting : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestWindow(WindowWidth, WindowHeight)) << "no X display";
    glGenTextures(1, &texture);
    // Three names in a row, so the tests can use lists, lists + 1 and lists + 2.
    lists = glGenLists(3);
    ASSERT_NE(lists, 0u);
    FrameCounts = TGLCounts();
  }
  void TearDown() override {
    glDeleteLists(lists, 3);
    glDeleteTextures(1, &texture);
    // The window and its state carry over to later tests, so the two switches that CompileFogList
    // turns on are turned off again.
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
  }
  GLuint texture = 0, lists = 0;
};

TEST_F(FrameCounting, TheWrappersDoWhatGLDoesAndCountIt) {
  CountedEnable(GL_FOG);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  CountedDisable(GL_FOG);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  CountedBindTexture(GL_TEXTURE_2D, texture);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture);
  EXPECT_TRUE(Same(FrameCounts, {0, 1, 2})) << Text(FrameCounts);
}

// A compiled list costs the frame nothing until it is called, and then its
// call and everything recorded in it, every time.
TEST_F(FrameCounting, AListCarriesItsRecordedCallsIntoEachCall) {
  struct Case {
    GLenum mode;
    int calls;
    TGLCounts expected;
  } cases[] = {
      {GL_COMPILE, 0, {0, 0, 0}},
      {GL_COMPILE, 1, {1, 1, 3}},
      {GL_COMPILE, 3, {3, 3, 9}},
      {GL_COMPILE_AND_EXECUTE, 0, {0, 1, 3}},  // run once while compiled
      {GL_COMPILE_AND_EXECUTE, 2, {2, 3, 9}},
  };
  for (const Case& c : cases) {
    glDisable(GL_FOG);
    FrameCounts = TGLCounts();
    CompileFogList(lists, c.mode, texture);
    EXPECT_EQ(glIsEnabled(GL_FOG), c.mode == GL_COMPILE_AND_EXECUTE ? GL_TRUE : GL_FALSE);
    for (int k = 0; k < c.calls; ++k) {
      // Fog goes off before each call, so finding it on afterwards proves that this call ran the
      // list.
      glDisable(GL_FOG);
      CountedCallList(lists);
      EXPECT_TRUE(glIsEnabled(GL_FOG)) << "the list ran";
    }
    // Compiled and run, then called twice: {0, 1, 3} from compiling plus twice {1, 1, 3} gives {2,
    // 3, 9}.
    EXPECT_TRUE(Same(FrameCounts, c.expected))
        << (c.mode == GL_COMPILE ? "compiled, " : "compiled and run, ") << c.calls << " calls: " << Text(FrameCounts);
  }
}

TEST_F(FrameCounting, AListCallingAnotherCountsBoth) {
  CompileFogList(lists, GL_COMPILE, texture);
  CountedNewList(lists + 1, GL_COMPILE);
  CountedCallList(lists);
  CountedCallList(lists);
  CountedDisable(GL_TEXTURE_2D);
  CountedEndList();
  EXPECT_TRUE(Same(FrameCounts, {})) << "compiling is no frame's work: " << Text(FrameCounts);
  CountedCallList(lists + 1);
  // One outer call and two inner ones make 3 lists; the inner list brings 2 binds and 6 switches,
  // and the outer list's own disable makes 7.
  EXPECT_TRUE(Same(FrameCounts, {3, 2, 7})) << Text(FrameCounts);
  EXPECT_TRUE(Same(ListCost(lists + 1), {3, 2, 7}));
}

TEST_F(FrameCounting, ARecompiledListCountsWhatItHoldsNow) {
  CompileFogList(lists, GL_COMPILE, texture);
  // Compiling under the same name replaces the recorded cost. Adding to it would give {1, 1, 4}
  // below.
  CountedNewList(lists, GL_COMPILE);
  CountedEnable(GL_CULL_FACE);
  CountedEndList();
  CountedCallList(lists);
  EXPECT_TRUE(Same(FrameCounts, {1, 0, 1})) << Text(FrameCounts);
}

// Text calls one list per character through a list base.
TEST_F(FrameCounting, ListsCalledByNameFromABaseEachCount) {
  CompileFogList(lists + 2, GL_COMPILE, texture);
  CountedNewList(lists + 1, GL_COMPILE);
  CountedEndList();
  // Name 1 is the empty list and name 2 the fog list, so four calls bring two binds and six
  // switches.
  const GLubyte names[] = {1, 2, 2, 1};
  glListBase(lists);
  CountedCallLists(lists, 4, names);
  // GL adds the list base to the names in later glCallLists calls too, so it must go back to zero.
  glListBase(0);
  EXPECT_TRUE(Same(FrameCounts, {4, 2, 6})) << Text(FrameCounts);
}

TEST_F(FrameCounting, ANewFrameKeepsTheLastWholeFrameAndStartsAtZero) {
  CountedEnable(GL_FOG);
  CountedBindTexture(GL_TEXTURE_2D, texture);
  StartFrameCount();
  EXPECT_TRUE(Same(LastFrameCounts, {0, 1, 1})) << Text(LastFrameCounts);
  EXPECT_TRUE(Same(FrameCounts, {}));
  CountedDisable(GL_FOG);
  EXPECT_TRUE(Same(LastFrameCounts, {0, 1, 1})) << "the last frame's count stays until the next frame starts";
  StartFrameCount();
  EXPECT_TRUE(Same(LastFrameCounts, {0, 0, 1})) << Text(LastFrameCounts);
}

}  // namespace
