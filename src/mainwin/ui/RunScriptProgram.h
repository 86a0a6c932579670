#pragma once

#include <QString>

namespace tess {

struct ProgramState;

// tessaline --run-script FILE: starts the program as usual (nobody answers questions), runs
// FILE as the command RUN does with ScriptRunning set, then closes as the command EXIT does.
// Every line that failed goes to standard error, and so does every file the run meant to write
// and did not (the run log, a report, the settings at the close), and the first line the run
// log lost. Returns the exit status: 0 when every line succeeded and every file was written,
// 1 otherwise.
int RunScriptProgram(const QString &scriptFile);

// The exit status of a run with windows that ended with `status`: 1 when its run log lost
// lines (it could not be made, the disk was full, a line held a line end), which it names on
// standard error with the first line lost, as a script run does.
int WindowRunStatus(const ProgramState &state, int status);

} // namespace tess
