#pragma once

#include <array>
#include <cstddef>

namespace tess {

struct DiePad;
struct ProgramState;

// Gives every die pad its side of the die picture ("L", "B", "R", "T"), fills the four edge
// lists and rebuilds Pads side by side: left (top to bottom), bottom (left to right), right
// (bottom to top), top (right to left). With FoKeepEdges on and edge lists from an earlier
// call the pads keep their edge letters; with FoKeepPinOrder on each side keeps the order
// the pads had in Pads.
void GetEdges(ProgramState &state);

// GetEdges for a caller that writes the edge lists itself: the lists are left empty, and the
// number of pads of each side (left, bottom, right, top) at the head of the rebuilt Pads is
// returned instead. Saves copying every pad into the lists.
std::array<std::size_t, 4> AssignEdges(ProgramState &state);

// The die end of a pad's wire (CBPSiteX/Y): its centre moved by its bond site offsets, along
// and across its side. A pad without a side keeps its site.
void PlaceDieBondSite(const ProgramState &state, DiePad &pad);

// Puts the corners of every pad box in order: X1 <= X2 and Y1 <= Y2.
void CkBPData(ProgramState &state);

} // namespace tess
