// The main loop on a real window, driven by pushed SDL events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "shell/KebSdlMain.h"
#include "tests/support/testsupport.h"

namespace {

// What the loop called, noted by the callbacks below. SetUp zeroes them, so each test counts its
// own passes only.
int Updates, Renders, Quits, LastKeyUp, LastButton;
void CountUpdate() { ++Updates; }
void CountRender() { ++Renders; }
void CountQuit() { ++Quits; }
void RememberKeyUp(int32_t key) { LastKeyUp = key; }
void RememberButton(Uint8 b, Uint16, Uint16) { LastButton = b; }

// Gives each test an open window, counting callbacks and an empty event queue, so that a pushed
// event is the next one a pass takes. The shell's state is one global object that outlives a test,
// hence the resetting of its flags and counters.
class MainLoop : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestWindow(320, 240)) << "needs an X display";
    Updates = Renders = Quits = LastKeyUp = LastButton = 0;
    SDLSystem.OnUpdate = CountUpdate;
    SDLSystem.OnRender = CountRender;
    SDLSystem.OnQuit = CountQuit;
    SDLSystem.OnKeyUp = RememberKeyUp;
    SDLSystem.OnMouseDown = RememberButton;
    SDLSystem.AppActive = true;
    SDLSystem.Running = true;
    SDLSystem.Frames = 0;
    SDLSystem.InitTimers();
    // Opening the window can queue events of its own. A pass handles one event, so a leftover
    // would be taken in place of the one the test pushed.
    SDL_Event drain;
    while (SDL_PollEvent(&drain)) {
    }
  }
  void TearDown() override { CloseTestWindow(); }

  // SDL copies the event into its queue, so the caller may change and push the same variable
  // again.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
  // Passes until the queue is empty: a window that grows or shrinks under
  // the pointer sends its own crossing events, which may come first.
  static void PassUntilSettled() {
    SDL_Event e;
    // The bound keeps a steady stream of events from hanging the test.
    for (int pass = 0; pass < 200; ++pass) {
      // Peeking does not collect new events from the window system, so they are pumped in first;
      // the peek leaves the event queued for the pass to handle.
      SDL_PumpEvents();
      if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0) return;
      SDLSystem.MainLoopPass();
    }
  }
  static SDL_Event Key(Uint8 type, SDLKey sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
  }
};

TEST_F(MainLoop, KeysStayNilUntilTheFirstKeyEventThenReleaseReachesOnKeyUp) {
  SDLSystem.Keys = nullptr;
  SDLSystem.MainLoopPass();
  EXPECT_EQ(SDLSystem.Keys, nullptr);
  Push(Key(SDL_KEYUP, SDLK_c));
  SDLSystem.MainLoopPass();
  EXPECT_NE(SDLSystem.Keys, nullptr);
  // 99 is the key code of c, the same as its ASCII value.
  EXPECT_EQ(LastKeyUp, 99);
  EXPECT_EQ(Updates, 2);
  EXPECT_EQ(Renders, 2);
}

TEST_F(MainLoop, OnlyOneEventIsHandledPerPass) {
  Push(Key(SDL_KEYUP, SDLK_a));
  Push(Key(SDL_KEYUP, SDLK_b));
  SDLSystem.MainLoopPass();
  // The release of b is still queued here; had the pass emptied the queue, b would be the last key
  // seen.
  EXPECT_EQ(LastKeyUp, SDLK_a);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(LastKeyUp, SDLK_b);
}

TEST_F(MainLoop, ResizeToZeroHeightKeepsTheAspectFinite) {
  SDL_Event e{};
  e.type = SDL_VIDEORESIZE;
  e.resize.w = 300;
  e.resize.h = 0;
  Push(e);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(SDLSystem.Width, 300u);
  // The height is raised from 0 to 1, as a width of 300 over 0 would put an infinity into the
  // projection.
  EXPECT_EQ(SDLSystem.Height, 1u);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  for (float v : projection) EXPECT_TRUE(std::isfinite(v));
}

