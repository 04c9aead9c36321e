#include "shell/TrigTables.h"

#include <cmath>

void BuildTrigTables(double cosTable[TrigDegrees], double sinTable[TrigDegrees]) {
  // The degree factor uses pi rounded to nine decimals; the view tables
  // depend on these exact values.
  const long double f = 3.141592654L / 180.0L;
  for (int i = 0; i < TrigDegrees; ++i) {
    cosTable[i] = static_cast<double>(cosl(i * f));
    sinTable[i] = static_cast<double>(sinl(i * f));
  }
}

int WrapDegrees(int degrees) {
  if (degrees < 0) return degrees + 360;
  if (degrees > 360) return degrees - 360;
  return degrees;
}

const TTrigTables& TrigTables() {
  static const TTrigTables tables = [] {
    TTrigTables t;
    BuildTrigTables(t.Cos, t.Sin);
    return t;
  }();
  return tables;
}
