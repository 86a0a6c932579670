#pragma once

#include <QString>

namespace tess {

// tessaline --run-script FILE: starts the program as usual (nobody answers questions), runs
// FILE as the command RUN does with ScriptRunning set, then closes as the command EXIT does.
// Every line that failed goes to standard error, and so does every file the run meant to write
// and did not (the run log, a report, the settings at the close). Returns the exit status: 0
// when every line succeeded and every file was written, 1 otherwise.
int RunScriptProgram(const QString &scriptFile);

} // namespace tess
