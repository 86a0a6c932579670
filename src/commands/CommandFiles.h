#pragma once

#include <QString>

#include <optional>

namespace tess {

class CommandContext;
struct ProgramState;

// A file name given to a command: a name without a folder is placed in WorkFolder (which
// becomes the program folder when it is empty), and the default extension (".prj",
// ".pinlist", ...) is appended unless the name already ends in it (EndsWithExtension). The
// name keeps its case otherwise, and comes back whole (WholePath): a name relative to the
// current folder is logged and kept as the file it named there. Empty when a relative name
// cannot be made whole (the current folder was removed).
QString ResolveCommandFileName(ProgramState &state, const QString &name, const QString &extension);

// Whether a command may take the file `path` that the name `given` came to, and log it: not
// when the name could not be made whole (an empty path) or when the path holds a line end,
// which would split the logged line. The person is told why, and the command fails before it
// reads or writes anything.
bool CommandFileUsable(CommandContext &ctx, const QString &given, const QString &path);

// The file an export command writes: its argument, or without one the project's path with
// `extension` (no dot) in place of its last three characters; empty when there is neither.
QString CommandExportName(const ProgramState &state, const QString &args, const QString &extension);

// The file name a command's argument text gives, by the one rule every file command reads its
// name with: a name in double quotes is the text inside them (a doubled quote is one quote);
// any other text is the name as typed, blanks and parentheses included. Empty for an empty
// name, an unclosed quote or text after the closing quote. With `exact`, a quoted name may be
// followed by the word Exact (the form CommandFileArg gives a file chosen in a dialog whose name
// does not end in the command's extension): *exact is then set, and the command adds no
// extension to the name.
std::optional<QString> CommandFileName(const QString &args, bool *exact = nullptr);
// The same for a command whose quoted name may be followed by words of its own (a loader's
// answers, LoadAnswers.h): they come back in `words` (Exact, where it stands first, is taken
// as above). A name without quotes has none.
std::optional<QString> CommandFileName(const QString &args, bool *exact, QString *words);

// A command line kept to run later (a function key's binding) with its file name whole where
// the command takes it from the current folder: a name with a folder not beginning at "/", and
// any name of the commands that take a bare name from there too. It then names the same file
// from any current folder, as its log must. A bare name that the command places in the work
// folder of its time, a name that cannot be made whole, and any other line, stay as they are.
QString LineWithWholeFileName(const QString &line);

// WorkFolder, set to the program folder first when it is empty.
QString CommandWorkFolder(ProgramState &state);

} // namespace tess
