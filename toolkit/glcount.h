// What a frame asks of GL, counted as engines keep it: display lists
// called, textures bound and switches of GL state (glEnable, glDisable).
// The drawing code makes these calls through the wrappers below. What a
// display list records is tallied with the list while it is compiled and
// counted again every time the list is called, so a frame's count holds
// the work inside its lists too.
#pragma once
#include <GL/gl.h>
#include <cstdint>

struct TGLCounts {
  uint32_t ListCalls = 0;
  uint32_t TextureBinds = 0;
  uint32_t Switches = 0;
};

// The frame being drawn so far, and the last frame drawn whole.
extern TGLCounts FrameCounts;
extern TGLCounts LastFrameCounts;
// FrameCounts, or the tally of the list being compiled.
extern TGLCounts* CountingInto;

// A new frame starts: the one so far becomes LastFrameCounts.
void StartFrameCount();
// What calling the list adds to a count: the call and the list's tally.
TGLCounts ListCost(GLuint list);

inline void CountedEnable(GLenum cap) {
  glEnable(cap);
  ++CountingInto->Switches;
}

inline void CountedDisable(GLenum cap) {
  glDisable(cap);
  ++CountingInto->Switches;
}

inline void CountedBindTexture(GLenum target, GLuint texture) {
  glBindTexture(target, texture);
  ++CountingInto->TextureBinds;
}

void CountedCallList(GLuint list);
// glCallLists of n byte names after the list base: base + names[k] are called.
void CountedCallLists(GLuint base, GLsizei n, const GLubyte* names);
void CountedNewList(GLuint list, GLenum mode);
void CountedEndList();
