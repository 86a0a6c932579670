#include "commands/CommandInterpreter.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "mainwin/MainController.h"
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

// Sets a menu item's check opposite to the wanted state and runs the item's click, which
// flips it back, applies it and logs the line. A click whose command is not built fails and
// leaves the check as it was.
// `value` is the option's value in the program state, for a handler that flips that value
// rather than reading the check mark; it is set opposite too.
bool setMenuOption(CommandContext &ctx, MainController &mc, const QString &item, bool wanted,
                   bool ProgramState::*value = nullptr)
{
    const bool before = mc.isChecked(item);
    const bool valueBefore = value ? ctx.state.*value : false;
    mc.setChecked(item, !wanted);
    if (value)
        ctx.state.*value = !wanted;
    if (!mc.MenuClick(item)) {
        mc.setChecked(item, before);
        if (value)
            ctx.state.*value = valueBefore;
        return false;
    }
    return true;
}

// OPCC, OTT, OLL, ODS, OCND, OTAT: no token means Yes, else one plain
// token whose first letter is Y or N.
Executor onOffItem(const char *item, bool ProgramState::*value)
{
    const QString name = QString::fromLatin1(item);
    return [name, value](CommandContext &ctx, const CommandSplit &cmd) {
        MainController *mc = ctx.get<MainController>();
        const std::optional<bool> wanted = yesNoArgument(cmd, true);
        if (!mc || !wanted)
            return false;
        return setMenuOption(ctx, *mc, name, *wanted, value);
    };
}

bool ExecOptionPrecision(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc || cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty())
        return false;
    static const struct {
        const char *texts[4];
        const char *item;
    } rows[] = {
        {{"0.0", "0,0", "0", "1"}, "Do0_0"},
        {{"0.00", "0,00", "00", "2"}, "Do0_00"},
        {{"0.000", "0,000", "000", "3"}, "Do0_000"},
    };
    const QString &token = cmd.tokens[0];
    for (const auto &row : rows)
        for (const char *t : row.texts)
            if (token == QLatin1String(t))
                return setMenuOption(ctx, *mc, QString::fromLatin1(row.item), true);
    return false;
}

bool ExecOptionOrigin(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    const QChar letter = onlyTokenLetter(cmd);
    if (!mc || (letter != QLatin1Char('C') && letter != QLatin1Char('L')))
        return false;
    return setMenuOption(ctx, *mc, QStringLiteral("DoOriginDieCenter"), letter == QLatin1Char('C'),
                         &ProgramState::Center);
}

InputDatController *dieDataDialog(CommandContext &ctx)
{
    if (InputDatController *d = ctx.get<InputDatController>())
        return d;
    MainController *mc = ctx.get<MainController>();
    return mc ? &mc->inputDatDialog() : nullptr;
}

// IDO: the origin choice of the Die Data dialog, loaded hidden; it takes effect with its OK.
bool ExecDieOrigin(CommandContext &ctx, const CommandSplit &cmd)
{
    InputDatController *dialog = dieDataDialog(ctx);
    const QChar letter = onlyTokenLetter(cmd);
    if (!dialog || (letter != QLatin1Char('C') && letter != QLatin1Char('L')))
        return false;
    const bool center = letter == QLatin1Char('C');
    ctx.log(center ? QStringLiteral("IDO>DieOrigin=Center") : QStringLiteral("IDO>DieOrigin=LLC"));
    dialog->EnsureLoaded();
    dialog->ChooseOrigin(center ? 1 : 0);
    return true;
}

// SFC: the answer to the start's question whether to look for the helper programs, as a session
// logs the person's answer: it answers the question a script's start left open for it, or asks
// nothing again (Yes looks for a helper path still empty and writes the copy of the paths, No
// leaves such a path NONE).
bool ExecSupportFileCheck(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    const std::optional<bool> yes = yesNoArgument(cmd, false);
    if (!mc || !mc->actions.supportFileCheck || !yes || cmd.tokens.isEmpty())
        return false;
    if (!mc->actions.supportFileCheck(*yes))
        return false;
    ctx.log(QStringLiteral("SFC>SupportFileCheck=") + (*yes ? QStringLiteral("Yes") : QStringLiteral("No")));
    return true;
}

} // namespace

void registerOptionExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("SFC", ExecSupportFileCheck);
    reg.registerExecutor("OPCC", onOffItem("DoPadColorCode", &ProgramState::ColorCode));
    reg.registerExecutor("OTT", onOffItem("DoEnableToolTips", &ProgramState::ToolTip));
    reg.registerExecutor("OLL", onOffItem("DoLoadLastProjectOnStart", &ProgramState::LoadLast));
    reg.registerExecutor("ODS", onOffItem("DoDynamicSnapToTier", &ProgramState::DynamicSnap));
    reg.registerExecutor("OCND", onOffItem("DoClickAndDrag", &ProgramState::ClickDrag));
    reg.registerExecutor("OTAT", onOffItem("DoToolsAlwaysOnTop", &ProgramState::ToolsAlwaysOnTop));
    reg.registerExecutor("OP", ExecOptionPrecision);
    reg.registerExecutor("OO", ExecOptionOrigin);
    reg.registerExecutor("IDO", ExecDieOrigin);
}

} // namespace tess
