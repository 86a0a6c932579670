#include "paddialogs/SplitRingController.h"

#include "core/Coordinates.h"
#include "core/KeptScales.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "paddialogs/DialogText.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

const char *const kEdgeLetters[4] = {"T", "L", "B", "R"};
const char *const kEdgeWords[4] = {"Top", "Left", "Bottom", "Right"};

QChar edgeOf(const RingSplit &r)
{
    return r.Edge.isEmpty() ? QChar() : r.Edge.at(0).toUpper();
}

bool alongX(const RingSplit &r)
{
    return edgeOf(r) == QLatin1Char('T') || edgeOf(r) == QLatin1Char('B');
}

// A step box text a step line reads back: digits, signs, points and commas only.
bool readsAsStep(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && !QStringLiteral("+-.,").contains(c))
            return false;
    return true;
}

// The step a box text gives, as a line writes it so that the replay reads the same step: the
// text itself where the line reads it, else the number it gives ("1e2" moves by 100, a text of
// letters by 0); empty for a text beyond any number.
QString stepAsLogged(const QString &text, const QString &precision)
{
    return readsAsStep(text) ? text : ToolWindowController::NormaliseBox(text, precision);
}

} // namespace

SplitRingController::SplitRingController(Services services)
    : ToolWindowController(services, QStringLiteral("SplitRing"), QStringLiteral("Split Ring Editor"), false)
{
    esc = EscKind::Own;
    redrawOnDrag = true;
}

void SplitRingController::notify()
{
    if (changed)
        changed();
}

SplitRingController::Kept SplitRingController::kept() const
{
    return {TirEnabled, TirChosen, TirTyp, EdgeChosen, SRGap, Stp, SplitLst, Ticks};
}

void SplitRingController::putBack(const Kept &k)
{
    TirEnabled = k.TirEnabled;
    TirChosen = k.TirChosen;
    TirTyp = k.TirTyp;
    EdgeChosen = k.EdgeChosen;
    SRGap = k.SRGap;
    Stp = k.Stp;
    SplitLst = k.SplitLst;
    Ticks = k.Ticks;
    notify();
}

void SplitRingController::onLoad()
{
    StoredLeft = left;
    StoredTop = top;
    TirChosen = -1;
    EdgeChosen = 0;
    SRGap = QStringLiteral("10");
    Stp = QStringLiteral("10");
    InitSplitRingEditor();
}

void SplitRingController::InitSplitRingEditor()
{
    load();
    left = FrmL = StoredLeft;
    top = FrmT = StoredTop;
    const ProgramState &s = services_.state;
    static const char *const lItems[5] = {"TIER", "TYPE", "STEP", "SPLITGAP", "EDGE"};
    static const char *const lIndex[5] = {"0", "1", "2", "7", "8"};
    static const char *const edgeItems[4] = {"TOP", "LEFT", "BOTTOM", "RIGHT"};
    static const char *const tirItems[4] = {"1", "2", "3", "4"};
    takeText(s.LabelTable, "SPLITRING", "FORM", QStringLiteral("CAPTION"), "SPLITRINGEDITOR", Caption);
    takeText(s.LabelTable, "SPLITRING", "CMD", QStringLiteral("0"), "ADD", CmdCaption[0]);
    takeText(s.LabelTable, "SPLITRING", "CMD", QStringLiteral("6"), "REMOVE", CmdCaption[6]);
    for (int k = 0; k < 4; ++k) {
        takeText(s.LabelTable, "SPLITRING", "EDGE", QString::number(k), edgeItems[k], EdgeCaption[size_t(k)]);
        takeText(s.LabelTable, "SPLITRING", "TIR", QString::number(k), tirItems[k], TirCaption[size_t(k)]);
    }
    for (int k = 0; k < 5; ++k)
        takeText(s.LabelTable, "SPLITRING", "L", QString::fromLatin1(lIndex[k]), lItems[k], LCaption[size_t(k)]);
    SetTierOptions();
    LoadList();
}

