#pragma once

// Handle sizes of the die view's selection marks and the pad selection.

#include <QString>

namespace tess {

struct DiePad;
struct ProgramState;

// Half side, in picture units, of the handle squares that mark a selected pad: a sixteenth of
// the pad box's height plus width, but at most a hundredth of the view's width on the screen.
// zoom is screen units per picture unit (0 while no die picture is shown: the size is then 1);
// viewWidth is the die view's width in screen units.
float PadHandleSize(const DiePad &pad, float zoom, float viewWidth);
float PadHandleSize(const ProgramState &state, int padIndex, float viewWidth);

// The same for the die outline's edit handles, from a hundredth of its height plus width.
float DieHandleSize(float sx, float sy, float ex, float ey, float zoom, float viewWidth);
float DieHandleSize(const ProgramState &state, float viewWidth);

// Selects exactly the pads whose net is the given name (case-sensitive; an empty name
// selects the pads without a net).
void SelectNetPads(ProgramState &state, const QString &net);

// Clears the selection mark of every pad.
void ClearPadSelection(ProgramState &state);

} // namespace tess
