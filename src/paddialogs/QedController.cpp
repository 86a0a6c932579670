/*
 * Shows the selected pads as a list and lets thirteen buttons change their side, tier or type, or
 * swap two of them. FrmLd rebuilds PL and PLIndex in step from Pads, and the side, tier and type
 * edits reach the pads through those indexes, so the list must be refilled once Pads is reordered.
 * A click builds its log line first, then runs HandleQuickEditButton, which edits Pads, reloads
 * the list through LoadStep, redraws and notifies the window. MovePads and SwapPads both reset Seq
 * to match the new positions.
 */
#include "paddialogs/QedController.h"

#include "core/CommandLog.h"
#include "core/Prompter.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/ViewHooks.h"
#include "paddialogs/DialogText.h"
#include "tiers/Snap.h"

namespace tess {

namespace {

// The button number indexes this table and the two below, and picks the branch in
// HandleQuickEditButton: 0 to 3 sides, 4 to 7 tiers, 8 to 11 types, 12 the swap. Reordering one
// table means reordering the others too.
const char *const kCaptions[QedController::ButtonCount] = {"T",   "L",   "B",   "R",  "1",  "2",            "3",
                                                           "4",   "Pwr", "Gnd", "Sig", "No", "Swap Position"};
const char *const kLabelItems[QedController::ButtonCount] = {"T",   "L",   "B",   "R",   "1",  "2",           "3",
                                                             "4",   "PWR", "GND", "SIG", "NO", "SWAPPOSITION"};
const char *const kTipItems[QedController::ButtonCount] = {
    "EDGETOP", "EDGELEFT",   "EDGEBOTTOM", "EDGERIGHT", "TIER1",    "TIER2",       "TIER3",
    "TIER4",   "TYPEPOWER",  "TYPEGROUND", "TYPESIGNAL", "TYPENONE", "SWAPPOSITION"};
const char *const kLCaptions[4] = {"Pin List", "Edge", "Tier", "Type"};
const char *const kLItems[4] = {"PINLIST", "EDGE", "TIER", "TYPE"};

QChar sideOf(const DiePad &p)
{
    // The empty test comes first because at(0) needs a character; a pad without a side gives a
    // null QChar, which matches none of the side letters.
    return p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
}

// Where a moved pad goes among `work`: before the first pad of the next side, or before the
// first pad of its own side that lies further on counter-clockwise; else at the end.
size_t insertionPoint(const std::vector<DiePad> &work, const DiePad &m)
{
    const QChar e = sideOf(m);
    for (size_t j = 0; j < work.size(); ++j) {
        const DiePad &w = work[j];
        const QChar we = sideOf(w);
        // Sides run L, B, R, T, with Y rising along L, X rising along B, Y falling along R and X
        // falling along T. Among L pads at Y 10 and 30, a moved pad at Y 20 gets index 1. The
        // comparisons are strict, so a pad at an equal coordinate goes after those already there.
        if (e == QLatin1Char('L') && (we == QLatin1Char('B') || (we == e && w.Y > m.Y)))
            return j;
        if (e == QLatin1Char('B') && (we == QLatin1Char('R') || (we == e && w.X > m.X)))
            return j;
        if (e == QLatin1Char('R') && (we == QLatin1Char('T') || (we == e && w.Y < m.Y)))
            return j;
        if (e == QLatin1Char('T') && we == e && w.X < m.X)
            return j;
    }
    return work.size();
}

} // namespace

QedController::QedController(Services services)
    : ToolWindowController(services, QStringLiteral("Qed"), QStringLiteral("Quick Edit"), false)
{
    redrawOnDrag = true;
    for (int k = 0; k < ButtonCount; ++k)
        CmdCaption[size_t(k)] = QString::fromLatin1(kCaptions[k]);
    for (int k = 0; k < 4; ++k)
        LCaption[size_t(k)] = QString::fromLatin1(kLCaptions[k]);
}

void QedController::notify()
{
    // The callback may be unset, and calling an empty std::function throws.
    if (changed)
        changed();
}

void QedController::onLoad()
{
    // Must precede LoadStep, which writes the stored place back into left and top.
    StoredLeft = left;
    StoredTop = top;
    PLCurrent = -1;
    CmdBold = {};
    LoadStep();
}

void QedController::LoadStep()
{
    left = FrmL = StoredLeft;
    top = FrmT = StoredTop;
    FrmLd();
    const auto &table = services_.state.LabelTable;
    // The window caption's first index is compared as written.
    for (const LanguageEntry &e : table)
        if (e.Form.toUpper() == QLatin1String("QED") && e.Control == QLatin1String("FORM")
            && e.Index1 == QLatin1String("CAPTION") && e.Index2.isEmpty()
            && e.Item.toUpper() == QLatin1String("QUICKEDIT"))
            Caption = e.Text;
    for (int k = 0; k < ButtonCount; ++k)
        takeText(table, "QED", "CMD", QString::number(k), kLabelItems[k], CmdCaption[size_t(k)]);
    for (int k = 0; k < 4; ++k)
        takeText(table, "QED", "L", QString::number(k), kLItems[k], LCaption[size_t(k)]);
    notify();
}

void QedController::onActivate()
{
    LoadStep();
    services_.view.processEvents();
    {
        // NoClear[0] is held true for this one redraw; the inner block ends the guard before the
        // tips are loaded.
        ScopedValue<bool> noClear(services_.state.NoClear[0], true);
        services_.view.drawDieData();
    }
    const ProgramState &s = services_.state;
    if (s.ToolTip) {
        for (int k = 0; k < ButtonCount; ++k)
            takeText(s.ToolTipTable, "QED", "CMD", QString::number(k), kTipItems[k], CmdTip[size_t(k)]);
        for (int k = 0; k < 4; ++k)
            takeText(s.ToolTipTable, "QED", "L", QString::number(k), kLItems[k], LTip[size_t(k)]);
        takeText(s.ToolTipTable, "QED", "PL", QStringLiteral("0"), "PINLIST", PLTip);
    } else {
        // Tips taken at an earlier activation would otherwise stay after ToolTip is switched off.
        CmdTip = {};
        LTip = {};
        PLTip.clear();
    }
    notify();
}

void QedController::onClose(bool)
{
    log(QStringLiteral("QECANCEL>QuickEditCancel"));
}

bool QedController::follow()
{
    // FrmLd overwrites all of these in place, so the old values are copied first to tell whether
    // anything changed.
    const QStringList names = PL;
    const std::vector<int> indexes = PLIndex;
    const auto enabled = CmdEnabled;
    const int current = PLCurrent;
    FrmLd();
    // Both lists are compared: a renamed pad changes PL alone, while a reordering that keeps the
    // names in line changes PLIndex alone.
    if (PL != names || PLIndex != indexes) {
        // Other pads: no line of theirs is current yet.
        PLCurrent = -1;
        CmdBold = {};
        return true;
    }
    // With the same pads listed, the enabling can still differ, since it also depends on the tab
    // shown.
    return CmdEnabled != enabled || PLCurrent != current;
}

void QedController::FrmLd()
{
    const ProgramState &s = services_.state;
    PLIndex.clear();
    PL.clear();
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        if (!s.Pads[size_t(i)].Selected.isEmpty()) {
            PLIndex.push_back(i);
            PL << s.Pads[size_t(i)].PadName;
        }
    }
    CmdEnabled.fill(true);
    CmdEnabled[12] = PL.size() == 2;
    const int tab = toolTab ? toolTab() : 0;
    // On the die tab the side, tier and swap buttons are off whatever is selected; the type
    // buttons 8 to 11 stay enabled.
    if (tab == 0) {
        for (int k = 0; k < 8; ++k)
            CmdEnabled[size_t(k)] = false;
        CmdEnabled[12] = false;
    }
    // The list may have become shorter than the line that was current.
    if (PLCurrent >= int(PL.size()))
        PLCurrent = -1;
}

