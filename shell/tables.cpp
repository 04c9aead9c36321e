// The shell's trigonometry: the tables of whole degrees and the arc tangent.
#include <cmath>

#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"

long double Atan2(long double y, long double x) { return atan2l(y, x); }

TSDL_System::TSDL_System() { BuildTrigTables(); }

void TSDL_System::BuildTrigTables() { ::BuildTrigTables(CosTable, SinTable); }
