#include "commands/CommandInterpreter.h"

#include "commands/CommandBoxController.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ToolWindowController.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"

#include <algorithm>
#include <vector>

namespace tess {

bool CommandContext::execute(const QString &line)
{
    return interpreter ? interpreter->ExecuteCommand(line) : false;
}

void CommandContext::log(const QString &line) const
{
    LogCommand(services(), line);
}

CommandInterpreter::CommandInterpreter(ProgramState &state, Prompter &prompter, ViewHooks &view)
    : ctx_(state, prompter, view)
{
    ctx_.interpreter = this;
    registry_ = ExecutorRegistry::standard();
    sinceEvents_.start();
}

bool CommandInterpreter::mayNest(int depth, QStringView line)
{
    if (nesting_ + depth <= kMaxNesting)
        return true;
    ctx_.prompter.message(QStringLiteral("Commands run inside one another more than %1 levels deep "
                                         "(function keys or scripts that run each other): %2")
                              .arg(kMaxNesting)
                              .arg(line.left(200)),
                          QStringLiteral("Command"), MsgIcon::Warning);
    failed(false);
    return false;
}

bool CommandInterpreter::ExecuteCommandNested(const QString &line, int depth)
{
    ScopedValue<int> deeper(nesting_, nesting_ + std::max(depth, 1) - 1);
    return ExecuteCommand(line);
}

bool CommandInterpreter::ExecuteCommand(const QString &line)
{
    if (!mayNest(1, line))
        return false;
    // Its logged line would be two lines, and a replay would run the second as a command: such
    // a line (typed, or a key's line whose file name the current folder's name made so) is
    // refused before it does anything.
    if (HoldsLineEnd(line)) {
        ctx_.prompter.message(QStringLiteral("The command line %1 holds a line end, which its logged line cannot keep.")
                                  .arg(ShownControlCharacters(line.left(200))),
                              QStringLiteral("Command"), MsgIcon::Warning);
        failed(false);
        return false;
    }
    ScopedValue<int> nested(nesting_, nesting_ + 1);
    CommandSplit cmd;
    if (!SplitKeyBinding(line, cmd) && !SplitCommandLine(line, cmd)) {
        failed(false);
        return false;
    }
    const Executor *exec = CommandTable::find(cmd.code) ? registry_.find(cmd.code) : nullptr;
    if (!exec) {
        failed(true);
        return false;
    }
    if (beforeCommand)
        beforeCommand(cmd.code);
    // The executor is copied: a nested command may register or replace executors.
    const Executor fn = *exec;
    // A failed line changes nothing, and that includes a window it loaded: left loaded, the
    // window keeps lists from before later lines, which a replay without the failed line fills
    // afresh when it first loads the window.
    std::vector<ToolWindowController *> notLoaded;
    if (const MainController *mc = ctx_.get<MainController>())
        for (ToolWindowController *w : mc->toolWindows())
            if (!w->loaded)
                notLoaded.push_back(w);
    // A file command makes the program folder the work folder when there is none before it
    // knows whether it can read or write its file. A failed line must not leave it so (a net
    // list extraction needs a work folder): a replay without that line would have none. Lines
    // run inside this one that succeeded keep what they did.
    const QString workFolder = ctx_.state.WorkFolder;
    const long long succeededBefore = succeededLines_;
    bool ok = false;
    try {
        ok = fn(ctx_, cmd);
    } catch (const std::exception &) {
        // A fault inside an executor's own steps is a failed command, not a crash.
        ok = false;
    }
    if (cmd.code == QLatin1String("DA"))
        ok = true;
    if (!ok) {
        for (ToolWindowController *w : notLoaded)
            if (w->loaded)
                w->unloadQuietly();
        if (succeededLines_ == succeededBefore)
            ctx_.state.WorkFolder = workFolder;
    }
    // The open tool windows show the design as the line left it (or as a failed one put it
    // back), before the next line reads them, in a replay as in the session it logged.
    if (MainController *mc = ctx_.get<MainController>())
        mc->FollowDesign();
    if (ok)
        succeeded();
    else
        failed(true);
    return ok;
}

void CommandInterpreter::succeeded()
{
    ++succeededLines_;
    if (scriptDepth_ == 0 || scriptEventIntervalMs <= 0
        || sinceEvents_.elapsed() >= scriptEventIntervalMs)
        letEventsThrough();
    if (box_) {
        box_->setText(QString());
        box_->requestFocus();
    }
}

void CommandInterpreter::failed(bool moveFocus)
{
    if (box_ && moveFocus)
        box_->requestFocus();
    ctx_.view.beep();
}

void CommandInterpreter::letEventsThrough()
{
    sinceEvents_.restart();
    ctx_.view.processEvents();
}

void CommandInterpreter::leaveScript()
{
    if (scriptDepth_ > 0)
        --scriptDepth_;
    if (scriptDepth_ == 0)
        letEventsThrough();
}

} // namespace tess
