#pragma once

#include <QByteArray>
#include <QString>

namespace tess {

struct Services;

// Reads the project file named in FilnFileName into the design (the caller has reset it
// with DoNewX): finds the net list, pin list and die picture again by name in the project's
// folder, then restores the options, tabs, derived geometry and view.
// Lines are handled one by one; a value that cannot be converted leaves its target as it
// was. A die picture missing from the project folder ends the load with an empty design.
// Returns false when the load ended that way or the file could not be read.
bool DoDoOpen(Services &services);
// Whether the file, which can be read, holds no line of a project (another kind of file): then
// the person is told so, and an open refuses it before anything of the design is cleared.
bool RefusedAsNoProject(Services &services, const QString &path);
// The same over the file's bytes already read (FilnFileName still names the project).
bool DoDoOpenText(Services &services, const QByteArray &data);

} // namespace tess
