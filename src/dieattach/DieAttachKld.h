#pragma once

#include <QStringList>

namespace tess {

struct ProgramState;

// The die attach section of a KLD file ("[Die Attach Pad]" with its rows), or nothing.
// It is written only when View > Die Attach Pad is ticked, the bond pad tab is shown, no
// pad is picked and a die attach style is chosen: the same gates as its drawing.
QStringList DieAttachKldSection(const ProgramState &state);

// Whether the gates let the section through.
bool DieAttachSectionWanted(const ProgramState &state);

} // namespace tess
