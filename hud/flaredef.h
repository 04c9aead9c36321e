// The sun's lens flare, dimmed by how much of the sun the depth buffer hides.
#pragma once
#include <optional>

void DrawFlare();
void DrawFlareDisc(float p, float s, float r, float g, float b);

// The flare's strength for the sun at window point (wx, wy) with depth wz in
// a viewport of w x h pixels, from the current depth buffer. Empty when the
// sun's point lies off the viewport (no flare is drawn). Otherwise the share
// of 81 samples around the sun that nothing covers, 0 when its own pixel is
// covered, faded toward the screen's edge; from a distance of 1.2 from the
// centre (in normalised device coordinates) on it is 0 or below.
std::optional<float> FlareVisibility(double wx, double wy, double wz, int w, int h);
