/*
 * Moves bond pads from command lines: one pad to a position or by a distance, or several onto a
 * tier. The four move codes work out a new centre from the typed numbers, log their line and
 * change the pad in ProgramState themselves. The snap and tier codes check their arguments, turn
 * pad names into selection marks and hand over to MainController, which works on those marks. The
 * selection in Pads is thus the state both halves share, and a refused command returns before
 * touching it.
 */
#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"
#include "tiers/MergedBondPads.h"
#include "tiers/Snap.h"

#include <QHash>
#include <QSet>

namespace tess {

namespace {

bool anySelected(const ProgramState &s)
{
    for (const DiePad &p : s.Pads)
        if (!p.Selected.isEmpty())
            return true;
    return false;
}

// WBPM, WBPMXY, WBPMX, WBPMY: one bond pad to a user position or by a distance.
bool ExecBondPadMove(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    // A line without a name and a name that fits no pad both give -1, so the one test below
    // refuses both before anything is logged.
    const int i = cmd.tokens.isEmpty() ? -1 : findPadByName(s, cmd.tokens[0]);
    if (i < 0)
        return false;
    const QString &code = cmd.code;
    const QString name = CommandArg(s.Pads[size_t(i)].PadName);
    // Checked before the line is logged and the position worked out, so one bad number refuses the
    // whole command.
    auto numbers = [](const QStringList &list) {
        for (const QString &t : list)
            if (!numberToken(t))
                return false;
        return true;
    };
    DiePad &p = s.Pads[size_t(i)];
    // Both start at the present centre: the relative forms add to it, and a move along one axis
    // keeps the other.
    float x = p.WBPX, y = p.WBPY;
    if (code == QLatin1String("WBPMXY") || code == QLatin1String("WBPM")) {
        if (!hasCounts(cmd, 1, 2) || !numbers(cmd.parenTokens))
            return false;
        const QString &a = cmd.parenTokens[0], &b = cmd.parenTokens[1];
        if (code == QLatin1String("WBPMXY")) {
            // The scale turns user distances into picture distances. Picture y runs against user
            // y, hence the minus: with ScaleY 2, a distance of 5 takes 10 off y.
            x += s.ScaleX * TextToNumber(a);
            y -= s.ScaleY * TextToNumber(b);
            ctx.log(QStringLiteral("WBPMXY>WireBondPadMoveRelativeXY=") + name + QStringLiteral(" (") + a
                    + QLatin1Char(':') + b + QLatin1Char(')'));
        } else {
            x = TextToX(s, a);
            y = TextToY(s, b);
            ctx.log(QStringLiteral("WBPM>WireBondPadMove=") + name + QStringLiteral(" (") + a + QLatin1Char(':') + b
                    + QLatin1Char(')'));
        }
    } else {
        if (!hasCounts(cmd, 2, 0) || !numbers({cmd.tokens[1]}))
            return false;
        const QString &d = cmd.tokens[1];
        if (code == QLatin1String("WBPMX")) {
            ctx.log(QStringLiteral("WBPMX>WireBondPadMoveRelativeX=") + name + QLatin1Char(' ') + d);
            x += s.ScaleX * TextToNumber(d);
        } else {
            ctx.log(QStringLiteral("WBPMY>WireBondPadMoveRelativeY=") + name + QLatin1Char(' ') + d);
            y += -s.ScaleY * TextToNumber(d);
        }
    }
    // As the Edit Bond Pads tool drops a dragged bond pad: the box goes with the centre, the pad
    // is snapped onto its tier or turned along its new wire, and split segments sharing it follow.
    p.Selected = QStringLiteral("Y");
    MoveBondPadTo(s, i, x, y);
    CleanMerge(s);
    // Drops the marks of all pads, not just the one set above, so an earlier selection does not
    // outlast a move.
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    ctx.view.drawDieData();
    return true;
}

bool ExecSnapToTier(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc || !mc->actions.snapToTier)
        return false;
    if (cmd.code == QLatin1String("WBPSA")) {
        if (cmd.hasArgs())
            return false;
        mc->SnapAllCommand();
        return true;
    }
    if (!cmd.parenTokens.isEmpty())
        return false;
    // Without names the present selection is snapped, and an empty one is refused.
    if (cmd.tokens.isEmpty()) {
        if (!anySelected(ctx.state))
            return false;
    } else {
        // Names of no pad snap nothing: refused before the selection is touched.
        if (!anyPadNamed(ctx.state, cmd.tokens))
            return false;
        markNamedPads(ctx.state, cmd.tokens);
    }
    mc->SnapSelectedCommand();
    return true;
}

// The tier comes first, then optional names: tokens 2, 5 and 6 mark pads 5 and 6 and move them to
// tier 2. With a tier alone, no marks are changed here.
bool ExecMoveToTier(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!cmd.parenTokens.isEmpty() || cmd.tokens.isEmpty())
        return false;
    MainController *mc = ctx.get<MainController>();
    if (!mc || !mc->actions.moveToTier)
        return false;
    const QString &t = cmd.tokens[0];
    // Compared as text, so "01" is refused although it would convert to 1, and the conversion
    // below cannot fail.
    if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3") && t != QLatin1String("4"))
        return false;
    if (cmd.tokens.size() > 1) {
        // Names of no pad move nothing: refused before the selection is touched.
        if (!anyPadNamed(ctx.state, cmd.tokens.mid(1)))
            return false;
        markNamedPads(ctx.state, cmd.tokens.mid(1));
    }
    mc->MoveToTierCommand(t.toInt());
    return true;
}

} // namespace

void registerBondPadMoveExecutors(ExecutorRegistry &reg)
{
    for (const char *code : {"WBPM", "WBPMXY", "WBPMX", "WBPMY"})
        reg.registerExecutor(code, ExecBondPadMove);
    reg.registerExecutor("WBPSA", ExecSnapToTier);
    reg.registerExecutor("WBPSS", ExecSnapToTier);
    reg.registerExecutor("WBPMT", ExecMoveToTier);
}

} // namespace tess
