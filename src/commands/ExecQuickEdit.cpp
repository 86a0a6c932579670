#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"
#include "paddialogs/QedController.h"

#include <array>
#include <vector>

namespace tess {

namespace {

QedController *quickEdit(CommandContext &ctx)
{
    QedController *d = ctx.get<QedController>();
    if (!d)
        if (MainController *mc = ctx.get<MainController>())
            d = &mc->qed();
    if (d)
        d->load();
    return d;
}

void lightRedraw(CommandContext &ctx)
{
    ScopedValue<bool> noClear(ctx.state.NoClear[0], true);
    ctx.view.drawDieData();
}

void refresh(CommandContext &ctx, QedController &d)
{
    lightRedraw(ctx);
    d.FrmLd();
    if (d.changed)
        d.changed();
}

// Clears every mark, shows the window, then marks the first pad of each name. The names are
// taken by value: showing the window refills its list, which may be where they came from.
void selectByName(CommandContext &ctx, QedController &d, const QStringList names)
{
    ProgramState &s = ctx.state;
    for (DiePad &p : s.Pads)
        p.Selected.clear();
    if (!d.visible)
        d.show(true);
    for (const QString &n : names) {
        const int i = findPadByName(s, n);
        if (i >= 0)
            s.Pads[size_t(i)].Selected = QStringLiteral("Y");
    }
}

void choose(QedController &d, int line)
{
    d.ClickList(line);
}

bool RunQuickEdit(CommandContext &ctx, const CommandSplit &cmd)
{
    const QString &code = cmd.code;
    if (code == QLatin1String("QECANCEL")) {
        QedController *d = ctx.get<QedController>();
        if (!d)
            if (MainController *mc = ctx.get<MainController>())
                d = &mc->qed();
        if (!d)
            return false;
        if (d->loaded)
            d->close();
        else
            ctx.log(QStringLiteral("QECANCEL>QuickEditCancel"));
        return true;
    }
    QedController *d = quickEdit(ctx);
    if (!d)
        return false;
    const QStringList &t = cmd.tokens;
    const bool noParen = cmd.parenTokens.isEmpty();
    if (code == QLatin1String("QE") && cmd.args.isEmpty()) {
        d->show(true);
        ctx.log(QStringLiteral("QE>QuickEdit"));
        return true;
    }
    if (code == QLatin1String("QE") && !t.isEmpty() && noParen) {
        selectByName(ctx, *d, t);
        ctx.log(QStringLiteral("QE>QuickEdit=") + cmd.args);
        refresh(ctx, *d);
        return true;
    }
    if (code == QLatin1String("QES") && t.size() == 1 && noParen) {
        const int line = findNameIndex(d->PL, t[0]);
        if (line < 0)
            return false;
        choose(*d, line);
        lightRedraw(ctx);
        ctx.log(QStringLiteral("QES>QuickEditSelect=") + cmd.args);
        return true;
    }
    if (t.isEmpty() && noParen) {
        const int n = int(d->PL.size());
        if (code == QLatin1String("QEF") && n > 0) {
            choose(*d, 0);
            ctx.log(QStringLiteral("QEF>QuickEditFirst"));
            return true;
        }
        if (code == QLatin1String("QEN") && d->PLCurrent >= 0 && d->PLCurrent < n - 1) {
            choose(*d, d->PLCurrent + 1);
            ctx.log(QStringLiteral("QEN>QuickEditNext"));
            return true;
        }
        if (code == QLatin1String("QEP") && d->PLCurrent >= 1) {
            choose(*d, d->PLCurrent - 1);
            ctx.log(QStringLiteral("QEP>QuickEditPrevious"));
            return true;
        }
        if (code == QLatin1String("QEL") && n > 0) {
            choose(*d, n - 1);
            ctx.log(QStringLiteral("QEL>QuickEditLast"));
            return true;
        }
    }
    if (code == QLatin1String("QESP") && noParen && (t.isEmpty() || t.size() == 2)) {
        const QStringList pads = t.isEmpty() ? d->PL : t;
        const QString args = t.isEmpty() ? CommandArgList(d->PL) : cmd.args;
        if (pads.size() == 2) {
            ProgramState &s = ctx.state;
            // Each name means one spelling: of pads a1 and A1, A1 names the second only.
            QStringList meant;
            for (const QString &name : pads)
                if (const int i = findPadByName(s, name); i >= 0)
                    meant << s.Pads[size_t(i)].PadName;
            for (DiePad &p : s.Pads)
                p.Selected = meant.contains(p.PadName) ? QStringLiteral("Y") : QString();
            refresh(ctx, *d);
            if (d->PL.size() != 2)
                return false;
            d->HandleQuickEditButton(12);
            ctx.log(QStringLiteral("QESP>QuickEditSwapPins=") + args);
            return true;
        }
        if (!t.isEmpty())
            return false;
    }
    if (t.isEmpty() || !noParen)
        return false;
    // QEE, QET, QEV: the value, then the pads (a line with two or more tokens selects them
    // whatever its code).
    if (t.size() >= 2) {
        selectByName(ctx, *d, t.mid(1));
        refresh(ctx, *d);
    }
    const bool isValue = code == QLatin1String("QEE") || code == QLatin1String("QET") || code == QLatin1String("QEV");
    if (!isValue || d->PL.isEmpty())
        return false;
    // A quoted empty value ("") is a token too.
    const QChar v = t[0].isEmpty() ? QChar() : t[0].at(0);
    static const QString edges = QStringLiteral("TLBR"), tiers = QStringLiteral("1234"), types = QStringLiteral("PGSN");
    int button = -1;
    if (code == QLatin1String("QEE") && edges.contains(v))
        button = int(edges.indexOf(v));
    else if (code == QLatin1String("QET") && tiers.contains(v))
        button = 4 + int(tiers.indexOf(v));
    else if (code == QLatin1String("QEV") && types.contains(v))
        button = 8 + int(types.indexOf(v));
    if (button < 0)
        return false;
    if (t.size() == 1) {
        // The line logged names the listed pads, and its replay selects them by name before
        // the button: so does this line. The list may name pads that moved in Pads since it
        // was filled, and the selection may have changed since.
        selectByName(ctx, *d, d->PL);
        refresh(ctx, *d);
        if (d->PL.isEmpty())
            return false;
    }
    const QString line = d->ButtonLine(button);
    d->HandleQuickEditButton(button);
    ctx.log(line);
    return true;
}

// What a failing line may have changed before it failed: the pads' selection marks and the
// window's list.
struct QuickEditSnapshot {
    std::vector<QString> marks;
    bool loaded = false, visible = false, owned = false;
    QStringList PL;
    std::vector<int> PLIndex;
    int PLCurrent = -1;
    std::array<bool, QedController::ButtonCount> CmdEnabled{}, CmdBold{};
};

QuickEditSnapshot takeSnapshot(const ProgramState &s, const QedController *d)
{
    QuickEditSnapshot snap;
    snap.marks = selectionMarks(s);
    if (d) {
        snap.loaded = d->loaded;
        snap.visible = d->visible;
        snap.owned = d->owned;
        snap.PL = d->PL;
        snap.PLIndex = d->PLIndex;
        snap.PLCurrent = d->PLCurrent;
        snap.CmdEnabled = d->CmdEnabled;
        snap.CmdBold = d->CmdBold;
    }
    return snap;
}

// A line that fails logs nothing, so it leaves the design and the window as it found them. A
// line with a value and names selects the named pads before it finds it cannot act: kept, that
// selection would steer the later lines (a fan-out of the selected pads, a block move) where a
// replay, without the failed line, has the old one. Loaded by a failing line, the window's list
// would hold the pads selected then, where a replay loads it later.
bool ExecQuickEdit(CommandContext &ctx, const CommandSplit &cmd)
{
    QedController *d = ctx.get<QedController>();
    if (!d)
        if (MainController *mc = ctx.get<MainController>())
            d = &mc->qed();
    ProgramState &s = ctx.state;
    const QuickEditSnapshot before = takeSnapshot(s, d);
    const bool ok = RunQuickEdit(ctx, cmd);
    if (ok)
        return true;
    const bool marksChanged = restoreSelectionMarks(s, before.marks);
    if (d && d->loaded && !before.loaded) {
        ScopedValue<bool> quiet(s.LogHeld, true);
        d->close();
    } else if (d && d->loaded) {
        d->PL = before.PL;
        d->PLIndex = before.PLIndex;
        d->PLCurrent = before.PLCurrent;
        d->CmdEnabled = before.CmdEnabled;
        d->CmdBold = before.CmdBold;
        if (d->visible != before.visible || d->owned != before.owned) {
            d->visible = before.visible;
            d->owned = before.owned;
            if (d->windowChanged)
                d->windowChanged(*d);
        }
        if (d->changed)
            d->changed();
    }
    if (marksChanged)
        lightRedraw(ctx);
    return false;
}

} // namespace

// Executors of the quick edit commands: each writes its line after the button ran, the line
// the window's own click writes for the same button.
void registerQuickEditExecutors(ExecutorRegistry &reg)
{
    for (const char *code : {"QE", "QES", "QEF", "QEN", "QEP", "QEL", "QEE", "QET", "QEV", "QESP", "QECANCEL"})
        reg.registerExecutor(code, ExecQuickEdit);
}

} // namespace tess
