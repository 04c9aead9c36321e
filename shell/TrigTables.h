// The cosine and sine of each whole degree from 0 to 360, as the game walks,
// sees and checks maps by them.
#pragma once

const int TrigDegrees = 361;

// Fills both tables; they are computed in long double and stored as double.
void BuildTrigTables(double cosTable[TrigDegrees], double sinTable[TrigDegrees]);

// The tables, built once on first use: the shell's CosTable and SinTable.
struct TTrigTables {
  double Cos[TrigDegrees];
  double Sin[TrigDegrees];
};
const TTrigTables& TrigTables();

// A heading turned past either end of the tables, brought back into 0..360:
// 360 stays, as a heading of 360 is one the game walks by.
int WrapDegrees(int degrees);
