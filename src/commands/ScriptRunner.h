#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tess {

class CommandInterpreter;

// How a script run ended.
enum class ScriptEnd {
    Finished,   // "*End Run .vud File" logged
    Stopped,    // a STOP ended it: "*Stop Run .vud File" logged
    NotOpened,  // the file could not be read: nothing logged, nothing run
    Recursive,  // the script is already running further out: nothing logged, nothing run
    Closed,     // a line closed the program (EXIT): the rest is not run, no end line
};

// The script loop shared by RUN, the menu's Run .vud File and --run-script: logs startMark (a
// line end in it shown as "?", so that it stays one line), runs every line (CR-LF, LF
// or CR ends), copies "*" lines into the log, and ends at the end of the file or after a line
// that set StopScript. ScriptRunning is set for the run and given back its earlier value
// afterwards, so a nested run leaves the outer one running.
ScriptEnd RunScriptFile(CommandInterpreter &interp, const QString &path, const QString &startMark);
// The same over a script's bytes already read; `key` names the script for the check that a
// script does not run inside itself.
ScriptEnd RunScriptText(CommandInterpreter &interp, const QString &key, const QByteArray &data,
                        const QString &startMark);

// File > Run .vud File: chooses a script in a file dialog and runs it with the full path in
// its start line. A cancelled dialog does nothing.
void RunScriptCommand(CommandInterpreter &interp);

// tessaline --run-script FILE: runs FILE as the command RUN does (found as RUN finds it, else
// taken as given, relative to the current folder) and hands every line that failed, at any depth, to `failed`. Returns
// the exit status: 0 when every line succeeded, 1 otherwise or when FILE cannot be read. Before
// it returns it takes the words of the programs the run started (ProcessStarter::awaitWords):
// a start whose program ended at once is a line that failed.
int RunScriptForAutomation(CommandInterpreter &interp, const QString &path,
                           const std::function<void(const QString &line)> &failed);

// Where RUN finds its script: the name itself, the name with ".vud", then the same file name
// in WorkFolder and in the program folder. Empty when it is in none of them.
QString ResolveScriptName(const QString &workFolder, const QString &name);

} // namespace tess
