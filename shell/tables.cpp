// The shell's trigonometry: the tables of whole degrees and the arc tangent.
#include <cmath>

#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"

long double Atan2(long double y, long double x) { return atan2l(y, x); }

TSDL_System SDLSystem;

TSDL_System::TSDL_System() { BuildTrigTables(); }

// The tables are built once, on their first use: here at the latest.
void TSDL_System::BuildTrigTables() { TrigTables(); }
