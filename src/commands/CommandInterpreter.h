#pragma once

#include "commands/CommandContext.h"
#include "commands/CommandLine.h"
#include "commands/CommandTable.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

namespace tess {

class CommandBoxController;

// ExecuteCommand: runs one command line by its code's executor.
// Success lets pending window events through, empties the command box and focuses it;
// failure (empty line, unknown code, code without executor, executor false) beeps, keeps the
// command box's text and focuses it (an empty line does not move the focus). The
// interpreter itself logs nothing. A new interpreter has every built executor registered.
class CommandInterpreter {
public:
    CommandInterpreter(ProgramState &state, Prompter &prompter, ViewHooks &view);
    CommandInterpreter(const CommandInterpreter &) = delete;
    CommandInterpreter &operator=(const CommandInterpreter &) = delete;

    CommandContext &context() { return ctx_; }
    ExecutorRegistry &registry() { return registry_; }

    bool ExecuteCommand(const QString &line);

    void setCommandBox(CommandBoxController *box) { box_ = box; }
    CommandBoxController *commandBox() const { return box_; }

    // While a script replays, window events (and with them painting) are let through at most
    // once per this many milliseconds, so replay is not bound by painting; 0 lets them through
    // after every line.
    int scriptEventIntervalMs = 40;

    // Script nesting, kept by the script runner.
    int scriptDepth() const { return scriptDepth_; }
    void enterScript() { ++scriptDepth_; }
    void leaveScript();

    // Commands run inside commands (a function key's line, a script run by RUN) at most this
    // deep; a deeper one fails with a message instead of running out of stack.
    static constexpr int kMaxNesting = 256;

    // Whether a command `depth` levels inside the running one (1: a line an executor runs) is
    // within kMaxNesting; if not, the person is told, with the start of `line`, and it beeps.
    bool mayNest(int depth, QStringView line);
    // Runs `line` `depth` levels inside the running command: the line a key binding reaches
    // through keys bound to keys, whose levels are read in one pass, counts each of them.
    bool ExecuteCommandNested(const QString &line, int depth);

    // Lets pending window events through now (the end of a script flushes this way).
    void letEventsThrough();

    // Scripts now running, outermost first (canonical paths): a script cannot run inside itself.
    QStringList runningScripts;
    // Called with every script line that failed, at any nesting depth (--run-script prints them).
    std::function<void(const QString &line)> scriptLineFailed;
    // Called with the code of every line about to run, at any nesting depth.
    std::function<void(const QString &code)> beforeCommand;

private:
    void succeeded();
    void failed(bool moveFocus);

    CommandContext ctx_;
    ExecutorRegistry registry_;
    CommandBoxController *box_ = nullptr;
    int scriptDepth_ = 0;
    int nesting_ = 0;
    // Lines that succeeded so far, nested ones included.
    long long succeededLines_ = 0;
    QElapsedTimer sinceEvents_;
};

} // namespace tess
