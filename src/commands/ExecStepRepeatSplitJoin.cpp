#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"
#include "tiers/Snap.h"
#include "paddialogs/PadSplit.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/StepRepController.h"
#include "tiers/Snap.h"

#include <array>

namespace tess {

namespace {

// The dialogs' controllers: the ones a test provides, else the main window's. Touching one
// loads it (hidden) when it is not loaded.
StepRepController *stepRep(CommandContext &ctx)
{
    StepRepController *d = ctx.get<StepRepController>();
    if (!d)
        if (MainController *mc = ctx.get<MainController>())
            d = &mc->stepRep();
    if (d)
        d->load();
    return d;
}

// The Split and Join dialog, not loaded by asking: its load logs "SJ>SplitJoin", so the
// commands check their arguments before they load it.
SplitJoinController *splitJoin(CommandContext &ctx)
{
    SplitJoinController *d = ctx.get<SplitJoinController>();
    if (!d)
        if (MainController *mc = ctx.get<MainController>())
            d = &mc->splitJoin();
    return d;
}

// A line that finds the dialog unloaded loads it as SJ does, shown: its load logs "SJ>SplitJoin",
// which a replay runs as the shown dialog, and showing it deactivates the tool window in front,
// whose redraw stores the ring scales. Loaded hidden, the run skipped what its replay does.
void openSplitJoin(SplitJoinController &d)
{
    if (!d.loaded)
        d.show(true);
}

// SRX, SRY, SRS: one number into a box; the line is logged before the box is written.
Executor stepValue(int box, const char *line)
{
    return [box, line](CommandContext &ctx, const CommandSplit &cmd) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        const auto v = numberToken(cmd.tokens[0]);
        if (!v || (box == 3 && !StepRepController::StepsInRange(*v)))
            return false;
        StepRepController *d = stepRep(ctx);
        if (!d)
            return false;
        ctx.log(QString::fromLatin1(line) + cmd.args);
        d->SnR[size_t(box)] = cmd.tokens[0];
        if (d->changed)
            d->changed();
        return true;
    };
}

bool ExecStepRepeatXY(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 0, 2) || !numberToken(cmd.parenTokens[0]) || !numberToken(cmd.parenTokens[1]))
        return false;
    StepRepController *d = stepRep(ctx);
    if (!d)
        return false;
    d->SnR[1] = cmd.parenTokens[0];
    d->SnR[2] = cmd.parenTokens[1];
    if (d->changed)
        d->changed();
    ctx.log(QStringLiteral("SRXY>StepAndRepeatXY=") + cmd.args);
    return true;
}