void SplitRingController::SetTierOptions()
{
    const ProgramState &s = services_.state;
    for (int t = 3; t >= 0; --t) {
        const Tier &tier = s.Tiers[size_t(t)];
        if (tier.PadRing != QLatin1String("Ring") || !tier.isActive()) {
            TirEnabled[size_t(t)] = false;
            TirTyp[size_t(t)].clear();
        } else {
            TirChosen = t;
            TirEnabled[size_t(t)] = true;
            TirTyp[size_t(t)] = tier.Net;
        }
    }
    notify();
}

void SplitRingController::onActivate()
{
    const ProgramState &s = services_.state;
    if (!s.ToolTip) {
        CmdTip = {};
        EdgeTip = {};
        LTip = {};
        TirTip = {};
        TirTypTip = {};
        ListTip.clear();
        GapTip.clear();
        StepTip.clear();
        notify();
        return;
    }
    static const char *const cmdItems[7] = {"ADD", "MOVELEFT", "MOVEUP", "MOVERIGHT", "MOVEDOWN", "MOVECENTER", "REMOVE"};
    static const char *const lItems[5] = {"TIER", "TYPE", "STEP", "SPLITGAP", "EDGE"};
    static const char *const lIndex[5] = {"0", "1", "2", "7", "8"};
    static const char *const edgeItems[4] = {"TOP", "LEFT", "BOTTOM", "RIGHT"};
    static const char *const tirItems[4] = {"1", "2", "3", "4"};
    static const char *const typItems[4] = {"TYPE1", "TYPE2", "TYPE3", "TYPE4"};
    const auto &t = s.ToolTipTable;
    for (int k = 0; k < 7; ++k)
        takeText(t, "SPLIT", "CMD", QString::number(k), cmdItems[k], CmdTip[size_t(k)]);
    for (int k = 0; k < 5; ++k)
        takeText(t, "SPLIT", "L", QString::fromLatin1(lIndex[k]), lItems[k], LTip[size_t(k)]);
    for (int k = 0; k < 4; ++k) {
        takeText(t, "SPLIT", "EDGE", QString::number(k), edgeItems[k], EdgeTip[size_t(k)]);
        takeText(t, "SPLIT", "TIR", QString::number(k), tirItems[k], TirTip[size_t(k)]);
        takeText(t, "SPLIT", "TIRTYP", QString::number(k), typItems[k], TirTypTip[size_t(k)]);
    }
    takeText(t, "SPLIT", "SPLITLST", QStringLiteral("0"), "SPLITLIST", ListTip);
    takeText(t, "SPLIT", "SRGAP", QStringLiteral("0"), "SPLITGAP", GapTip);
    takeText(t, "SPLIT", "STP", QStringLiteral("0"), "STEP", StepTip);
    notify();
}

QString SplitRingController::ListLine(int i) const
{
    const ProgramState &s = services_.state;
    const RingSplit &r = s.SplitRings[size_t(i)];
    QString gap = FormatNumber(r.Gap, s.DiePrecision);
    gap = gap.left(8).leftJustified(8, QLatin1Char(' '));
    QString line = QStringLiteral("Tier=") + QString::number(r.Tier + 1) + QStringLiteral(" Edge=") + r.Edge
                   + QStringLiteral(" Gap=") + gap;
    const QChar e = edgeOf(r);
    if (e == QLatin1Char('T') || e == QLatin1Char('B'))
        line += QStringLiteral("X=") + XToText(s, r.Pos);
    else if (e == QLatin1Char('L') || e == QLatin1Char('R'))
        line += QStringLiteral("Y=") + YToText(s, r.Pos);
    return line;
}

