#include "commands/CommandInterpreter.h"
#include "commands/CommandTable.h"
#include "commands/DocumentOutput.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <QProcess>
#include <QThread>

#include <cmath>
#include <limits>

namespace tess {

namespace {

bool ExecStop(CommandContext &ctx, const CommandSplit &)
{
    ctx.state.StopScript = true;
    return true;
}

bool ExecWait(CommandContext &ctx, const CommandSplit &cmd)
{
    if (cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty())
        return false;
    const double seconds = TextToNumber(cmd.tokens[0]);
    if (!(seconds > 0))
        return false;
    const double ms = std::nearbyint(seconds * 1000.0);
    // A time that does not fit the sleep's millisecond count is a wrong argument.
    if (!(ms <= double(std::numeric_limits<int>::max())))
        return false;
    QThread::msleep(static_cast<unsigned long>(ms));
    ctx.log(QStringLiteral("WAIT=") + cmd.tokens[0]);
    return true;
}

// PREVIEW, PRINT and PRINTL: a document in WorkFolder (or a full path) opened in the word
// processor or printed.
bool ExecDocument(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    QString file = cmd.args;
    if (file.isEmpty()) {
        file = ctx.prompter.openFile(QStringLiteral("File Print"), QStringLiteral("*.doc"),
                                     QStringLiteral("Doc files (*.doc);;All files (*)"));
        if (file.isEmpty())
            return false;
    }
    if (s.WorkFolder.isEmpty())
        s.WorkFolder = programFolder() + QLatin1Char('/');
    if (!file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char('/')))
        file = s.WorkFolder + file;
    if (!FileExists(file))
        return false;

    DocumentPrinter *printer = nullptr;
    if (cmd.code != QLatin1String("PREVIEW")) {
        printer = ctx.get<DocumentPrinter>();
        if (!printer)
            return false;
    }
    ctx.log(cmd.code + QLatin1Char('=') + file);

    if (cmd.code == QLatin1String("PREVIEW")) {
        const QString word = s.WordPath;
        if (word.isEmpty() || word.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
            return false;
        QProcess::startDetached(word, {file});
        s.PreviewFile = file;
    } else {
        printer->printDocument(file, cmd.code == QLatin1String("PRINTL"));
    }
    ctx.view.drawDieData();
    return true;
}

bool ExecFileNew(CommandContext &ctx, const CommandSplit &)
{
    Services svc = ctx.services();
    DoNewX(svc);
    ctx.log(QStringLiteral("FN>FileNew"));
    return true;
}

bool ExecSaveProject(CommandContext &ctx, const CommandSplit &)
{
    Services svc = ctx.services();
    SaveProjectCommand(svc);
    return true;
}

} // namespace

void registerInlineExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("FN", ExecFileNew);
    reg.registerExecutor("FSP", ExecSaveProject);
    reg.registerExecutor("STOP", ExecStop);
    reg.registerExecutor("WAIT", ExecWait);
    reg.registerExecutor("PREVIEW", ExecDocument);
    reg.registerExecutor("PRINT", ExecDocument);
    reg.registerExecutor("PRINTL", ExecDocument);
}

} // namespace tess