bool QedController::HandleQuickEditButton(int index)
{
    bool acted = true;
    load();
    ProgramState &s = services_.state;
    static const char *const edges[4] = {"Top", "Left", "Bottom", "Right"};
    static const char *const types[4] = {"Power", "Ground", "Signal", ""};
    const std::vector<int> listed = PLIndex;
    if (index >= 0 && index <= 3) {
        for (int i : listed) {
            if (i < 0 || i >= int(s.Pads.size()))
                continue;
            DiePad &p = s.Pads[size_t(i)];
            p.Edge = QString::fromLatin1(edges[index]);
            // The bond pad is lined up with its die pad along the new side: X for top and bottom,
            // Y for left and right.
            if (index == 0 || index == 2)
                p.WBPX = p.X;
            else
                p.WBPY = p.Y;
        }
        SnapBondPadsToTier(s, services_.view, QStringLiteral("S"));
        // This reorders Pads, so PLIndex is out of date from here until LoadStep refills it below.
        MovePads();
    } else if (index >= 4 && index <= 7) {
        for (int i : listed) {
            if (i < 0 || i >= int(s.Pads.size()))
                continue;
            // Stored tiers count from 0 but logged ones from 1: button 6 stores 2, and ButtonLine
            // writes 3.
            s.Pads[size_t(i)].Tier = QString::number(index - 4);
            SnapToTier(s, i);
        }
        SnapBondPadsToTier(s, services_.view, QStringLiteral("S"));
    } else if (index >= 8 && index <= 11) {
        for (int i : listed)
            if (i >= 0 && i < int(s.Pads.size()))
                s.Pads[size_t(i)].Typ = QString::fromLatin1(types[index - 8]);
    } else if (index == 12) {
        acted = SwapPads();
    }
    LoadStep();
    services_.view.drawDieData();
    // Pads may have changed places or values, so neither the current line nor its bold marks are
    // kept.
    PLCurrent = -1;
    CmdBold = {};
    notify();
    return acted;
}

