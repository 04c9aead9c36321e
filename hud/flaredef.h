// The sun's lens flare, dimmed by how much of the sun the depth buffer hides.
#pragma once

void DrawFlare();
void DrawFlareDisc(float p, float s, float r, float g, float b);
