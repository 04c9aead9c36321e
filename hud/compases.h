// The compass in three styles, turning with the hero's heading.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdint>

// First of the two lists of DrawCompass4 (the rose; the dial is the next
// one), 0 until its first call.
extern GLuint CompassLists;
// The quadric of DrawCompass3 and DrawCompass1, made on first use.
extern GLUquadric* CompassQuadric;

void DrawCompass4(int32_t heading);
void DrawCompass3(int32_t heading);
void DrawCompass1(int32_t heading);
// The compass of a style, CompassStyle's value; any other value draws none.
void DrawCompassOfStyle(int32_t style, int32_t heading);