bool ExecStepRepeat(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    // A pad name of no pad is refused before the tab changes (and with it the selection).
    if (hasCounts(cmd, 1, 0) && findPadByName(s, cmd.tokens[0]) < 0)
        return false;
    // So is a stepping line whose pad is neither named nor at the place it gives: the tab
    // change cancels the split and pad selections a replay, without the line, would keep.
    if (hasCounts(cmd, 2, 2) && findPadByName(s, cmd.tokens[0]) < 0) {
        const int at = RoundHalfEven(TextToNumber(cmd.tokens[0]) - 1);
        if (at < 0 || at >= int(s.Pads.size()))
            return false;
    }
    MainController *mc = ctx.get<MainController>();
    if (mc && mc->sst0() != 0)
        mc->SetSST0(0);
    StepRepController *d = stepRep(ctx);
    if (!d)
        return false;
    auto zeroEmpty = [&] {
        for (int k = 1; k <= 3; ++k)
            if (d->SnR[size_t(k)].isEmpty())
                d->SnR[size_t(k)] = QStringLiteral("0");
    };
    if (hasCounts(cmd, 0, 0)) {
        if (!mc)
            return false;
        d->SnR[0].clear();
        d->SourceName.clear();
        zeroEmpty();
        // The open window shows the cleared pad too: a box that keeps the old one writes it
        // back when it next gets or loses the focus, and OK would step it with no line saying so.
        if (d->changed)
            d->changed();
        mc->StepAndRepeatCommand();
        return true;
    }
    if (hasCounts(cmd, 2, 2)) {
        // The pad is the one the line names; a position only where no pad has that name.
        // A line that makes no copies leaves the window's values as they were: a later SR
        // and OK would otherwise step with values no logged line gave.
        const std::array<QString, 4> before = d->SnR;
        const QString beforeName = d->SourceName;
        const int p = findPadByName(s, cmd.tokens[0]);
        if (p >= 0) {
            d->SetSourcePad(p);
        } else {
            d->SnR[0] = cmd.tokens[0];
            d->SourceName.clear();
        }
        d->SnR[1] = cmd.parenTokens[0];
        d->SnR[2] = cmd.parenTokens[1];
        d->SnR[3] = cmd.tokens[1];
        bool made;
        {
            ScopedValue<bool> byCode(s.CalledByCode, true);
            made = d->HandleStepRepeatButton(0);
        }
        if (!made) {
            d->SnR = before;
            d->SourceName = beforeName;
            if (d->changed)
                d->changed();
            return false;
        }
        ctx.log(QStringLiteral("SR>StepRepeat=") + cmd.args);
        return true;
    }
    int p = 0;
    if (hasCounts(cmd, 1, 0)) {
        p = findPadByName(s, cmd.tokens[0]);
        if (p < 0)
            return false;
    } else if (s.Pads.empty()) {
        return false;
    }
    // Other token shapes take the first pad; they log the one-name line, which marks it on
    // replay, so they mark it too.
    s.Pads[size_t(p)].Selected = QStringLiteral("Y");
    d->SetSourcePad(p);
    zeroEmpty();
    if (d->changed)
        d->changed();
    s.PickArmed = QStringLiteral("Y");
    ctx.log(QStringLiteral("SR>StepRepeat=") + CommandArg(s.Pads[size_t(p)].PadName));
    ctx.view.drawDieData();
    d->show(s.ToolsAlwaysOnTop);
    return true;
}

// The first list entry naming the same pad as `text`, -1 when none.
int entryOf(const SplitJoinController &d, const QString &text)
{
    for (int k = 0; k < int(d.PinLst.size()); ++k)
        if (SameSplitPad(d.PinLst[k], text))
            return k;
    return -1;
}

