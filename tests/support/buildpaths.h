// Where the build put what the tests read: the folder the game runs from,
// with the generated data, and the source tree. CTest names both in the
// environment (tests/CMakeLists.txt); a test run by hand needs them too.
#pragma once
#include <string>

#include "toolkit/DataFiles.h"

// The build's run folder (VORNA_RUN_DIR). When it is not named or is not a
// folder, the test fails with a message that says which, and "" comes back.
std::string RunDir();
// A data file in the run folder, by the name DataFiles gives it or by its
// maker; "" when RunDir is.
std::string RunFile(const std::string& name);
std::string RunFile(TDataMaker maker);
// The source tree (VORNA_SOURCE_DIR), checked as the run folder is.
std::string SourceDir();
// The build's screens folder, beside the run folder; made when missing.
std::string ScreensDir();
