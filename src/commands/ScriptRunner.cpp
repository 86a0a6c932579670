#include "commands/ScriptRunner.h"

#include "commands/CommandInterpreter.h"
#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/ProcessStarter.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"

#include <QFile>
#include <QFileInfo>

namespace tess {

namespace {

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Leaves the interpreter's script bookkeeping on every way out.
class ScriptFrame {
public:
    ScriptFrame(CommandInterpreter &interp, const QString &path) : interp_(interp)
    {
        interp_.runningScripts.append(path);
        interp_.enterScript();
    }
    ~ScriptFrame()
    {
        interp_.runningScripts.removeLast();
        interp_.leaveScript();
    }

private:
    CommandInterpreter &interp_;
};

} // namespace

QString ResolveScriptName(const QString &workFolder, const QString &name)
{
    if (name.isEmpty() || hasWildcard(name))
        return {};
    QStringList names{name};
    if (!EndsWithExtension(name, u".vud"))
        names << name + QStringLiteral(".vud");
    for (const QString &n : names)
        if (FileExists(n))
            return n;
    QStringList folders;
    if (!workFolder.isEmpty())
        folders << workFolder;
    folders << programFolder() + QLatin1Char('/');
    for (const QString &folder : folders) {
        QString f = folder;
        if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
            f += QLatin1Char('/');
        for (const QString &n : names)
            if (FileExists(f + FileNameOnly(n)))
                return f + FileNameOnly(n);
    }
    return {};
}

namespace {

ScriptEnd runLines(CommandInterpreter &interp, const QString &key, const QStringList &lines, const QString &startMark)
{
    CommandContext &ctx = interp.context();
    ProgramState &state = ctx.state;
    ScriptFrame frame(interp, key);
    // The mark is a comment: a script's name with a line end in it is shown so, and runs; any
    // other character of the name stands in the line as it is.
    ctx.log(ShownLineEnds(startMark));
    state.StopScript = false;
    ScopedValue<bool> running(state.ScriptRunning, true);

    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('*'))) {
            ctx.log(line);
            continue;
        }
        if (!interp.ExecuteCommand(line) && interp.scriptLineFailed)
            interp.scriptLineFailed(line);
        if (state.Closing)
            return ScriptEnd::Closed;
        if (state.StopScript) {
            ctx.log(QStringLiteral("*Stop Run .vud File"));
            state.StopScript = false;
            return ScriptEnd::Stopped;
        }
    }
    ctx.log(QStringLiteral("*End Run .vud File"));
    return ScriptEnd::Finished;
}

} // namespace

ScriptEnd RunScriptFile(CommandInterpreter &interp, const QString &path, const QString &startMark)
{
    const QString key = canonical(path);
    if (interp.runningScripts.contains(key))
        return ScriptEnd::Recursive;

    QStringList lines;
    {
        // The bytes are let go once cut into lines, before the lines run: a script that runs a
        // script holds its text once.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return ScriptEnd::NotOpened;
        lines = splitLinesAnyEol(file.readAll());
    }
    return runLines(interp, key, lines, startMark);
}

ScriptEnd RunScriptText(CommandInterpreter &interp, const QString &key, const QByteArray &data,
                        const QString &startMark)
{
    if (interp.runningScripts.contains(key))
        return ScriptEnd::Recursive;
    return runLines(interp, key, splitLinesAnyEol(data), startMark);
}

void RunScriptCommand(CommandInterpreter &interp)
{
    CommandContext &ctx = interp.context();
    const QString path = ctx.prompter.openFile(QStringLiteral("Run .vud File"),
                                               ctx.state.WorkFolder + QStringLiteral("*.vud"),
                                               QStringLiteral(".vud File|*.vud|All Files|*.*"));
    if (path.isEmpty())
        return;
    RunScriptFile(interp, path, QStringLiteral("*Run .vud File ") + path);
}

int RunScriptForAutomation(CommandInterpreter &interp, const QString &path,
                           const std::function<void(const QString &line)> &failed)
{
    bool anyFailed = false;
    const auto previous = interp.scriptLineFailed;
    interp.scriptLineFailed = [&](const QString &line) {
        anyFailed = true;
        if (failed)
            failed(line);
    };
    // Found as RUN finds its script (".vud" added, then the work and program folders); a name
    // RUN could not take (blanks, a drive colon) is used as given.
    QString file = ResolveScriptName(interp.context().state.WorkFolder, path);
    if (file.isEmpty())
        file = path;
    const ScriptEnd end =
        RunScriptFile(interp, file, QStringLiteral("*Run .vud File ") + FileNameOnly(file));
    // The programs the run started and did not wait for say before it ends whether they came
    // up: one that ended at once fails the run.
    if (ProcessStarter *starter = interp.context().get<ProcessStarter>())
        starter->awaitWords();
    interp.scriptLineFailed = previous;
    if (end == ScriptEnd::NotOpened || end == ScriptEnd::Recursive)
        return 1;
    return anyFailed ? 1 : 0;
}

} // namespace tess