// A list that fills the whole viewport with green, whatever its size.
GLuint GreenFillList() {
  const GLuint list = glGenLists(1);
  // Compiling only records the commands: nothing is drawn and no matrix changes until the list is
  // called. Under identity matrices the rectangle from -1 to 1 spans the viewport exactly.
  glNewList(list, GL_COMPILE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor3ub(0, 255, 0);
  glRecti(-1, -1, 1, 1);
  glEndList();
  return list;
}

// The window resized larger, smaller and back: the video mode follows each
// size, the viewport covers the window, and the GL context keeps its lists.
TEST_F(MainLoop, ResizedWindowIsDrawnWholeAndKeepsItsLists) {
  const Uint32 firstW = SDLSystem.Width, firstH = SDLSystem.Height;
  const GLuint list = GreenFillList();
  // The last size is the first one again, so the window ends as it began.
  struct Size {
    Uint32 w, h;
  } sizes[] = {{640, 400}, {200, 150}, {firstW, firstH}};
  for (const Size& size : sizes) {
    SDL_Event e{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = size.w;
    e.resize.h = size.h;
    Push(e);
    PassUntilSettled();
    ASSERT_NE(SDLSystem.Screen, nullptr);
    EXPECT_EQ(static_cast<Uint32>(SDLSystem.Screen->w), size.w);
    EXPECT_EQ(static_cast<Uint32>(SDLSystem.Screen->h), size.h);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], static_cast<GLint>(size.w));
    EXPECT_EQ(viewport[3], static_cast<GLint>(size.h));
    ASSERT_TRUE(glIsList(list)) << "the GL context was lost at " << size.w << "x" << size.h;
    // The clear ignores the viewport and paints the whole window red. A viewport left at an older
    // size would then show red in at least one corner after the green list.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    const int corners[][2] = {{0, 0}, {int(size.w) - 1, 0}, {0, int(size.h) - 1}, {int(size.w) - 1, int(size.h) - 1}};
    for (const auto& c : corners) {
      const Rgba p = ReadPixel(c[0], c[1]);
      EXPECT_TRUE(p.r == 0 && p.g == 255 && p.b == 0)
          << size.w << "x" << size.h << " corner " << c[0] << "," << c[1] << " not drawn";
    }
  }
  glDeleteLists(list, 1);
  // The list replaced the projection with the identity, so the shell's own is set up again.
  SDLSystem.SetupProjection();
}

TEST_F(MainLoop, IconifiedWindowDrawsNothingButPassesCount) {
  SDL_Event e{};
  e.type = SDL_ACTIVEEVENT;
  e.active.gain = 0;
  e.active.state = SDL_APPACTIVE;
  Push(e);
  Push(Key(SDL_KEYUP, SDLK_x));  // each queued event wakes one waiting pass
  Push(Key(SDL_KEYUP, SDLK_y));
  SDLSystem.MainLoopPass();
  EXPECT_FALSE(SDLSystem.AppActive);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(Updates, 0);
  EXPECT_EQ(Renders, 0);
  // Frames counts passes, even those that neither update nor render.
  EXPECT_EQ(SDLSystem.Frames, 2u);
  EXPECT_EQ(LastKeyUp, SDLK_x);  // events are still dispatched

  e.active.gain = 1;
  // Queued behind the release of y, so two passes are needed before the window is active again.
  Push(e);
  SDLSystem.MainLoopPass();  // the y release; still waiting
  SDLSystem.MainLoopPass();  // regains the window and draws
  EXPECT_TRUE(SDLSystem.AppActive);
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(Renders, 1);
}

