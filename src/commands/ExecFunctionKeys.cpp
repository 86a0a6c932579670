#include "commands/CommandInterpreter.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/FunctionKeys.h"
#include "commands/ScriptRunner.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "mainwin/MainController.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tess {

QString runSelectEntryText(const ProgramState &state, int keyNumber)
{
    if (keyNumber < 2 || keyNumber > 12)
        return {};
    return QStringLiteral("F%1 %2").arg(keyNumber).arg(state.FKeys[keyNumber - 2]);
}

bool RunFunctionKey(CommandContext &ctx, int keyNumber)
{
    if (keyNumber < 2 || keyNumber > 12)
        return false;
    // A copy: the binding stays as it is whatever the command does.
    const QString line = ctx.state.FKeys[keyNumber - 2];
    return ctx.execute(line);
}

namespace {

// The long name of a key binding logged after the lines its bound line ran: replayed, it binds
// again and runs nothing, as the log already holds what the bound line did.
const QLatin1String kBindingOnly("FunctionKeyBound");

bool bindsOnly(const QString &longName)
{
    return longName.compare(kBindingOnly, Qt::CaseInsensitive) == 0;
}

// The binding of a key, shown on the RunSelect button (the key it runs) and in its drop-down
// entry.
void bindKey(CommandContext &ctx, int key, const QString &line, int image)
{
    const int index = key - 2;
    ctx.state.FKeys[index] = line;
    if (MainController *mc = ctx.get<MainController>()) {
        ToolButton &b = mc->bars.TB.button(14);
        b.image = image;
        if (index < int(b.items.size()))
            b.items[size_t(index)].text = runSelectEntryText(ctx.state, key);
        mc->Refresh();
    }
}

bool ExecFunctionKey(CommandContext &ctx, const CommandSplit &cmd);

// Whether a line of this code runs as a key binding here: FKEY2 to FKEY12, with their executor.
bool isKeyBindingCode(const CommandContext &ctx, const QString &code)
{
    if (!ctx.interpreter || !CommandTable::find(code))
        return false;
    using Fn = bool (*)(CommandContext &, const CommandSplit &);
    const Executor *exec = ctx.interpreter->registry().find(code);
    const Fn *fn = exec ? exec->target<Fn>() : nullptr;
    return fn && *fn == &ExecFunctionKey;
}

// A key of a line of keys bound to keys, and where its bound line begins in that line.
struct KeyLevel {
    int key;
    qsizetype begin;
};

// FKEYn: binds the line to the key and runs it; a line that is itself a key binding binds that
// key too, and so on down to the line that runs. The log gets the binding in the form that only
// binds, then the lines the line ran as they logged themselves (a script's lines, files by their
// whole paths, the answers given in a dialog): replayed, the keys are bound before those lines
// run, as they were (a project saved by the line holds its key), and the line runs once. A line
// that fails leaves every key as it was and logs only what ran inside it; an empty line clears
// the key. The form that only binds runs nothing.
bool ExecFunctionKey(CommandContext &ctx, const CommandSplit &cmd)
{
    const int key = cmd.code.mid(4).toInt();
    if (key < 2 || key > 12)
        return false;
    // Bound with its file whole: the key and the replay of its line open that file from anywhere.
    const QString line = LineWithWholeFileName(cmd.args);
    // The levels are read over this one text, each a place in it, so a line of keys bound to
    // keys costs its length whatever its depth. Level i's line would run i + 1 levels inside.
    CommandInterpreter *interp = ctx.interpreter;
    std::vector<KeyLevel> levels{{key, 0}};
    bool bindOnly = bindsOnly(cmd.longName);
    for (;;) {
        const qsizetype at = levels.back().begin;
        KeyBindingHead head;
        if (!ReadKeyBindingHead(line, at, head) || !isKeyBindingCode(ctx, head.code))
            break;
        if (interp && !interp->mayNest(int(levels.size()), QStringView(line).mid(at)))
            return false;
        levels.push_back({head.code.mid(4).toInt(), head.argsBegin});
        bindOnly = bindOnly || bindsOnly(head.longName);
    }
    const qsizetype innerAt = levels.back().begin;
    const bool runs = !bindOnly && innerAt < line.size();
    if (runs && interp && !interp->mayNest(int(levels.size()), QStringView(line).mid(innerAt)))
        return false;

    // Each key keeps the line of its deepest level, as binding level after level would leave
    // it, and the button shows the deepest level's key: one copy of a line per key.
    std::array<int, FKeyCount> deepest;
    deepest.fill(-1);
    for (size_t i = 0; i < levels.size(); ++i)
        deepest[size_t(levels[i].key - 2)] = int(i);
    std::vector<int> bound; // key indexes, by their deepest level
    for (int index = 0; index < int(deepest.size()); ++index)
        if (deepest[size_t(index)] >= 0)
            bound.push_back(index);
    std::sort(bound.begin(), bound.end(), [&](int a, int b) { return deepest[size_t(a)] < deepest[size_t(b)]; });

    std::array<QString, FKeyCount> before;
    int beforeImage = 108;
    if (MainController *mc = ctx.get<MainController>())
        beforeImage = mc->bars.TB.button(14).image;
    for (int index : bound) {
        before[size_t(index)] = ctx.state.FKeys[index];
        const qsizetype at = levels[size_t(deepest[size_t(index)])].begin;
        bindKey(ctx, index + 2, at == 0 ? line : line.mid(at), 97 + index);
    }

    // The lines the line logs wait until it has ended, whether the binding goes before them.
    std::vector<QString> ranLines;
    bool ran = true;
    if (runs) {
        // The deepest key holds the line that runs; a copy, as the line may bind it anew.
        const QString inner = ctx.state.FKeys[levels.back().key - 2];
        ScopedValue<std::vector<QString> *> hold(ctx.state.HeldLog, &ranLines);
        ran = interp ? interp->ExecuteCommandNested(inner, int(levels.size())) : ctx.execute(inner);
    }
    if (ran)
        ctx.log(QStringLiteral("FKey") + QString::number(key) + QLatin1Char('>') + kBindingOnly + QLatin1Char('=')
                + line);
    else
        for (int index : bound)
            bindKey(ctx, index + 2, before[size_t(index)], beforeImage);
    for (const QString &l : ranLines)
        ctx.log(l);
    return ran;
}

bool ExecRunScript(CommandContext &ctx, const CommandSplit &cmd)
{
    const std::optional<QString> name = CommandFileName(cmd.args);
    if (!name)
        return false;
    // The name keeps its case: file names on this system are case-sensitive.
    const QString path = ResolveScriptName(ctx.state.WorkFolder, *name);
    if (path.isEmpty() || !ctx.interpreter)
        return false;
    const ScriptEnd end =
        RunScriptFile(*ctx.interpreter, path, QStringLiteral("*Run .vud File ") + FileNameOnly(path));
    return end == ScriptEnd::Finished || end == ScriptEnd::Stopped || end == ScriptEnd::Closed;
}

bool ExecUndoRedo(CommandContext &ctx, const CommandSplit &cmd)
{
    ctx.log(cmd.code == QLatin1String("UD") ? QStringLiteral("UD>Undo") : QStringLiteral("RD>Redo"));
    return true;
}

} // namespace

void registerFunctionKeyExecutors(ExecutorRegistry &reg)
{
    for (int key = 2; key <= 12; ++key)
        reg.registerExecutor(QStringLiteral("FKEY%1").arg(key).toLatin1().constData(), ExecFunctionKey);
    reg.registerExecutor("RUN", ExecRunScript);
    reg.registerExecutor("UD", ExecUndoRedo);
    reg.registerExecutor("RD", ExecUndoRedo);
}

} // namespace tess
