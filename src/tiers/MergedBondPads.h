#pragma once

namespace tess {

struct ProgramState;

// Segments of one split pad marked to share a substrate bond pad (MergeSBP) get that one bond
// pad again: each run of two or more neighbouring merged pads whose names differ only in their
// last letter is snapped as if every pad of the run stood at the run's average centre. The
// pads' own centres, boxes, names and marks stay as they were; a pad without tier is left
// alone. Nothing is drawn: the callers (the split dialog, the die drag, the fan-out) redraw.
void CleanMerge(ProgramState &state);

} // namespace tess