bool SplitRingController::follow()
{
    const ProgramState &s = services_.state;
    bool changed = false;
    // The tiers that are rings now, and their types; the tier chosen stays while it is one.
    std::array<bool, 4> enabled{};
    std::array<QString, 4> types;
    int lowest = -1;
    for (int t = 3; t >= 0; --t) {
        const Tier &tier = s.Tiers[size_t(t)];
        if (tier.PadRing == QLatin1String("Ring") && tier.isActive()) {
            enabled[size_t(t)] = true;
            types[size_t(t)] = tier.Net;
            lowest = t;
        }
    }
    if (enabled != TirEnabled || types != TirTyp) {
        TirEnabled = enabled;
        TirTyp = types;
        if (TirChosen < 0 || TirChosen > 3 || !TirEnabled[size_t(TirChosen)])
            TirChosen = lowest >= 0 ? lowest : TirChosen;
        changed = true;
    }
    // One line per split: another number of splits (a new design, another opened) lists them
    // afresh; a split moved or resized elsewhere shows its new line, keeping its tick.
    const int n = int(s.SplitRings.size());
    if (n != int(SplitLst.size())) {
        LoadList();
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const QString line = ListLine(i);
        if (SplitLst[i] != line) {
            SplitLst[i] = line;
            changed = true;
        }
    }
    return changed;
}

void SplitRingController::LoadList()
{
    SplitLst.clear();
    for (int i = 0; i < int(services_.state.SplitRings.size()); ++i)
        SplitLst << ListLine(i);
    Ticks.assign(size_t(SplitLst.size()), false);
    notify();
}

void SplitRingController::LoadListLine(int i)
{
    if (i >= 0 && i < int(SplitLst.size()) && i < int(services_.state.SplitRings.size()))
        SplitLst[i] = ListLine(i);
}

bool SplitRingController::AnySplitSelected() const
{
    for (bool t : Ticks)
        if (t)
            return true;
    return false;
}

void SplitRingController::moveTicked(int button)
{
    ProgramState &s = services_.state;
    const float d = TextToNumber(Stp);
    for (int i = 0; i < int(Ticks.size()) && i < int(s.SplitRings.size()); ++i) {
        if (!Ticks[size_t(i)])
            continue;
        RingSplit &r = s.SplitRings[size_t(i)];
        // A split of a tier the table cannot name (a damaged file) stays where it is.
        if (r.Tier < 0 || r.Tier >= TierCount) {
            LoadListLine(i);
            continue;
        }
        const Tier &t = s.Tiers[size_t(r.Tier)];
        const bool x = alongX(r);
        const bool y = edgeOf(r) == QLatin1Char('L') || edgeOf(r) == QLatin1Char('R');
        if (button == 1 && x) {
            r.Pos -= s.ScaleX * d;
            const float bound = t.RingX1 + r.Gap / 2 * s.ScaleX;
            if (bound > r.Pos)
                r.Pos = bound;
        } else if (button == 2 && y) {
            r.Pos -= s.ScaleY * d;
            const float bound = t.RingY1 + r.Gap / 2 * s.ScaleY;
            if (bound > r.Pos)
                r.Pos = bound;
        } else if (button == 3 && x) {
            r.Pos += s.ScaleX * d;
            const float bound = t.RingX2 - r.Gap / 2 * s.ScaleX;
            if (bound < r.Pos)
                r.Pos = bound;
        } else if (button == 4 && y) {
            r.Pos += s.ScaleY * d;
            const float bound = t.RingY2 - r.Gap / 2 * s.ScaleY;
            if (bound < r.Pos)
                r.Pos = bound;
        }
        LoadListLine(i);
    }
}