bool ExecSplitJoin(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    const QString &code = cmd.code;
    SplitJoinController *d = splitJoin(ctx);
    if (!d)
        return false;
    if (code == QLatin1String("SJ")) {
        if (!hasCounts(cmd, 0, 0))
            return false;
        d->show(true);
        return true;
    }
    if (code == QLatin1String("SJS")) {
        if (hasCounts(cmd, 0, 0)) {
            // A dialog not loaded has no pad chosen.
            if (!d->loaded || TextToNumber(d->SegmentCount) <= 1
                || !d->SplitCuts(d->ButtonPad(), d->PinLstText, d->SegmentCount))
                return false;
            d->HandleSplitJoinButton(0);
            return true;
        }
        if (!cmd.parenTokens.isEmpty() || (cmd.tokens.size() != 2 && cmd.tokens.size() != 3))
            return false;
        // The pad the dialog's list chooses for that text: a pad number, or SD and a number for
        // a pad of the stacked die, which the dialog splits too and logs by its list text.
        // A split that cuts nothing fails before it touches the dialog: no pad of that text, too
        // many segments, a pad on no side, or a count below 2, which would only join a split pad
        // back, unlogged.
        const int p = d->PadChosenBy(cmd.tokens[0]);
        if (!d->SplitCuts(p, cmd.tokens[0], cmd.tokens[1]))
            return false;
        openSplitJoin(*d);
        d->Indx = QString::number(p);
        d->Merge = cmd.tokens.size() == 3 && cmd.tokens[2] == QLatin1String("M");
        d->PinLstText = cmd.tokens[0];
        d->PinLstIndex = entryOf(*d, cmd.tokens[0]);
        d->SegmentCount = cmd.tokens[1];
        d->HandleSplitJoinButton(0);
        return true;
    }
    if (code == QLatin1String("SJJ")) {
        // A join of a pad that is no segment joins nothing and logs nothing: it fails before the
        // list's click marks the pads, so the selection and the dialog stay as they were.
        if (hasCounts(cmd, 1, 0)) {
            if (!d->JoinJoins(d->PadChosenBy(cmd.tokens[0]), cmd.tokens[0]))
                return false;
            openSplitJoin(*d);
            d->PinLstText = cmd.tokens[0];
            d->PinLstIndex = entryOf(*d, cmd.tokens[0]);
            d->SelectSplitJoinPad();
        } else if (!hasCounts(cmd, 0, 0) || !d->loaded || !d->JoinJoins(d->ButtonPad(), d->PinLstText)) {
            return false;
        }
        d->HandleSplitJoinButton(1);
        return true;
    }
    if (code == QLatin1String("SJCBP")) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        openSplitJoin(*d);
        if (!d->visible)
            d->FillList();
        const QString text = trimBlanks(cmd.tokens[0]);
        const int p = findPadByNumber(s, cmd.tokens[0]);
        int entry = p >= 0 ? int(d->PinLst.indexOf(s.Pads[size_t(p)].PadName)) : -1;
        // A list filled before a renumbering may not hold that pad's name now; a click on the
        // list logs the entry's text, which chooses that entry on replay.
        if (entry < 0) {
            entry = findNameIndex(d->PinLst, text);
            if (entry < 0)
                entry = entryOf(*d, text);
        }
        if (p >= 0 || entry >= 0)
            d->SetChosenEntry(entry);
        ctx.log(QStringLiteral("SJCBP>SplitJoinCBP=") + CommandArg(text));
        return true;
    }
    if (code == QLatin1String("SJSC")) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        const float v = TextToNumber(cmd.tokens[0]);
        if (v == 0)
            return false;
        openSplitJoin(*d);
        d->SegmentCount = PlainNumber(double(v), 7);
        if (d->changed)
            d->changed();
        ctx.log(QStringLiteral("SJSC>SplitJoinSegmentCount=") + d->SegmentCount);
        return true;
    }
    if (code == QLatin1String("SJM")) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        openSplitJoin(*d);
        d->Merge = !cmd.tokens[0].startsWith(QLatin1Char('N'));
        if (d->changed)
            d->changed();
        ctx.log(d->Merge ? QStringLiteral("SJM>SplitJoinMerge=Yes") : QStringLiteral("SJM>SplitJoinMerge=No"));
        return true;
    }
    return false;
}

} // namespace

// Executors of the step-and-repeat and split/join commands.
void registerStepRepeatSplitJoinExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("SR", ExecStepRepeat);
    reg.registerExecutor("SRXY", ExecStepRepeatXY);
    reg.registerExecutor("SRX", stepValue(1, "SRX>StepAndRepeatX="));
    reg.registerExecutor("SRY", stepValue(2, "SRY>StepAndRepeatY="));
    reg.registerExecutor("SRS", stepValue(3, "SRS>StepAndRepeatStep="));
    for (const char *code : {"SJ", "SJS", "SJJ", "SJCBP", "SJSC", "SJM"})
        reg.registerExecutor(code, ExecSplitJoin);
    // The close-box line of Step and Repeat and the close line of Split and Join: the window
    // closes as it did in the session, with its own close lines.
    reg.registerExecutor("SREND", [](CommandContext &ctx, const CommandSplit &cmd) {
        StepRepController *d = hasCounts(cmd, 0, 0) ? stepRep(ctx) : nullptr;
        if (!d)
            return false;
        d->close(true);
        return true;
    });
    reg.registerExecutor("SJCANCEL", [](CommandContext &ctx, const CommandSplit &cmd) {
        SplitJoinController *d = hasCounts(cmd, 0, 0) ? splitJoin(ctx) : nullptr;
        if (!d)
            return false;
        openSplitJoin(*d);
        d->close(true);
        return true;
    });
}

} // namespace tess
