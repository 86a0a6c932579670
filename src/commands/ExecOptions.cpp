#include "commands/CommandInterpreter.h"
#include "commands/CommandTable.h"
#include "core/ProgramState.h"
#include "paddialogs/InputDatController.h"

namespace tess {

namespace {

// The first letter of the only plain token; a null character when the count is wrong.
QChar onlyTokenLetter(const CommandSplit &cmd)
{
    if (cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty() || cmd.tokens[0].isEmpty())
        return {};
    return cmd.tokens[0].at(0);
}

// IDO: the origin choice of the Die Data dialog, loaded hidden; it takes effect with its OK.
bool ExecDieOrigin(CommandContext &ctx, const CommandSplit &cmd)
{
    InputDatController *dialog = ctx.get<InputDatController>();
    const QChar letter = onlyTokenLetter(cmd);
    if (!dialog || (letter != QLatin1Char('C') && letter != QLatin1Char('L')))
        return false;
    const bool center = letter == QLatin1Char('C');
    ctx.log(center ? QStringLiteral("IDO>DieOrigin=Center") : QStringLiteral("IDO>DieOrigin=LLC"));
    dialog->EnsureLoaded();
    dialog->ChooseOrigin(center ? 1 : 0);
    return true;
}

} // namespace

void registerOptionExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("IDO", ExecDieOrigin);
}

} // namespace tess
