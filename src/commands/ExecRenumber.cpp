#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "mainwin/MainController.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"

namespace tess {

namespace {

RenumController *renum(CommandContext &ctx)
{
    MainController *mc = ctx.get<MainController>();
    return mc ? &mc->renum() : nullptr;
}

// RASP1: with a pad name, renumber from that pad as pin 1; alone, hand over to the pin-1 click.
bool ExecRenumberPin1(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    if (!cmd.parenTokens.isEmpty() || cmd.tokens.size() > 1)
        return false;
    if (cmd.tokens.isEmpty()) {
        RenumController *r = renum(ctx);
        if (r)
            r->HandleAutoRenumberButton(0);
        // The line waits for the click: it fails, so it keeps its text and is not logged.
        return false;
    }
    ProgramState &s = ctx.state;
    const int pin1 = findPadByName(s, cmd.tokens[0]);
    if (pin1 < 0)
        return false;
    // The last pad of the name is pin 1, as the pads are marked in order.
    const QString name = s.Pads[size_t(pin1)].PadName;
    s.PickedPads[0] = -1;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.PadName == name) {
            p.Selected = QStringLiteral("Y");
            s.PickedPads[0] = i;
        } else {
            p.Selected.clear();
        }
    }
    tools->AutoRenumber();
    return true;
}

bool ExecRenumberPkgPin(CommandContext &ctx, const CommandSplit &cmd)
{
    RenumController *r = renum(ctx);
    if (!r)
        return false;
    const std::optional<bool> yes = yesNoArgument(cmd, true);
    if (!yes)
        return false;
    if (r->pkgPin == *yes)
        ctx.log(*yes ? QStringLiteral("RAPP>RenumberAutoPkgPin=Yes") : QStringLiteral("RAPP>RenumberAutoPkgPin=No"));
    else
        r->SetPkgPin(*yes);
    return true;
}

// An argument is logged run into the long name ("RA=x" logs "RA>RenumberAutox"): the line
// still replays as RA, its code being the text before ">".
bool ExecRenumberAuto(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc)
        return false;
    if (mc->sst0() != 0)
        mc->SetSST0(0);
    mc->renum().show(ctx.state.ToolsAlwaysOnTop);
    ctx.log(QStringLiteral("RA>RenumberAuto") + cmd.args);
    return true;
}

Executor renumOption(int index)
{
    return [index](CommandContext &ctx, const CommandSplit &) {
        RenumController *r = renum(ctx);
        if (!r)
            return false;
        r->OptClick(index);
        return true;
    };
}

bool ExecRenumberAutoCancel(CommandContext &ctx, const CommandSplit &)
{
    RenumController *r = renum(ctx);
    if (!r)
        return false;
    r->HandleAutoRenumberButton(1);
    return true;
}

// The manual renumbering's click as it logged it: the pad's place in Pads and the number the
// window gave it. Replayed only while that renumbering runs and gives the same number.
bool ExecRenumberManualPin(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    MainController *mc = ctx.get<MainController>();
    ProgramState &s = ctx.state;
    if (!tools || !mc || !hasCounts(cmd, 2, 0) || s.EditMode != QLatin1String("RenumberManual"))
        return false;
    bool ok = false;
    const int pad = cmd.tokens[0].toInt(&ok);
    if (!ok || pad < 0 || pad >= int(s.Pads.size())
        || cmd.tokens[1].compare(mc->renumMan().padNumber, Qt::CaseInsensitive) != 0)
        return false;
    return tools->RenumberManualPad(pad);
}

} // namespace

void registerRenumberExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("RASP1", ExecRenumberPin1);
    reg.registerExecutor("RAPP", ExecRenumberPkgPin);
    reg.registerExecutor("RENUMBERMANUALPIN", ExecRenumberManualPin);
    // The dialog's inline codes.
    reg.registerExecutor("RA", ExecRenumberAuto);
    reg.registerExecutor("RACCW", renumOption(0));
    reg.registerExecutor("RACW", renumOption(1));
    reg.registerExecutor("RACANCEL", ExecRenumberAutoCancel);
}

} // namespace tess