// Buttons count from 1 and slots from 0, so button 4 fills the last slot and button 5 has none.
// The handler still hears of button 5.
TEST_F(MainLoop, MouseButtonsAboveFourWriteNoSlot) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = 5;
  e.button.state = SDL_PRESSED;
  Uint8 before[4];
  memcpy(before, SDLSystem.MouseButtons, 4);
  Push(e);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(memcmp(before, SDLSystem.MouseButtons, 4), 0);
  EXPECT_EQ(LastButton, 5);
  e.button.button = 4;
  Push(e);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(SDLSystem.MouseButtons[3], SDL_PRESSED);
}

// The pointer is where the last motion or click put it, before the handler
// runs: a click with no motion before it (a test's, xdotool's) lands there.
TEST_F(MainLoop, APointerMovesWithMotionAndWithEachClick) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 20;
  Push(motion);
  SDLSystem.MainLoopPass();
  EXPECT_EQ(SDLSystem.MouseX, 10);
  EXPECT_EQ(SDLSystem.MouseY, 20);
  for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event click{};
    click.type = type;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // The release lies 10 pixels from the press, so it must move the pointer itself and cannot
    // pass on the place the press left.
    click.button.x = type == SDL_MOUSEBUTTONDOWN ? 300 : 310;
    click.button.y = 200;
    Push(click);
    SDLSystem.MainLoopPass();
    EXPECT_EQ(SDLSystem.MouseX, click.button.x) << int(type);
    EXPECT_EQ(SDLSystem.MouseY, 200) << int(type);
  }
}

TEST_F(MainLoop, CaptionShowsTheFramesOfTheLastSecond) {
  SDLSystem.FPSText.clear();
  // Passes run until the first second is counted, with three seconds as the limit should that
  // never come.
  Uint32 start = SDL_GetTicks();
  while (SDLSystem.FPSText.empty() && SDL_GetTicks() - start < 3000) SDLSystem.MainLoopPass();
  ASSERT_FALSE(SDLSystem.FPSText.empty());
  EXPECT_EQ(SDLSystem.FPSText, "FPS [" + std::to_string(SDLSystem.FPS) + "]");
  EXPECT_GT(SDLSystem.FPS, 0u);
  // The count starts again when the caption is made, and the loop above stops right after that
  // pass.
  EXPECT_EQ(SDLSystem.Frames, 0u);
  char* title = nullptr;
  SDL_WM_GetCaption(&title, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title), "KEB SDL OpenGL   " + SDLSystem.FPSText);
}

TEST_F(MainLoop, WithoutShowFpsTheCaptionStaysButTheDeadlineMoves) {
  SDLSystem.ShowFPS = false;
  SDLSystem.FPS = 0;
  SDL_WM_SetCaption("KEB SDL OpenGL", nullptr);
  // Puts the deadline just into the past, so the very next pass finds it due.
  SDLSystem.NextFPSTime = SDLSystem.GetElapsedTime() - 1;
  SDLSystem.MainLoopPass();
  // Switched back on at once, because later tests share this setting.
  SDLSystem.ShowFPS = true;
  EXPECT_EQ(SDLSystem.FPS, 0u);
  // The new deadline is about a second ahead; asking for 900 leaves room for the time the pass
  // took.
  EXPECT_GT(SDLSystem.NextFPSTime, SDLSystem.GetElapsedTime() + 900);
  char* title = nullptr;
  SDL_WM_GetCaption(&title, nullptr);
  EXPECT_EQ(std::string(title), "KEB SDL OpenGL");
}

// Last: ending the application shuts SDL down.
TEST_F(MainLoop, QuitEndsTheLoopAfterThePassAndOnQuitRunsOnce) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  SDLSystem.MainLoopPass();
  EXPECT_FALSE(SDLSystem.Running);
  EXPECT_EQ(Renders, 1);  // the pass still finished
  SDLSystem.EndApplication();
  // The second call must not run OnQuit again, so ending twice is harmless to the count.
  SDLSystem.EndApplication();
  EXPECT_EQ(Quits, 1);
}

}  // namespace
