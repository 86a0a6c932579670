#pragma once

// The die attach pad as plain shapes in picture units (y down), computed from the die attach
// settings, the die outline, the scales and the tiers. The die view draws them, the KLD
// section and the DXF drawing write them; none of them reads what the screen shows.

#include <vector>

namespace tess {

struct ProgramState;

struct AttachBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct AttachSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Counts of hatch lines and side connections are taken up to this many: more would not fit
// the 16-bit counts the files and the dialog hold.
constexpr int kMaxAttachCount = 32766;
// A count as the patterns take it: at most kMaxAttachCount (below 1 draws nothing).
int AttachCount(int count);

// Whether both scales are set: without them no pattern can be placed.
bool AttachHasScale(const ProgramState &state);

// The pad box (the die outline grown by the margin) and the border frame (the centre line of
// a border of the hatch width inside the pad box).
AttachBox AttachPadBox(const ProgramState &state);
AttachBox AttachBorderFrame(const ProgramState &state);

// The tier the connections run to: the first active tier when it is ring style ("Ring"),
// else -1 (also when no tier is active).
int AttachRingTier(const ProgramState &state);
// The centre line of a tier's ring band: its ring rectangle grown by half its bond pad height.
AttachBox AttachRingFrame(const ProgramState &state, int tier);

// The border lines in the order top, bottom, left, right.
std::vector<AttachSegment> AttachBorderLines(const ProgramState &state);
// The hatch rows (top to bottom) and columns (left to right), between the border lines.
std::vector<AttachSegment> AttachHatchRows(const ProgramState &state);
std::vector<AttachSegment> AttachHatchColumns(const ProgramState &state);
// The corner connections to a ring tier: top-left, top-right, bottom-left, bottom-right.
std::vector<AttachSegment> AttachCornerLines(const ProgramState &state, int tier);
// The side connections to a ring tier: left 1, right 1, left 2, right 2, ... then top 1,
// bottom 1, ... Each end lies on the ring band (on its arc, taken at the start's place).
struct AttachSideLines {
    std::vector<AttachSegment> leftRight;
    std::vector<AttachSegment> topBottom;
};
AttachSideLines AttachSideConnections(const ProgramState &state, int tier);

} // namespace tess
