/*
 * Keeps the command box's text and steps it through the command history. The recall index and the
 * focus flag live in the program state's HistoryIndex, where other code can read them. Text
 * changes go through setText, which reports them by signal. enter() hands the line to the
 * interpreter, which calls back to empty the box after a success.
 */
#include "commands/CommandBoxController.h"

#include "commands/CommandInterpreter.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <cmath>

namespace tess {

CommandBoxController::CommandBoxController(CommandInterpreter &interp, QObject *parent)
    : QObject(parent), interp_(interp)
{
    interp_.setCommandBox(this);
}

CommandBoxController::~CommandBoxController()
{
    // Another controller may have registered since; its registration must stay.
    if (interp_.commandBox() == this)
        interp_.setCommandBox(nullptr);
}

void CommandBoxController::setText(const QString &text)
{
    // Unchanged text sends no signal, which ends the echo if a slot writes the same text back.
    if (text_ == text)
        return;
    text_ = text;
    emit textChanged(text_);
}

bool CommandBoxController::hasFocus() const
{
    return interp_.context().state.HistoryIndex[1] != 0;
}

void CommandBoxController::setFocusFlag(bool focused)
{
    interp_.context().state.HistoryIndex[1] = focused ? -1 : 0;
}

int CommandBoxController::recallIndex() const
{
    return interp_.context().state.HistoryIndex[0];
}

int &CommandBoxController::recall()
{
    return interp_.context().state.HistoryIndex[0];
}

int CommandBoxController::historyCount() const
{
    return int(interp_.context().state.CommandHistory.size());
}

QString CommandBoxController::historyEntry(int n) const
{
    const auto &h = interp_.context().state.CommandHistory;
    return n >= 0 && n < int(h.size()) ? h[size_t(n)].Command : QString();
}

void CommandBoxController::recallOlder()
{
    const int n = historyCount();
    if (n == 0)
        return;
    // An empty box starts at the newest entry, whatever index was left; otherwise the index stops
    // at the oldest. With 5 entries, index 2 shows entry 5 - 1 - 2 = 2.
    if (text_.isEmpty())
        recall() = 0;
    else
        recall() = std::min(recall() + 1, n - 1);
    setText(historyEntry(n - 1 - recall()));
}

void CommandBoxController::recallNewer()
{
    if (text_.isEmpty())
        return;
    const int n = historyCount();
    if (recall() > 0 && n > 0) {
        recall() = std::min(recall() - 1, n - 1);
        setText(historyEntry(n - 1 - recall()));
    } else {
        setText(QString());
    }
}

void CommandBoxController::clearBox()
{
    setText(QString());
    recall() = 0;
    requestFocus();
}

void CommandBoxController::showTab(int n)
{
    emit tabRequested(n);
    clearBox();
}

bool CommandBoxController::enter()
{
    recall() = 0;
    if (text_.startsWith(QLatin1Char('!'))) {
        const double number = std::nearbyint(double(TextToNumber(text_.mid(1))));
        // Negated so that a NaN, which fails both comparisons, is refused too. Entries count from
        // the oldest here, unlike the recall index.
        if (!(number >= 0 && number < historyCount())) {
            // Outside the history: a failed command, the text stays.
            requestFocus();
            interp_.context().view.beep();
            return false;
        }
        const int n = int(number);
        setText(historyEntry(n));
        emit historyShown(n);
    }
    // A copy: the command may change the box while it runs.
    const QString line = text_;
    return interp_.ExecuteCommand(line);
}

} // namespace tess