void SplitRingController::HandleSplitRingButton(int index)
{
    // Gaps picked up by the mouse: the drag so far is dropped (its moves logged) and the gaps
    // picked up again after the press, so that a later drop does not take the press's move
    // for one of its own and log it a second time.
    const bool picked = dragging_;
    if (picked)
        DragEnded(false);
    const auto pickUpAgain = qScopeGuard([this, picked] {
        if (picked)
            DragStarted();
    });
    load();
    ProgramState &s = services_.state;
    switch (index) {
    case 0: {
        RingSplit r;
        r.Tier = TirChosen >= 0 ? TirChosen : 0;
        const int e = EdgeChosen >= 0 && EdgeChosen < 4 ? EdgeChosen : 0;
        r.Edge = QString::fromLatin1(kEdgeLetters[e]);
        r.Gap = TextToNumber(SRGap);
        r.Pos = alongX(r) ? (s.DieOutlineSX + s.DieOutlineEX) / 2 : (s.DieOutlineSY + s.DieOutlineEY) / 2;
        s.SplitRings.push_back(r);
        LoadList();
        // The tier the split went to, also when no tier option was chosen: the replay may find
        // another tier chosen by then.
        log(QStringLiteral("SREA>SplitRingEditorAdd=") + QString::number(r.Tier + 1) + QLatin1Char(':') + r.Edge
            + QLatin1Char(':') + SRGap);
        for (auto &o : s.SplitRings)
            o.Sel = false;
        s.SplitRings.back().Sel = true;
        Ticks.back() = true;
        services_.view.processEvents();
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        static const char *const lines[5] = {"", "SREML>SplitRingEditorMoveLeft=", "SREMU>SplitRingEditorMoveUp=",
                                             "SREMR>SplitRingEditorMoveRight=", "SREMD>SplitRingEditorMoveDown="};
        // The box may hold a text being typed: the line gives the step it moves by.
        const QString step = stepAsLogged(Stp, s.DiePrecision);
        if (step.isEmpty())
            return; // no step a line can give: nothing moves
        moveTicked(index);
        log(QString::fromLatin1(lines[index]) + step);
        break;
    }
    case 5:
        for (int i = 0; i < int(Ticks.size()) && i < int(s.SplitRings.size()); ++i) {
            if (!Ticks[size_t(i)])
                continue;
            RingSplit &r = s.SplitRings[size_t(i)];
            r.Pos = alongX(r) ? (s.DieOutlineSX + s.DieOutlineEX) / 2 : (s.DieOutlineSY + s.DieOutlineEY) / 2;
            LoadListLine(i);
        }
        log(QStringLiteral("SREMC>SplitRingEditorMoveCenter"));
        break;
    case 6: {
        std::vector<RingSplit> kept;
        QStringList removed;
        for (int i = 0; i < int(s.SplitRings.size()); ++i) {
            if (i >= int(Ticks.size()) || !Ticks[size_t(i)])
                kept.push_back(s.SplitRings[size_t(i)]);
            else
                removed << QString::number(i + 1);
        }
        s.SplitRings = kept;
        LoadList();
        // The line the interpreter replays to remove the same rows, so a run log keeps them out.
        if (!removed.isEmpty())
            log(QStringLiteral("SRER>SplitRingEditorRemove=") + removed.join(QLatin1Char(':')));
        break;
    }
    default:
        return;
    }
    services_.view.drawBackgroundLayer();
    services_.view.drawDieData();
    notify();
}

void SplitRingController::FocusIn(int box)
{
    load();
    focusedBox_ = box;
    BoxFocusIn(box == 0 ? SRGap : Stp, services_.state.DiePrecision);
    notify();
}

void SplitRingController::FocusOut(int box)
{
    load();
    focusedBox_ = -1;
    QString &text = box == 0 ? SRGap : Stp;
    text = NormaliseBox(text, services_.state.DiePrecision);
    // A text beyond any number gives no value a line can log: the box keeps the one it had.
    if (text.isEmpty())
        text = TD;
    if (text != TD) {
        if (box == 0)
            CommitSplitGap();
        else
            CommitSplitStep();
    }
    notify();
}

void SplitRingController::PrecisionChanged()
{
    if (!loaded)
        return;
    const QString &precision = services_.state.DiePrecision;
    for (QString *box : {&SRGap, &Stp})
        if (!box->isEmpty())
            *box = NormaliseBox(*box, precision);
    if (focusedBox_ >= 0 && !TD.isEmpty())
        TD = NormaliseBox(TD, precision);
    notify();
}

void SplitRingController::CommitSplitGap()
{
    ProgramState &s = services_.state;
    TD = SRGap;
    bool any = false;
    for (RingSplit &r : s.SplitRings) {
        if (r.Sel) {
            r.Gap = TextToNumber(SRGap);
            any = true;
        }
    }
    if (!any)
        return;
    services_.view.drawBackgroundLayer();
    services_.view.drawDieData();
    log(QStringLiteral("SREG>SplitRingEditorGap=") + SRGap);
}

