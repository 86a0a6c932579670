#include "mainwin/ui/RunScriptProgram.h"

#include "commands/ScriptRunner.h"
#include "core/CommandLog.h"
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
    // writer has said why. A run log that lost a line is one, and says which line.
    QStringList said;
    for (const QString &path : UnwrittenFiles().mid(unwrittenBefore))
        said << path + QStringLiteral(" was not written.");
    said << RunLogLossLines(program.state);
    said.removeDuplicates();
    for (const QString &text : said)
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(text));
    return said.isEmpty() ? status : 1;
}

int WindowRunStatus(const ProgramState &state, int status)
{
    const QStringList said = RunLogLossLines(state);
    for (const QString &text : said)
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(text));
    return said.isEmpty() ? status : 1;
}

} // namespace tess
