#pragma once

#include <QString>

namespace tess {

struct ProgramState;

// A file name given to a command: a name without a folder is placed in WorkFolder (which
// becomes the program folder when it is empty), and the default extension (".prj",
// ".pinlist", ...) is appended unless the name already ends in it, in any case. The name
// keeps its case otherwise.
QString ResolveCommandFileName(ProgramState &state, const QString &name, const QString &extension);

// The file an export command writes: its argument, or without one the project's path with
// `extension` (no dot) in place of its last three characters; empty when there is neither.
QString CommandExportName(const ProgramState &state, const QString &args, const QString &extension);

// WorkFolder, set to the program folder first when it is empty.
QString CommandWorkFolder(ProgramState &state);

} // namespace tess
