// The shell's own steps, shared by its files; the game sees only
// shell/KebSdlMain.h.
#pragma once

class TSDL_System;

// Logs SDL's error in place of format's %s.
void LogSDL(const char* format, const char* location = "WinMain");
// The program has begun to end: a second termination signal now ends it at once.
void NoteProgramEnding();
// Keeps the heap's freed top for the next display list instead of giving it back.
void KeepFreedHeap();
// Waits a bounded time for a local display's X server (see shell/display.cpp).
void AwaitLocalDisplay();
// False, logged, when SDL chose a video driver that gives no OpenGL.
bool VideoDriverGivesOpenGL();
