#pragma once

#include <QString>

namespace tess {

struct ProgramState;
struct Services;

// Writes the project file through the save path (into the files of the command that runs, when
// one is open): on any failure the previous file stays whole and errorText says why.
bool WriteProjectFile(ProgramState &state, const QString &path, QString *errorText = nullptr);

// File > Save > "Save Project as ...". With FileFromCommand the name in FilnFileName is used
// without a dialog and without a log line; with SaveAsPreset the current project file is
// written without a dialog and logged in the short form; CalledByCode suppresses the log.
// The log line and the recent list follow only a save that succeeded, and the file written is
// the project's from then on. True when written.
bool SaveProjectAsCommand(Services &services);

// File > Save > "Save Project": the preset save of the current project file. A file there that
// this design was not read from or last saved to is replaced only when the person says so (a
// script is not asked).
bool SaveProjectCommand(Services &services);

// Names the file Save writes, and shows it at once wherever the project is named.
void NameProjectFile(Services &services, const QString &path);

} // namespace tess
