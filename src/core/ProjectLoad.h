#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tess {

struct FileRead;
struct ProgramState;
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

// The open reads the project and the files it names (the net list, pin list and die picture) as
// one set: it opens them all, looks that no other program's set went in place between, and its
// steps read them from the files it opened (ProgramState::FilesRead); so does a pin list load
// with the net list of its name. What the running read found at path, or nullptr where none
// runs, it did not open that name, or the command has written the file since.
const FileRead *FoundWithItsSet(const ProgramState &state, const QString &path);
// The bytes of path for a step of the running command: from the file opened with its set, else
// from where the command has them (FileNow). False with why.
bool ReadFileNow(const ProgramState &state, const QString &path, QByteArray &bytes, QString *why = nullptr);
// The same for a picture: a null image where it cannot be read as one.
QImage ReadPictureNow(const ProgramState &state, const QString &path);

} // namespace tess
