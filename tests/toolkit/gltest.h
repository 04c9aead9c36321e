// The one test window of the toolkit's GL tests: the game's size, so the
// debug line lands where the game puts it.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

const int WindowWidth = 1024;
const int WindowHeight = 768;

#define OPEN_GL_WINDOW() ASSERT_TRUE(OpenTestWindow(WindowWidth, WindowHeight)) << "no X display"
