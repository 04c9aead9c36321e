// Plain file checks and names that need neither SDL nor GL.
#pragma once
#include <string>

// True for a regular file: a folder, pipe or device of the name is no picture.
bool FileExists(const std::string& name);
// The text with its ASCII letters upper-cased; other bytes stay.
std::string AsciiUpper(std::string text);
