#pragma once

#include <QString>
#include <vector>

namespace tess {

struct ProgramState;

// Reads the language file at `path` into the state's LabelTable and ToolTipTable. A missing
// or unreadable file leaves both tables as they were and returns false.
bool loadLanguageTables(const QString &path, ProgramState &state);

} // namespace tess
