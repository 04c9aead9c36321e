// The compass in three styles, turning with the hero's heading.
#pragma once
#include <GL/gl.h>
#include <cstdint>

extern GLuint CompassLists;

void DrawCompass4(int32_t heading);
void DrawCompass3(int32_t heading);
void DrawCompass1(int32_t heading);
