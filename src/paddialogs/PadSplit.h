#pragma once

// Cutting a die pad into segments along its side and joining them back. Segments are ordinary
// pads named by the pad's name and a letter ("12a", "12b", ...), standing next to each other
// in Pads in letter order, which is the pin order of their side.

#include <QString>

namespace tess {

struct ProgramState;

// The most segments one pad is cut into: one letter each, "a" to "z".
constexpr int MaxSegments = 26;

// Two pad names name the same pad: the same leading number above 0, or for stacked-die pads
// ("SD" and a number) the same number after "SD". Symmetric.
bool SameSplitPad(const QString &a, const QString &b);

// The upper-cased side letter of a pad: its edge's first letter, or for a stacked-die pad
// that of its site edge. A null QChar when it has none.
QChar PadSideLetter(const ProgramState &state, int pad);

// Recomputes the rotated corners, centre and hit box of a stacked-die pad from its box.
void RotateStackedPad(ProgramState &state, int pad);

// Cuts pad `pad` into `count` equal segments stored at its index in letter order. Nothing is
// changed and false returned for a pad index out of range, a side letter other than L, B, R
// and T, or a count outside 2 to MaxSegments.
bool SplitPad(ProgramState &state, int pad, int count, bool merge);

// Joins the segments around pad `pad` back into one pad at the first segment's index, its box
// spanning all of them. Returns that index, or -1 (nothing changed) for an index out of range.
int JoinPad(ProgramState &state, int pad);

} // namespace tess
