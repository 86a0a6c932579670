#include "mainwin/ui/RunScriptProgram.h"

#include "commands/ScriptRunner.h"
#include "core/TextHelpers.h"
#include "mainwin/ui/TessalineApp.h"

#include <cstdio>

namespace tess {

int RunScriptProgram(const QString &scriptFile)
{
    TessalineApp::Options options;
    options.interactive = false;
    TessalineApp program(options);
    const int ended = program.start(QString());
    if (ended >= 0)
        return ended;

    if (!FileExists(scriptFile) && ResolveScriptName(program.state.WorkFolder, scriptFile).isEmpty())
        std::fprintf(stderr, "Tessaline: the script %s cannot be read.\n", qPrintable(scriptFile));
    const int status = RunScriptForAutomation(program.interpreter, scriptFile, [](const QString &line) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    });
    if (!program.controller.unloaded())
        program.controller.ExitCommand(false);
    return status;
}

} // namespace tess