QString QedController::ButtonLine(int index) const
{
    static const char *const edgeWords[4] = {"Top ", "Left ", "Bottom ", "Right "};
    static const char *const typeWords[4] = {"Power ", "Ground ", "Signal ", "None "};
    const QString rows = CommandArgList(PL);
    if (index == 12)
        return PL.size() == 2 ? QStringLiteral("QESP>QuickEditSwapPins=") + rows : QString();
    if (PL.isEmpty())
        return {};
    if (index >= 0 && index <= 3)
        return QStringLiteral("QEE>QuickEditEdge=") + QLatin1String(edgeWords[index]) + rows;
    if (index >= 4 && index <= 7)
        return QStringLiteral("QET>QuickEditTier=") + QString::number(index - 3) + QLatin1Char(' ') + rows;
    if (index >= 8 && index <= 11)
        return QStringLiteral("QEV>QuickEditValue=") + QLatin1String(typeWords[index - 8]) + rows;
    return {};
}

void QedController::ClickButton(int index)
{
    // The line names the pads listed before the button re-inserts or swaps them.
    const QString line = ButtonLine(index);
    // With no pads listed the handler still returns true, and the empty line is what keeps the log
    // clean of it.
    if (HandleQuickEditButton(index) && !line.isEmpty())
        log(line);
}

void QedController::MovePads()
{
    ProgramState &s = services_.state;
    std::vector<DiePad> moved;
    std::vector<bool> listed(s.Pads.size(), false);
    for (int i : PLIndex) {
        if (i < 0 || i >= int(s.Pads.size()) || listed[size_t(i)])
            continue;
        // Marking the pad here moves it once even if its index were listed twice, and leaves it
        // out of the copy of unlisted pads below.
        listed[size_t(i)] = true;
        moved.push_back(s.Pads[size_t(i)]);
    }
    s.PadWork.clear();
    for (size_t i = 0; i < s.Pads.size(); ++i)
        if (!listed[i])
            s.PadWork.push_back(s.Pads[i]);
    // PadWork grows with each insertion, so later moved pads are also placed relative to the
    // earlier ones, and several pads sent to one side end up in order among themselves.
    for (const DiePad &m : moved)
        s.PadWork.insert(s.PadWork.begin() + std::ptrdiff_t(insertionPoint(s.PadWork, m)), m);
    s.Pads = s.PadWork;
    for (size_t i = 0; i < s.Pads.size(); ++i)
        s.Pads[i].Seq = int(i);
}

