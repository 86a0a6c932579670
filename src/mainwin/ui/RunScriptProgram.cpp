#include "mainwin/ui/RunScriptProgram.h"

#include "commands/ScriptRunner.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "mainwin/ui/TessalineApp.h"

#include <cstdio>

namespace tess {

int RunScriptProgram(const QString &scriptFile)
{
    // From the start on: the run log is made there, and the settings are written at the close.
    const qsizetype unwrittenBefore = UnwrittenFiles().size();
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
    // A file the run meant to write and did not fails the run; the work done stays, and the
    // writer has said why.
    QStringList unwritten = UnwrittenFiles().mid(unwrittenBefore);
    unwritten.removeDuplicates();
    for (const QString &path : unwritten)
        std::fprintf(stderr, "Tessaline: %s was not written.\n", qPrintable(path));
    return unwritten.isEmpty() ? status : 1;
}

} // namespace tess