void SplitRingController::CommitSplitStep()
{
    TD = Stp;
    log(QStringLiteral("SRES>SplitRingEditorStep=") + Stp);
}

void SplitRingController::logDragStep(const QString &step)
{
    // Only the step box's own text from before an edit follows the line: the gap box, if it has
    // the focus, was not edited by the drag.
    if (focusedBox_ == 1)
        TD = step;
    log(QStringLiteral("SRES>SplitRingEditorStep=") + step);
}

void SplitRingController::EdgeClick(int index)
{
    load();
    if (index < 0 || index > 3)
        return;
    EdgeChosen = index;
    log(QStringLiteral("SREE>SplitRingEditorEdge=") + QString::fromLatin1(kEdgeWords[index]));
    notify();
}

void SplitRingController::TierMouseUp(int index)
{
    load();
    log(QStringLiteral("SRET>SplitRingEditorTier=") + QString::number(index + 1));
}

void SplitRingController::ListMouseUp()
{
    load();
    ProgramState &s = services_.state;
    QStringList ticked;
    for (int i = 0; i < int(Ticks.size()) && i < int(s.SplitRings.size()); ++i) {
        s.SplitRings[size_t(i)].Sel = Ticks[size_t(i)];
        if (Ticks[size_t(i)])
            ticked << QString::number(i + 1);
    }
    QString arg;
    if (ticked.isEmpty())
        arg = QStringLiteral("None");
    else if (ticked.size() == int(Ticks.size()))
        arg = QStringLiteral("All");
    else
        arg = QStringLiteral("Y ") + ticked.join(QLatin1Char(':'));
    log(QStringLiteral("SRELS>SplitRingEditorSelectList=") + arg);
    services_.view.drawBackgroundLayer();
    services_.view.drawDieData();
    notify();
}

void SplitRingController::DragStarted()
{
    dragStart_.clear();
    for (const RingSplit &r : services_.state.SplitRings)
        dragStart_.push_back(r.Pos);
    dragging_ = true;
}

void SplitRingController::selectExactly(const std::vector<bool> &rows)
{
    ProgramState &s = services_.state;
    const int n = int(s.SplitRings.size());
    Ticks.resize(size_t(n), false);
    if (std::vector<bool>(Ticks.begin(), Ticks.begin() + n) == rows)
        return;
    QStringList ticked;
    for (int i = 0; i < n; ++i)
        if (rows[size_t(i)])
            ticked << QString::number(i + 1);
    if (ticked.size() == n) {
        log(QStringLiteral("SRELS>SplitRingEditorSelectList=All"));
    } else {
        if (AnySplitSelected())
            log(QStringLiteral("SRELS>SplitRingEditorSelectList=None"));
        if (!ticked.isEmpty())
            log(QStringLiteral("SRELS>SplitRingEditorSelectList=Y ") + ticked.join(QLatin1Char(':')));
    }
    for (int i = 0; i < n; ++i) {
        Ticks[size_t(i)] = rows[size_t(i)];
        s.SplitRings[size_t(i)].Sel = rows[size_t(i)];
    }
}

