#include "commands/CommandInterpreter.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/FunctionKeys.h"
#include "commands/ScriptRunner.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "mainwin/MainController.h"

#include <utility>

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

bool namesKeyBinding(const QString &line)
{
    CommandSplit split;
    return SplitKeyBinding(line, split);
}

// FKEYn: binds the line to the key and runs it. The binding's line is the only one logged:
// replayed, it binds and runs the line once more, so the line's own lines logged besides would
// run it twice (a pad copied twice). A line that fails leaves the key as it was; an empty
// line clears the key.
bool ExecFunctionKey(CommandContext &ctx, const CommandSplit &cmd)
{
    const int key = cmd.code.mid(4).toInt();
    if (key < 2 || key > 12)
        return false;
    const int index = key - 2;
    const QString before = ctx.state.FKeys[index];
    int beforeImage = 108;
    if (MainController *mc = ctx.get<MainController>())
        beforeImage = mc->bars.TB.button(14).image;
    // Taken by the first key binding run after it is set, which is that line.
    const QString *noWholeLine = nullptr;
    const QString *&wholeKeyLine = ctx.interpreter ? ctx.interpreter->wholeKeyLine : noWholeLine;
    const QString *whole = std::exchange(wholeKeyLine, nullptr);
    // Bound with its file whole: the key and the replay of its line open that file from anywhere.
    const QString line = whole && whole->endsWith(cmd.args) ? cmd.args : LineWithWholeFileName(cmd.args);
    bindKey(ctx, key, line, 97 + index);
    if (!line.isEmpty()) {
        bool ran = false;
        {
            ScopedValue<bool> held(ctx.state.LogHeld, true);
            ScopedValue<const QString *> keyLine(wholeKeyLine, namesKeyBinding(line) ? &line : nullptr);
            ran = ctx.execute(line);
        }
        if (!ran) {
            bindKey(ctx, key, before, beforeImage);
            return false;
        }
    }
    ctx.log(QStringLiteral("FKey%1>FunctionKey=%2").arg(key).arg(line));
    return true;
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
