#pragma once

namespace tess {

struct ProgramState;

// Mirrors every die pad left to right for a flip-chip design: with W = 2 x picture width -
// DieOutlineEX each pad's X becomes W - X and its box edges swap sides (X1 = W - old X2,
// X2 = W - old X1). Bond pads, bond sites and stacked-die geometry stay. Ends with GetEdges,
// so the pads stand in side order again. Run twice with the same picture and outline it
// gives the pads back exactly: a pad not moved since the last flip goes back to the place
// that flip found it at (`LastFlip`).
void FlipData(ProgramState &state);

} // namespace tess
