// The world atlas as the data generator writes it: a true-colour TGA,
// plain or run-length, read without the game's image loader.
#pragma once
#include <cstdio>

#include "tools/vornamap/Png.h"

// Reads the whole picture, rows top to bottom, bytes R, G, B, A (255 where
// the file has no alpha). False for any other kind of TGA, a side longer
// than maxSide, or a file that ends before its picture does.
bool ReadTga(FILE* file, int maxSide, TPicture& picture);