bool QedController::SwapPads()
{
    ProgramState &s = services_.state;
    const QString title = QStringLiteral("Swap Pins Error");
    int a = -1, b = -1;
    // The pair is taken from Selected directly, not from PLIndex, so a is always the earlier place
    // in Pads; a third selected pad refuses the swap before anything changes.
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        if (s.Pads[size_t(i)].Selected.isEmpty())
            continue;
        if (a < 0) {
            a = i;
        } else if (b < 0) {
            b = i;
        } else {
            services_.prompter.message(QStringLiteral("To many pads selected. Select only 2 pads and try again."),
                                       title, MsgIcon::Warning);
            return false;
        }
    }
    // Covers both no selection and a single selected pad.
    if (b < 0) {
        services_.prompter.message(QStringLiteral("2 pins needs to be selected. Try again."), title,
                                   MsgIcon::Warning);
        return false;
    }
    // Copies, not references, as both places are overwritten below and the old bond positions are
    // still needed.
    const DiePad A = s.Pads[size_t(a)], B = s.Pads[size_t(b)];
    if (sideOf(A) != sideOf(B)) {
        services_.prompter.message(QStringLiteral("Both pins must be on the same edge. Try again."), title,
                                   MsgIcon::Warning);
        return false;
    }
    s.Pads[size_t(a)] = B;
    s.Pads[size_t(b)] = A;
    const QChar e = sideOf(A);
    // The bond coordinate along the side stays with the place while the rest of the record moves.
    // If A has WBPX 100 and B 200, place a then holds pad B with WBPX 100, and place b holds A
    // with 200.
    if (e == QLatin1Char('T') || e == QLatin1Char('B')) {
        s.Pads[size_t(a)].WBPX = A.WBPX;
        s.Pads[size_t(b)].WBPX = B.WBPX;
    } else {
        s.Pads[size_t(a)].WBPY = A.WBPY;
        s.Pads[size_t(b)].WBPY = B.WBPY;
    }
    for (size_t i = 0; i < s.Pads.size(); ++i)
        s.Pads[i].Seq = int(i);
    SnapBondPadsToTier(s, services_.view, QStringLiteral("S"));
    return true;
}

void QedController::ClickList(int line)
{
    load();
    for (int k = 0; k < 12; ++k)
        CmdBold[size_t(k)] = false;
    PLCurrent = line >= 0 && line < int(PL.size()) ? line : -1;
    if (PLCurrent < 0) {
        notify();
        return;
    }
    const int i = PLIndex[size_t(PLCurrent)];
    if (i < 0 || i >= int(services_.state.Pads.size())) {
        notify();
        return;
    }
    const DiePad &p = services_.state.Pads[size_t(i)];
    // The letters stand in button order, so the position found is the button number: a pad on the
    // bottom gives 2.
    const int edge = QStringLiteral("TLBR").indexOf(sideOf(p));
    if (edge >= 0 && !sideOf(p).isNull())
        CmdBold[size_t(edge)] = true;
    const int tier = QStringList{"0", "1", "2", "3"}.indexOf(p.Tier);
    if (tier >= 0)
        CmdBold[size_t(4 + tier)] = true;
    // The empty entry matches a pad without a type and marks button 11, the one that clears Typ.
    const int type = QStringList{"POWER", "GROUND", "SIGNAL", ""}.indexOf(p.Typ.toUpper());
    if (type >= 0)
        CmdBold[size_t(8 + type)] = true;
    notify();
}

} // namespace tess
