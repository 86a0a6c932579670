#pragma once

// The values the pad page shows for one die pad: its data, its place in user coordinates, its
// substrate bond pad and the wire between them; and the per-tier wire statistics.

#include <QString>

#include <array>

namespace tess {

struct DiePad;
struct ProgramState;

// The signed wire angle of a pad, degrees: the angle between the wire and the outward
// direction of the pad's side, positive when, on screen, the bond pad lies clockwise of that
// direction. Pads of the stacked die start their wire at their rotated centre.
float SignedWireAngle(const ProgramState &state, const DiePad &pad);

// The angle of the stitch wire from a stacked-die pad to its base-die pad, degrees, as the
// pad page shows it: from the outward direction of the stacked pad's side.
float StitchAngle(const ProgramState &state, const DiePad &stackedPad, const DiePad &basePad);

// The seventeen texts of the pad page (number .. wire length), the wire angle with its sign;
// the pad is not changed. A pad without tier gets an empty bond pad column; a tier text outside
// 0..3 counts as no tier. With sdPropMode the bond pad column describes the stitch wire of a
// stacked-die pad, when it has one.
std::array<QString, 17> ComputePadValues(const ProgramState &state, int pad, bool sdPropMode);

// Fills the per-tier statistics (StatMaxLen .. StatAngleError) from the pads' current
// positions. Pads whose tier text is empty or outside 0..3 count as having no tier; while a
// scale is 0 no length can be measured and the lengths stay at their start values.
void ComputeTierStatistics(ProgramState &state);

} // namespace tess
