#include "commands/CommandBoxController.h"

#include "commands/CommandInterpreter.h"

namespace tess {

CommandBoxController::CommandBoxController(CommandInterpreter &interp, QObject *parent)
    : QObject(parent), interp_(interp)
{
    interp_.setCommandBox(this);
}

CommandBoxController::~CommandBoxController()
{
    if (interp_.commandBox() == this)
        interp_.setCommandBox(nullptr);
}

void CommandBoxController::setText(const QString &text)
{
    if (text_ == text)
        return;
    text_ = text;
    emit textChanged(text_);
}

int CommandBoxController::historyCount() const
{
    return 0;
}

QString CommandBoxController::historyEntry(int) const
{
    return {};
}

void CommandBoxController::recallOlder()
{
}

void CommandBoxController::recallNewer()
{
}

void CommandBoxController::clearBox()
{
    setText(QString());
    recallIndex_ = 0;
    requestFocus();
}

void CommandBoxController::showTab(int)
{
    clearBox();
}

bool CommandBoxController::enter()
{
    recallIndex_ = 0;
    return interp_.ExecuteCommand(text_);
}

} // namespace tess
