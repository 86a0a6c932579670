#pragma once

#include <QStringList>

namespace tess {

class DieCanvas;
struct ProgramState;

// Whether the die attach pad is shown and written: View > Die Attach Pad ticked, the bond
// pad tab shown, no pad picked and a style other than "None" (or empty) chosen.
bool DieAttachSectionWanted(const ProgramState &state);

// The die attach section of a KLD file ("[Die Attach Pad]" with its rows), or nothing when
// the gates are closed. Computed from the design in picture units, never from the screen.
QStringList DieAttachKldSection(const ProgramState &state);

// One row field: a user value formatted with DiePrecision, right-aligned in 16 characters.
QString DieAttachField(const ProgramState &state, float value);

// Draws the die attach pad into the die view's background layer (the view's drawer).
void DrawDieAttachPad(DieCanvas &canvas);

// Makes the die view draw the die attach pad.
void InstallDieAttachDrawer(ProgramState &state);

} // namespace tess