void SplitRingController::DragEnded(bool deselect)
{
    if (!dragging_)
        return;
    dragging_ = false;
    const std::vector<float> start = std::move(dragStart_);
    dragStart_.clear();
    ProgramState &s = services_.state;
    const int n = int(s.SplitRings.size());
    if (!loaded || int(start.size()) != n)
        return;
    if (int(SplitLst.size()) != n)
        LoadList();
    std::vector<float> target(static_cast<size_t>(n));
    std::vector<bool> pending(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        RingSplit &r = s.SplitRings[size_t(i)];
        target[size_t(i)] = r.Pos;
        r.Pos = start[size_t(i)];
        pending[size_t(i)] = target[size_t(i)] != r.Pos && (alongX(r) || edgeOf(r) == QLatin1Char('L')
                                                            || edgeOf(r) == QLatin1Char('R'));
    }
    const QString step = Stp;
    bool moved = false;
    for (int first = 0; first < n; ++first) {
        if (!pending[size_t(first)])
            continue;
        // The gaps of one axis that moved the same distance go with one button press.
        const bool x = alongX(s.SplitRings[size_t(first)]);
        const float delta = target[size_t(first)] - s.SplitRings[size_t(first)].Pos;
        std::vector<bool> rows(size_t(n), false);
        for (int i = first; i < n; ++i) {
            const RingSplit &r = s.SplitRings[size_t(i)];
            if (pending[size_t(i)] && alongX(r) == x && target[size_t(i)] - r.Pos == delta) {
                rows[size_t(i)] = true;
                pending[size_t(i)] = false;
            }
        }
        const float scale = x ? s.ScaleX : s.ScaleY;
        if (scale == 0)
            continue;
        const QString distance = PlainNumber(double(std::abs(delta / scale)), 6);
        if (TextToNumber(distance) == 0)
            continue;
        // The press moves every ticked gap of its axis: the ticks of that axis are the group's.
        std::vector<bool> ticks(size_t(n), false);
        for (int i = 0; i < n; ++i) {
            const bool ticked = i < int(Ticks.size()) && Ticks[size_t(i)];
            ticks[size_t(i)] = rows[size_t(i)] || (ticked && alongX(s.SplitRings[size_t(i)]) != x);
        }
        selectExactly(ticks);
        // The distance as the step box takes it, so that the gaps move by what the line says.
        if (Stp != distance) {
            Stp = distance;
            logDragStep(Stp);
        }
        HandleSplitRingButton(x ? (delta < 0 ? 1 : 3) : (delta < 0 ? 2 : 4));
        moved = true;
    }
    // The box gets back the text it held, and the replay the step that text gives. A text that
    // gives none leaves the last distance in the box.
    const QString restored = stepAsLogged(step, s.DiePrecision);
    if (Stp != step && !restored.isEmpty()) {
        Stp = step;
        logDragStep(restored);
    }
    if (deselect && AnySplitSelected())
        selectExactly(std::vector<bool>(size_t(n), false));
    if (!moved) {
        services_.view.drawBackgroundLayer();
        services_.view.drawDieData();
    }
    notify();
}

void SplitRingController::ClearTicks()
{
    std::fill(Ticks.begin(), Ticks.end(), false);
    notify();
}

void SplitRingController::KeyDown(int keyCode)
{
    switch (keyCode) {
    case 27: KeyEsc(); break;
    case 36: HandleSplitRingButton(5); break;
    case 37: HandleSplitRingButton(1); break;
    case 38: HandleSplitRingButton(2); break;
    case 39: HandleSplitRingButton(3); break;
    case 40: HandleSplitRingButton(4); break;
    default: break;
    }
}

void SplitRingController::Deactivated()
{
    if (!loaded)
        return;
    // Another window took the focus, which logs nothing and comes at other moments on a replay
    // (a replayed line may show a window a headless run never did): the redraw must not store
    // the ring scales, or after a deleted outline the session and its replay part.
    KeptScales scales(services_.state);
    services_.view.drawBackgroundLayer();
}

void SplitRingController::onEsc()
{
    ProgramState &s = services_.state;
    for (RingSplit &r : s.SplitRings)
        r.Sel = false;
    services_.view.drawBackgroundLayer();
    {
        ScopedValue<bool> noClear(s.NoClear[0], true);
        services_.view.drawDieData();
    }
    ClearTicks();
}

void SplitRingController::onClose(bool)
{
    {
        // Gaps still being dragged are dropped while the buttons can still log their moves.
        ScopedValue<bool> stillLoaded(loaded, true);
        DragEnded(false);
    }
    for (RingSplit &r : services_.state.SplitRings)
        r.Sel = false;
    Ticks.clear();
    SplitLst.clear();
    services_.view.drawBackgroundLayer();
    log(QStringLiteral("SRECANCEL>SplitRingEditorCancel"));
}

} // namespace tess
