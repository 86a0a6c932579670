#include "editing/DieTools.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dieview/Navigation.h"
#include "editing/PadEdges.h"

#include <QHash>
#include <QPointF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

namespace {

const QString kY = QStringLiteral("Y");

bool is(const QString &a, const char *b) { return a == QLatin1String(b); }

// Strict inside test: a point on an edge is outside.
bool inside(float px, float py, float x1, float y1, float x2, float y2)
{
    return x1 < px && px < x2 && y1 < py && py < y2;
}

void centre(DiePad &p)
{
    p.X = (p.X1 + p.X2) / 2;
    p.Y = (p.Y1 + p.Y2) / 2;
}

void wbpCentre(DiePad &p)
{
    p.WBPX = (p.WBPX1 + p.WBPX2) / 2;
    p.WBPY = (p.WBPY1 + p.WBPY2) / 2;
}

// A picture coordinate as the outline lines write it: no fixed decimals, up to 7 digits.
QString plain(float v) { return QString::number(double(v), 'g', 7); }

const QString kSizeTitle = QStringLiteral("Die Size Error");
const QString kSizeText = QStringLiteral("Enter Die Size Information");

} // namespace

QString NewPadName(const ProgramState &s)
{
    QSet<QString> used;
    used.reserve(qsizetype(s.Pads.size()));
    for (const DiePad &p : s.Pads)
        used.insert(p.PadName);
    qint64 n = qint64(s.Pads.size()) + 1;
    while (used.contains(QString::number(n)))
        ++n;
    return QString::number(n);
}

void RenameStitches(ProgramState &s, const std::vector<PadRename> &renamed)
{
    if (s.Stitches.empty() || renamed.empty())
        return;
    // Old name -> new name per die, the first pad of a name deciding, as the stitches are read.
    QHash<QString, QString> stacked, base;
    for (const PadRename &r : renamed) {
        auto &map = r.stacked ? stacked : base;
        if (!map.contains(r.from))
            map.insert(r.from, r.to);
    }
    for (NamePair &st : s.Stitches) {
        // Each end at once, so a pad renamed to another pad's former name is not renamed twice.
        const auto a = stacked.constFind(st.Name1);
        const auto b = base.constFind(st.Name2);
        if (a != stacked.constEnd())
            st.Name1 = *a;
        if (b != base.constEnd())
            st.Name2 = *b;
    }
}

void DropStitchesOf(ProgramState &s, const QStringList &removed)
{
    if (s.Stitches.empty() || removed.isEmpty())
        return;
    // Each end by its own die: a stacked-die end is not kept alive by a base-die pad of the
    // same name, nor the other way round.
    QSet<QString> goneStacked(removed.begin(), removed.end()), goneBase = goneStacked;
    for (const DiePad &p : s.Pads)
        (p.SDPad ? goneStacked : goneBase).remove(p.PadName);
    std::erase_if(s.Stitches,
                  [&](const NamePair &st) { return goneStacked.contains(st.Name1) || goneBase.contains(st.Name2); });
}

int DeleteStitchesOf(ProgramState &s, const QString &stackedPad)
{
    return int(std::erase_if(s.Stitches, [&](const NamePair &st) {
        return st.Name1.compare(stackedPad, Qt::CaseInsensitive) == 0;
    }));
}

float PictureDistance(const QString &userText, float scale)
{
    return TextToNumber(QString::number(double(TextToNumber(userText) * scale), 'g', 7));
}

QString OutlineCornersText(const ProgramState &s)
{
    return QLatin1Char('(') + plain(s.DieOutlineSX) + QLatin1Char(':') + plain(s.DieOutlineSY) + QStringLiteral(") (")
        + plain(s.DieOutlineEX) + QLatin1Char(':') + plain(s.DieOutlineEY) + QLatin1Char(')');
}

DieToolController::DieToolController(Services services) : sv_(services), s_(services.state) {}

void DieToolController::log(const QString &line) { LogCommand(sv_, line); }

void DieToolController::redraw() { sv_.view.drawDieData(); }

// ---- Press ---------------------------------------------------------------------------------

void DieToolController::MouseDown(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    const float px = x / s.Zoom;
    const float py = y / s.Zoom;
    if (button == 4) {
        CenterOnMousePoint(sv_);
        return;
    }
    // Split-ring gaps: the press picks the selected gaps up, the next one drops them.
    if (host.splitRingEditorShown && host.splitRingEditorShown() && s.NavMode.isEmpty()) {
        if (s.SplitRingMove == 1) {
            s.SplitRingMove = 0;
            v.FirstPointTaken = false;
            sv_.view.drawBackgroundLayer();
            redraw();
        } else {
            for (const RingSplit &r : s.SplitRings) {
                if (!r.Sel)
                    continue;
                s.SplitRingMove = 1;
                SplitDragX = px;
                SplitDragY = py;
                if (s.ClickDrag) {
                    v.FirstPointTaken = true;
                    return;
                }
                break;
            }
        }
    }
    // The stacked device editor's picks: the pick and place takes any button, the stitch the
    // left one; both go on with the steps below.
    if (s.NavMode.isEmpty() && pointer == ToolPointer::SizeAll) {
        if (s.PickPlaceMode)
            pickPlacePress(px, py);
        if (button == 1 && s.StitchMode)
            stitchPress(px, py);
    }
    if (!s.NavMode.isEmpty() && button == 1) {
        ZoomPanStart(sv_, x, y);
        return;
    }
    if (button == 2) {
        if (!s.NavMode.isEmpty()) {
            s.NavMode.clear();
            v.ZoomWindowPressed = v.PanPressed = v.NavPointer = false;
            if (host.releaseNavButtons)
                host.releaseNavButtons();
        }
        QString menu = QStringLiteral("DoDieMenu");
        if (v.Tab == 1)
            menu = s.StitchMode ? QStringLiteral("DoStch") : QStringLiteral("DoWBMenu");
        if (host.showPopup)
            host.showPopup(menu);
        ScopedValue<bool> nc(s.NoClear[0], true);
        redraw();
        return;
    }
    if (button != 1)
        return;

    // Band selection start: Shift alone or Ctrl alone.
    if ((shift == 1 || shift == 2) && !v.FirstPointTaken) {
        s.EditMode.clear();
        if (host.releaseBlockToolButtons)
            host.releaseBlockToolButtons();
        v.FirstPointTaken = s.ClickDrag;
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0xFFFFFF};
        pointer = ToolPointer::Cross;
        v.MovePointer = false;
        v.BlockSelect = true;
        return;
    }
    // Block move start.
    if (v.BlockSelect) {
        if (s.ClickDrag) {
            if (v.FirstPointTaken) {
                v.FirstPointTaken = false;
                return;
            }
            v.FirstPointTaken = true;
        } else {
            v.FirstPointTaken = false;
        }
        if (!v.FirstPointTaken || !s.ClickDrag) {
            // A new drag of the block: the commit replays the logged distance from here.
            takeMoveStart();
        }
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        overlay = {};
        pointer = ToolPointer::SizeAll;
        v.MovePointer = true;
        redraw();
        return;
    }
    if (shift == 0) {
        if (!s.ClickDrag) {
            v.FirstPointTaken = false;
            s.BandX1 = px;
            s.BandY1 = py;
        } else if (v.FirstPointTaken) {
            v.FirstPointTaken = false;
        } else {
            if (!s.EditMode.isEmpty())
                v.FirstPointTaken = true;
            s.BandX1 = px;
            s.BandY1 = py;
        }
    }
    const QString &mode = s.EditMode;
    if (is(mode, "RenumberManual")) {
        renumberManualPick();
        return;
    }
    if (is(mode, "AutoRenumber")) {
        AutoRenumber();
        s.EditMode.clear();
        return;
    }
    if (!is(mode, "CreateDiePad") && !is(mode, "EditBondPads")) {
        if (is(mode, "EditDieOutline")) {
            s.BandX1 = s.BandX2 = px;
            s.BandY1 = s.BandY2 = py;
        } else if (is(mode, "DrawDieOutline")) {
            // The second of two clicks keeps the band the first one started.
            if (v.FirstPointTaken || !s.ClickDrag) {
                s.BandX1 = s.BandX2 = px;
                s.BandY1 = s.BandY2 = py;
                overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0xFFFF00};
            }
        } else if (is(mode, "Measure")) {
            MeasureFromX = s.BandX1;
            MeasureFromY = s.BandY1;
            s.BandX1 = s.BandX2 = px;
            s.BandY1 = s.BandY2 = py;
            overlay = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
            DispFC(s);
        } else if (is(mode, "Copy")) {
            if (v.FirstPointTaken || !s.ClickDrag) {
                s.BandX1 = s.BandX2 = px;
                s.BandY1 = s.BandY2 = py;
                overlay = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
                DispFC(s);
            }
        }
        return;
    }
    if (v.Tab == 0) {
        if (s.PickedPads[0] != -1 || s.PickedPads[1] != -1) {
            s.BandX1 = px;
            s.BandY1 = py;
        } else if (!v.FirstPointTaken && s.ClickDrag) {
            // The second click of a two-click creation: the release commits.
        } else {
            s.BandX1 = s.BandX2 = px;
            s.BandY1 = s.BandY2 = py;
            overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0x0000FF};
        }
    } else if (v.MovePointer) {
        s.BandX1 = px;
        s.BandY1 = py;
        v.BlockSelect = true;
        // The bond pad drag: its commit puts the pad where its logged line does, from here.
        takeMoveStart();
    } else {
        v.FirstPointTaken = false;
    }
}

// ---- Move ----------------------------------------------------------------------------------

void DieToolController::MouseMove(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    const float px = x / s.Zoom;
    const float py = y / s.Zoom;
    const bool dragStep = (button == 1 && !v.FirstPointTaken) || (button == 0 && v.FirstPointTaken);

    if (host.splitRingEditorShown && host.splitRingEditorShown()) {
        if (button == 0 && s.SplitRingMove == 0) {
            bool any = false;
            for (size_t i = 0; i < s.SplitRings.size(); ++i) {
                const RingSplit &r = s.SplitRings[i];
                if (!inside(px, py, r.BoxX1, r.BoxY1, r.BoxX2, r.BoxY2))
                    continue;
                for (size_t k = 0; k < s.SplitRings.size(); ++k)
                    if (k == i)
                        s.SplitRings[k].Sel = true;
                    else if (shift == 0)
                        s.SplitRings[k].Sel = false;
                any = true;
            }
            if (any) {
                if (host.splitRingListChanged)
                    host.splitRingListChanged();
                sv_.view.drawBackgroundLayer();
            }
        }
        if ((button == 1 && !v.FirstPointTaken && s.SplitRingMove == 1) || (button == 0 && v.FirstPointTaken)) {
            bool moved = false;
            for (RingSplit &r : s.SplitRings) {
                if (!r.Sel || r.Tier < 0 || r.Tier >= TierCount)
                    continue;
                const Tier &t = s.Tiers[size_t(r.Tier)];
                const QChar side = r.Edge.isEmpty() ? QChar() : r.Edge[0].toUpper();
                if (side == QLatin1Char('T') || side == QLatin1Char('B')) {
                    const float m = r.Pos - SplitDragX + px;
                    const float h = r.Gap / 2 * s.ScaleX;
                    r.Pos = m;
                    if (m - h < t.RingX1)
                        r.Pos = t.RingX1 + h;
                    if (m + h > t.RingX2)
                        r.Pos = t.RingX2 - h;
                    moved = true;
                } else if (side == QLatin1Char('L') || side == QLatin1Char('R')) {
                    const float m = r.Pos - SplitDragY + py;
                    const float h = r.Gap / 2 * s.ScaleY;
                    r.Pos = m;
                    if (m - h < t.RingY1)
                        r.Pos = t.RingY1 + h;
                    if (m + h > t.RingY2)
                        r.Pos = t.RingY2 - h;
                    moved = true;
                }
            }
            SplitDragX = px;
            SplitDragY = py;
            if (moved)
                sv_.view.drawBackgroundLayer();
        }
    }

    stackedHover(px, py);

    if (TextToNumber(s.DieWidth) == 0 || TextToNumber(s.DieHeight) == 0)
        return;
    if (!s.NavMode.isEmpty()) {
        ZoomPanDrag(sv_, x, y);
        return;
    }
    // Band selection.
    if ((shift == 1 || shift == 2) && dragStep) {
        s.BandX2 = px;
        s.BandY2 = py;
        overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, px, py, 0xFFFFFF};
        return;
    }
    // Block move: the selected pads follow the mouse.
    if (v.BlockSelect && v.MovePointer) {
        const float dx = px - s.BandX1;
        const float dy = py - s.BandY1;
        BlockMoved = true;
        if (v.Tab == 1)
            MoveSelectedBondPads(dx, dy);
        else
            MoveSelectedDiePads(dx, dy);
        s.BandX1 = px;
        s.BandY1 = py;
        redraw();
        return;
    }
    const QString &mode = s.EditMode;
    const QString &h = s.DieHandle;
    if (is(mode, "EditDieOutline") && dragStep && !h.isEmpty()) {
        float &sx = s.DieOutlineSX, &sy = s.DieOutlineSY, &ex = s.DieOutlineEX, &ey = s.DieOutlineEY;
        bool sxChanged = true, syChanged = true;
        if (is(h, "Dielc")) { sx = px; syChanged = false; }
        else if (is(h, "Dierc")) { ex = px; syChanged = false; }
        else if (is(h, "Dietc")) { sy = py; sxChanged = false; }
        else if (is(h, "Diebc")) { ey = py; sxChanged = false; }
        else if (is(h, "Dieul")) { sy = py; sx = px; }
        else if (is(h, "Dieur")) { sy = py; ex = px; }
        else if (is(h, "Diell")) { ey = py; sx = px; }
        else if (is(h, "Dielr")) { ey = py; ex = px; }
        else if (is(h, "Diec")) {
            const float dx = px - s.BandX1, dy = py - s.BandY1;
            sy += dy; ey += dy; sx += dx; ex += dx;
            s.BandX1 = px;
            s.BandY1 = py;
            sxChanged = syChanged = false;
        } else {
            sxChanged = syChanged = false;
        }
        // The move handler's early test has made sure both die sizes read non-zero.
        if (sxChanged)
            s.ScaleX = ScaleFor(std::fabs(sx - ex), TextToNumber(s.DieWidth));
        if (syChanged)
            s.ScaleY = ScaleFor(std::fabs(sy - ey), TextToNumber(s.DieHeight));
        sv_.view.drawBackgroundLayer();
        return;
    }
    bool skipToCreate = false;
    if (is(mode, "EditBondPads") && dragStep) {
        const int n = s.PickedPads[0];
        if (n < 0 || n >= int(s.Pads.size())) {
            skipToCreate = true;
        } else if (s.PickedPads[1] != -1) {
            DiePad &p = s.Pads[size_t(n)];
            const float dx = px - s.BandX1, dy = py - s.BandY1;
            p.WBPY1 += dy;
            p.WBPY2 += dy;
            p.WBPX1 += dx;
            p.WBPX2 += dx;
            wbpCentre(p);
            s.BandX1 = px;
            s.BandY1 = py;
            if (s.DynamicSnap && host.snapToTier)
                host.snapToTier(n);
            redraw();
            return;
        } else if (!h.isEmpty()) {
            DiePad &p = s.Pads[size_t(n)];
            if (is(h, "Dielc")) p.X1 = px;
            else if (is(h, "Dierc")) p.X2 = px;
            else if (is(h, "Dietc")) p.Y1 = py;
            else if (is(h, "Diebc")) p.Y2 = py;
            else if (is(h, "Dieul")) { p.Y1 = py; p.X1 = px; }
            else if (is(h, "Dieur")) { p.Y1 = py; p.X2 = px; }
            else if (is(h, "Diell")) { p.Y2 = py; p.X1 = px; }
            else if (is(h, "Dielr")) { p.Y2 = py; p.X2 = px; }
            else if (is(h, "Diec")) {
                const float dx = px - s.BandX1, dy = py - s.BandY1;
                p.Y1 += dy; p.Y2 += dy; p.X1 += dx; p.X2 += dx;
                s.BandX1 = px;
                s.BandY1 = py;
            }
            centre(p);
            redraw();
            return;
        }
    }
    if (!skipToCreate) {
        // Handle hover.
        if (button == 0 && !v.FirstPointTaken && (is(mode, "EditBondPads") || is(mode, "EditDieOutline")))
            handleHover(px, py);
        if (is(mode, "DrawDieOutline")) {
            if ((button == 1 && !s.ClickDrag && !v.FirstPointTaken) || (button == 0 && v.FirstPointTaken)) {
                s.BandX2 = px;
                s.BandY2 = py;
                overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, px, py, 0xFFFF00};
            }
            return;
        }
    }
    if (is(mode, "CreateDiePad")) {
        if (dragStep && v.Tab == 0 && s.PickedPads[0] == -1) {
            s.BandX2 = px;
            s.BandY2 = py;
            overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, px, py, 0x0000FF};
        }
        return;
    }
    if (button == 0
        && (is(mode, "StepRepeat") || is(mode, "EditBondPads") || is(mode, "Copy") || is(mode, "AutoRenumber")
            || is(mode, "RenumberManual"))) {
        const bool frozen = !is(mode, "EditBondPads") && s.PickArmed == kY;
        if (frozen)
            return;
        if (!s.Pads.empty()) {
            pickHover(button, px, py);
            if (!(is(mode, "Copy") && v.FirstPointTaken))
                return;
        }
    }
    if (is(mode, "Copy") && dragStep) {
        s.BandX2 = px;
        s.BandY2 = py;
        overlay = {ToolOverlay::Kind::Line, s.BandX1, s.BandY1, px, py, 0xFFFFFF};
        DispFC(s);
        return;
    }
    if (is(mode, "Measure") && dragStep) {
        s.BandX2 = px;
        s.BandY2 = py;
        overlay = {ToolOverlay::Kind::Line, s.BandX1, s.BandY1, px, py, 0xFFFFFF};
        DispFC(s);
        if (s.ScaleX == 0 || s.ScaleY == 0)
            return;
        const float dx = (s.BandX1 - s.BandX2) / s.ScaleX;
        const float dy = (s.BandY1 - s.BandY2) / s.ScaleY;
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        MeasureText = QStringLiteral("*Distance = ") + FormatDouble(d, s.DiePrecision) + QStringLiteral("   X = ")
            + FormatNumber(std::fabs(dx), s.DiePrecision) + QStringLiteral("   Y = ")
            + FormatNumber(std::fabs(dy), s.DiePrecision);
    }
}

void DieToolController::handleHover(float px, float py)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (v.Tab != 1) {
        static const struct {
            int box;
            const char *name;
            ToolPointer pointer;
        } order[] = {{6, "Dielc", ToolPointer::SizeWE},   {7, "Dierc", ToolPointer::SizeWE},
                     {4, "Dietc", ToolPointer::SizeNS},   {5, "Diebc", ToolPointer::SizeNS},
                     {0, "Dieul", ToolPointer::SizeNWSE}, {1, "Dieur", ToolPointer::SizeNESW},
                     {2, "Diell", ToolPointer::SizeNESW}, {3, "Dielr", ToolPointer::SizeNWSE},
                     {8, "Diec", ToolPointer::SizeAll}};
        for (const auto &o : order) {
            const HandleBox &b = v.Handles[size_t(o.box)];
            if (inside(px, py, b.X1, b.Y1, b.X2, b.Y2)) {
                pointer = o.pointer;
                v.MovePointer = o.pointer == ToolPointer::SizeAll;
                s.DieHandle = QString::fromLatin1(o.name);
                return;
            }
        }
    }
    if (s.PickedPads[1] == -1) {
        pointer = ToolPointer::Default;
        v.MovePointer = false;
        s.DieHandle.clear();
    }
}

void DieToolController::pickHover(int, float px, float py)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    const int n = int(s.Pads.size());
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (v.Tab == 0 && p.SDPad)
            continue;
        if (v.Tab == 0 && inside(px, py, p.X1, p.Y1, p.X2, p.Y2)) {
            if (!p.Selected.isEmpty())
                return;
            p.Selected = kY;
            s.PickedPads[0] = i;
            if (host.showPadValues)
                host.showPadValues(i);
            redraw();
            return;
        }
        if (inside(px, py, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2)) {
            if (p.Tier.isEmpty() || !p.Selected.isEmpty())
                return;
            p.Selected = kY;
            s.PickedPads = {i, i};
            pointer = ToolPointer::SizeAll;
            v.MovePointer = true;
            if (host.showPadValues)
                host.showPadValues(i);
            redraw();
            return;
        }
    }
    if (is(s.EditMode, "Copy") && v.FirstPointTaken)
        return;
    if (s.PickArmed == kY)
        return;
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.Selected != kY)
            continue;
        p.Selected.clear();
        s.PickedPads = {-1, -1};
        redraw();
        return;
    }
}

// ---- Stacked-die picks ---------------------------------------------------------------------

namespace {

bool inBox(float px, float py, float x1, float y1, float x2, float y2)
{
    return inside(px, py, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Where a stitch or a rubber line meets a pad: the stacked-die pad's turned centre, the base-die
// pad's centre.
QPointF stitchCentre(const DiePad &p) { return p.SDPad ? QPointF(p.SDX, p.SDY) : QPointF(p.X, p.Y); }

const QString kFirstDiePad = QStringLiteral("Select First Die Pad");

} // namespace

void DieToolController::stackedHover(float px, float py)
{
    ProgramState &s = s_;
    const int n = int(s.Pads.size());
    const auto lineFrom = [&](int pad) {
        if (pad < 0 || pad >= n)
            return;
        const QPointF c = stitchCentre(s.Pads[size_t(pad)]);
        pickLine = {ToolOverlay::Kind::Line, float(c.x()), float(c.y()), px, py, 0xFFFFFF};
    };
    if (s.PickPlaceMode) {
        // Bond pads are picked by their substrate boxes: the source among the stacked-die pads,
        // then the destination among all; the first pad hit decides.
        const int step = s.PickPlaceStep;
        if (step == 2)
            lineFrom(PickPlacePads[0]);
        int hit = -1;
        if (step == 1 || step == 2)
            for (int i = 0; i < n && hit < 0; ++i) {
                const DiePad &p = s.Pads[size_t(i)];
                if ((step == 2 || p.SDPad) && inBox(px, py, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2))
                    hit = i;
            }
        if (hit < 0)
            pointer = ToolPointer::Default;
        else if (step == 1 || hit != PickPlacePads[0]) {
            PickPlacePads[step == 1 ? 0 : 1] = hit;
            pointer = ToolPointer::SizeAll;
        }
    }
    if (s.StitchMode) {
        // Each die offers its pads by its own boxes, and only while its end is open; a later
        // pick passes over the first pad.
        const int step = s.StitchStep;
        if (step > 1)
            lineFrom(StitchPads[0]);
        int hit = -1;
        if (step > 0)
            for (int i = 0; i < n && hit < 0; ++i) {
                const DiePad &p = s.Pads[size_t(i)];
                const bool in = (s.StitchEndB && !p.SDPad && inBox(px, py, p.X1, p.Y1, p.X2, p.Y2))
                    || (s.StitchEndA && p.SDPad && inBox(px, py, p.SDBoxX1, p.SDBoxY1, p.SDBoxX2, p.SDBoxY2));
                if (in && (step == 1 || i != StitchPads[0]))
                    hit = i;
            }
        if (hit >= 0)
            StitchPads[step == 1 ? 0 : 1] = hit;
        pointer = hit >= 0 ? ToolPointer::SizeAll : ToolPointer::Default;
    }
    if (s.SDPropMode) {
        // The Properties window follows the stacked-die pad under the mouse.
        int shown = -1;
        for (int i = 0; i < n; ++i) {
            DiePad &p = s.Pads[size_t(i)];
            p.Selected.clear();
            if (p.SDPad && inBox(px, py, p.SDBoxX1, p.SDBoxY1, p.SDBoxX2, p.SDBoxY2))
                shown = i;
        }
        if (shown >= 0) {
            ScopedValue<bool> dragging(s.DieView.Dragging, true);
            if (host.showPadGrid)
                host.showPadGrid(shown);
            if (host.showStackedPin)
                host.showStackedPin(s.Pads[size_t(shown)].PadName);
        }
    }
}

void DieToolController::pickPlacePress(float px, float py)
{
    ProgramState &s = s_;
    const int n = int(s.Pads.size());
    const auto tick = [&](int list, int pad) {
        return pad >= 0 && pad < n && host.tickPin && host.tickPin(list, s.Pads[size_t(pad)].PadName);
    };
    if (s.PickPlaceStep == 2) {
        if (!tick(1, PickPlacePads[1]))
            return;
        if (host.pickPlacePrompt)
            host.pickPlacePrompt(QStringLiteral("Select Source Bond Pad"));
        s.PickPlaceStep = 1;
        pickLine = {};
        // The pads change places: the indexes under the mouse are found again by the next move.
        PickPlacePads = {-1, -1};
        if (host.placePicked)
            host.placePicked();
    } else if (s.PickPlaceStep == 1) {
        if (!tick(0, PickPlacePads[0]))
            return;
        if (host.pickPlacePrompt)
            host.pickPlacePrompt(QStringLiteral("Select Destination Bond Pad"));
        s.PickPlaceStep = 2;
        pickLine = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
    }
}

void DieToolController::stitchRestart()
{
    ProgramState &s = s_;
    if (host.stitchPrompt)
        host.stitchPrompt(kFirstDiePad);
    s.StitchStep = 1;
    s.StitchEndA = s.StitchEndB = -1;
    pickLine = {};
}

void DieToolController::stitchPress(float px, float py)
{
    ProgramState &s = s_;
    const int n = int(s.Pads.size());
    const int a = StitchPads[0], b = StitchPads[1];
    const bool aValid = a >= 0 && a < n, bValid = b >= 0 && b < n;
    const auto tick = [&](int list, int pad) {
        return host.tickPin && host.tickPin(list, s.Pads[size_t(pad)].PadName);
    };
    if (s.StitchStep == 3) {
        if (!aValid || !bValid || s.Pads[size_t(a)].SDPad != s.Pads[size_t(b)].SDPad)
            return;
        const QString from = s.Pads[size_t(a)].PadName, to = s.Pads[size_t(b)].PadName;
        for (NamePair &st : s.Stitches) {
            QString *end = st.Name1 == from ? &st.Name1 : st.Name2 == from ? &st.Name2 : nullptr;
            if (!end)
                continue;
            *end = to;
            redraw();
            stitchRestart();
            if (host.loadPins)
                host.loadPins();
            log(QStringLiteral("SDMS>StackDieMoveStich=") + CommandArg(from) + QLatin1Char(':') + CommandArg(to));
            return;
        }
    } else if (s.StitchStep == 2) {
        if (!aValid || !bValid || !(tick(0, b) || tick(1, b)))
            return;
        const DiePad &first = s.Pads[size_t(a)], &second = s.Pads[size_t(b)];
        NamePair st = first.SDPad ? NamePair{first.PadName, second.PadName, false}
                                  : NamePair{second.PadName, first.PadName, false};
        stitchRestart();
        s.Stitches.push_back(st);
        log(QStringLiteral("SDSTCH>StackDeviceStitch=") + CommandArg(st.Name1) + QLatin1Char(':') + CommandArg(st.Name2));
        redraw();
        if (host.loadPins)
            host.loadPins();
    } else if (s.StitchStep == 1) {
        if (!aValid)
            return;
        const bool stacked = tick(0, a);
        if (!stacked && !tick(1, a))
            return;
        if (host.stitchPrompt)
            host.stitchPrompt(QStringLiteral("Select Second Die Pad"));
        s.StitchStep = 2;
        pickLine = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
        // The second pad must come from the other die.
        s.StitchEndA = stacked ? 0 : -1;
        s.StitchEndB = stacked ? -1 : 0;
    }
}

void DieToolController::DeleteStitch()
{
    ProgramState &s = s_;
    const int a = StitchPads[0];
    if (s.StitchStep < 1 || a < 0 || a >= int(s.Pads.size()))
        return;
    const QString name = s.Pads[size_t(a)].PadName;
    const auto it = std::find_if(s.Stitches.begin(), s.Stitches.end(),
                                 [&](const NamePair &st) { return st.Name1 == name || st.Name2 == name; });
    if (it == s.Stitches.end())
        return;
    // The logged line removes every stitch of that stacked-die pad, so the click does the same:
    // a replay then gives the design the click gave.
    const QString stacked = it->Name1;
    log(QStringLiteral("SDDS>StackDeviceDeleteStitch=") + CommandArg(stacked));
    DeleteStitchesOf(s, stacked);
    s.StitchStep = 1;
    if (host.loadPins)
        host.loadPins();
    redraw();
    stitchRestart();
}

void DieToolController::MoveStitchEnd()
{
    ProgramState &s = s_;
    if (s.StitchStep != 2)
        return;
    s.StitchStep = 3;
    // The next pick comes from the first pad's own die.
    const bool stackedOpen = s.StitchEndA == -1;
    s.StitchEndA = stackedOpen ? 0 : -1;
    s.StitchEndB = stackedOpen ? -1 : 0;
}

void DieToolController::AbortStitch()
{
    s_.StitchMode = -1;
    stitchRestart();
    pointer = ToolPointer::Default;
}

void DieToolController::CancelStitch()
{
    ProgramState &s = s_;
    if (host.stitchModeOff)
        host.stitchModeOff();
    s.StitchEndA = s.StitchEndB = -1;
    s.StitchMode = 0;
    s.StitchStep = 0;
    StitchPads = {-1, -1};
    pickLine = {};
    pointer = ToolPointer::Default;
}

// ---- Release -------------------------------------------------------------------------------

void DieToolController::MouseUp(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    if (!s.NavMode.isEmpty()) {
        ZoomPanFinish(sv_, x, y);
        if (is(s.EditMode, "Measure") && s.NavMode.isEmpty()) {
            v.ZoomWindowPressed = v.PanPressed = v.NavPointer = false;
            if (host.releaseNavButtons)
                host.releaseNavButtons();
            pointer = ToolPointer::Default;
        }
        return;
    }
    if (is(s.EditMode, "StepRepeat")) {
        // The dialog takes the selected pad as its source and logs the pick.
        if (host.stepRepeatPick)
            host.stepRepeatPick();
        v.FirstPointTaken = false;
        return;
    }
    if (shift == 0 && v.FirstPointTaken)
        return;
    if (!v.FirstPointTaken && !v.BlockSelect) {
        s.PickArmed.clear();
        s.NavMode.clear();
        pointer = ToolPointer::Default;
        v.MovePointer = false;
        v.Dragging = false;
        if (is(s.EditMode, "Measure")) {
            overlay = {};
            if (host.releaseNavButtons)
                host.releaseNavButtons();
            if (!MeasureText.isEmpty())
                log(MeasureText);
            return;
        }
    } else if (v.BlockSelect && !v.FirstPointTaken) {
        pointer = ToolPointer::Cross;
        v.MovePointer = false;
        v.Dragging = false;
    }
    const bool click = (button == 1 && !v.FirstPointTaken) || (button == 0 && v.FirstPointTaken);
    if (click && (shift == 1 || shift == 2)) {
        overlay = {};
        BandSelect(shift);
        return;
    }
    overlay = {};
    bool closingRedraw = true;
    if (button == 1 && !v.FirstPointTaken) {
        const QString &mode = s.EditMode;
        const int picked = s.PickedPads[0];
        const bool padPicked = picked >= 0 && picked < int(s.Pads.size());
        if (is(mode, "EditDieOutline")) {
            RoundOutlineToText();
            OutlineScales();
            log(QStringLiteral("DOE>DieOutlineEdit=") + OutlineCornersText(s));
        } else if (is(mode, "DrawDieOutline")) {
            closingRedraw = outlineCommit();
        } else if (is(mode, "Copy") && padPicked) {
            copyCommit();
        } else if (is(mode, "EditBondPads") && v.Tab == 1 && padPicked) {
            v.BlockSelect = false;
            v.Dragging = false;
            bondPadMoveCommit(picked);
        } else if (is(mode, "CreateDiePad") && v.Tab == 0 && picked == -1) {
            createCommit();
            return;
        } else if (is(mode, "EditBondPads") && v.Tab == 0 && padPicked) {
            padEditCommit();
        }
    }
    if (closingRedraw && (!s.EditMode.isEmpty() || v.BlockSelect) && shift == 0)
        redraw();
    if (!BlockPads.empty() && v.BlockSelect && BlockMoved)
        blockMoveLog();
}

void DieToolController::BandSelect(int shift)
{
    ProgramState &s = s_;
    const bool dieTab = s.DieView.Tab == 0;
    BlockPads.clear();
    const int n = int(s.Pads.size());
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        bool in;
        if (dieTab)
            in = (shift == 2 || !p.SDPad) && s.BandX1 < p.X && p.X < s.BandX2 && s.BandY1 < p.Y && p.Y < s.BandY2;
        else
            in = (shift == 2 || !p.Tier.isEmpty()) && s.BandX1 < p.WBPX && p.WBPX < s.BandX2 && s.BandY1 < p.WBPY
                && p.WBPY < s.BandY2;
        if (in) {
            if (shift == 1)
                p.Selected = kY;
            else
                p.Selected = p.Selected.isEmpty() ? kY : QString();
        }
    }
    for (int i = 0; i < n; ++i)
        if (s.Pads[size_t(i)].Selected == kY)
            BlockPads.push_back(i);
    const QString corners = QStringLiteral(" (") + XToText(s, s.BandX1) + QLatin1Char(':') + YToText(s, s.BandY1)
        + QStringLiteral(") (") + XToText(s, s.BandX2) + QLatin1Char(':') + YToText(s, s.BandY2) + QLatin1Char(')');
    if (!BlockPads.empty()) {
        if (shift == 1 && !s.CalledByCode)
            log(QStringLiteral("BS>BlockSelect=Shift") + corners);
        else if (shift == 2)
            log(QStringLiteral("BS>BlockSelect=Ctrl") + corners);
    }
    redraw();
}

bool DieToolController::SetOutline(float x1, float y1, float x2, float y2)
{
    ProgramState &s = s_;
    s.DieOutlineSX = std::min(x1, x2);
    s.DieOutlineEX = std::max(x1, x2);
    s.DieOutlineSY = std::min(y1, y2);
    s.DieOutlineEY = std::max(y1, y2);
    if (OutlineScales())
        return true;
    sv_.prompter.message(kSizeText, kSizeTitle, MsgIcon::Information);
    return false;
}

bool DieToolController::OutlineScales()
{
    ProgramState &s = s_;
    const float h = TextToNumber(s.DieHeight);
    const float w = TextToNumber(s.DieWidth);
    if (!(h > 0) || !(w > 0))
        return false;
    s.ScaleX = ScaleFor(std::fabs(s.DieOutlineSX - s.DieOutlineEX), w);
    s.ScaleY = ScaleFor(std::fabs(s.DieOutlineSY - s.DieOutlineEY), h);
    return true;
}

void DieToolController::RoundOutlineToText()
{
    ProgramState &s = s_;
    for (float *v : {&s.DieOutlineSX, &s.DieOutlineSY, &s.DieOutlineEX, &s.DieOutlineEY})
        *v = plain(*v).toFloat();
}

bool DieToolController::outlineCommit()
{
    ProgramState &s = s_;
    if (s.BandY1 - s.BandY2 == 0 || s.BandX1 - s.BandX2 == 0)
        return false;
    s.DieOutlineSX = std::min(s.BandX1, s.BandX2);
    s.DieOutlineEX = std::max(s.BandX1, s.BandX2);
    s.DieOutlineSY = std::min(s.BandY1, s.BandY2);
    s.DieOutlineEY = std::max(s.BandY1, s.BandY2);
    RoundOutlineToText();
    log(QStringLiteral("DOC>DieOutlineCreate=") + OutlineCornersText(s));
    s.EditMode = QStringLiteral("EditDieOutline");
    SetOutline(s.DieOutlineSX, s.DieOutlineSY, s.DieOutlineEX, s.DieOutlineEY);
    sv_.view.drawBackgroundLayer();
    redraw();
    return true;
}

void DieToolController::copyCommit()
{
    ProgramState &s = s_;
    const DiePad &src = s.Pads[size_t(s.PickedPads[0])];
    const float dx = s.BandX2 - s.BandX1;
    const float dy = s.BandY2 - s.BandY1;
    const float x1 = src.X1 + dx, x2 = src.X2 + dx, y1 = src.Y1 + dy, y2 = src.Y2 + dy;
    if (y1 - y2 == 0 || x1 - x2 == 0)
        return;
    const int at = CopyPad(s.PickedPads[0], XToText(s, (x1 + x2) / 2), YToText(s, (y1 + y2) / 2));
    if (at < 0)
        return;
    ScopedValue<bool> sr(s.SuppressRedraw, true);
    if (host.refreshPadPage)
        host.refreshPadPage();
    s.PickedPads = {-1, -1};
    if (host.showPadGrid)
        host.showPadGrid(at);
}

void DieToolController::createCommit()
{
    ProgramState &s = s_;
    overlay = {};
    if (s.BandY1 - s.BandY2 == 0 || s.BandX1 - s.BandX2 == 0)
        return;
    if (!scalesOrMessage())
        return;
    const float x1 = std::min(s.BandX1, s.BandX2), x2 = std::max(s.BandX1, s.BandX2);
    const float y1 = std::min(s.BandY1, s.BandY2), y2 = std::max(s.BandY1, s.BandY2);
    const int at = CreatePad(XToText(s, (x1 + x2) / 2), YToText(s, (y1 + y2) / 2),
                             FormatNumber((x2 - x1) / s.ScaleX, s.DiePrecision),
                             FormatNumber((y2 - y1) / s.ScaleY, s.DiePrecision));
    if (at < 0)
        return;
    {
        ScopedValue<bool> sr(s.SuppressRedraw, true);
        if (host.refreshPadPage)
            host.refreshPadPage();
    }
    if (host.showPadGrid)
        host.showPadGrid(at);
    redraw();
}

void DieToolController::padEditCommit()
{
    ProgramState &s = s_;
    const int n = s.PickedPads[0];
    DiePad &p = s.Pads[size_t(n)];
    if (p.X1 > p.X2)
        std::swap(p.X1, p.X2);
    if (p.Y1 > p.Y2)
        std::swap(p.Y1, p.Y2);
    centre(p);
    int at = n;
    if (scalesOrMessage()) {
        at = EditPad(n, XToText(s, p.X), YToText(s, p.Y), FormatNumber((p.X2 - p.X1) / s.ScaleX, s.DiePrecision),
                     FormatNumber((p.Y2 - p.Y1) / s.ScaleY, s.DiePrecision));
    } else {
        GetEdges(s);
        at = -1;
    }
    // The pad moved in the list: the pick follows it by its mark.
    s.PickedPads = {at, -1};
}

bool DieToolController::scalesOrMessage()
{
    if (s_.ScaleX != 0 && s_.ScaleY != 0)
        return true;
    sv_.prompter.message(kSizeText, kSizeTitle, MsgIcon::Information);
    return false;
}

namespace {

int indexOfName(const ProgramState &s, const QString &name)
{
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (s.Pads[size_t(i)].PadName == name)
            return i;
    return -1;
}

// The box of a pad around its centre from a size in user units.
void sizePad(const ProgramState &s, DiePad &p, float w, float h)
{
    p.X1 = p.X - w / 2 * s.ScaleX;
    p.X2 = p.X + w / 2 * s.ScaleX;
    p.Y1 = p.Y - h / 2 * s.ScaleY;
    p.Y2 = p.Y + h / 2 * s.ScaleY;
}

} // namespace

int DieToolController::CreatePad(const QString &x, const QString &y, const QString &width, const QString &height)
{
    ProgramState &s = s_;
    if (!scalesOrMessage())
        return -1;
    DiePad p;
    p.X = TextToX(s, x);
    p.Y = TextToY(s, y);
    sizePad(s, p, TextToNumber(width), TextToNumber(height));
    p.PadName = NewPadName(s);
    log(QStringLiteral("DPCR>DiePadCreate=(") + XToText(s, p.X) + QLatin1Char(':') + YToText(s, p.Y)
        + QStringLiteral(") (") + FormatNumber(std::fabs(p.X2 - p.X1) / s.ScaleX, s.DiePrecision) + QLatin1Char(':')
        + FormatNumber(std::fabs(p.Y2 - p.Y1) / s.ScaleY, s.DiePrecision) + QLatin1Char(')'));
    const QString name = p.PadName;
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    p.Selected = kY;
    s.Pads.push_back(std::move(p));
    GetEdges(s);
    return indexOfName(s, name);
}

int DieToolController::CopyPad(int source, const QString &x, const QString &y)
{
    ProgramState &s = s_;
    if (source < 0 || source >= int(s.Pads.size()))
        return -1;
    const float cx = TextToX(s, x), cy = TextToY(s, y);
    return CopyPadAt(source, cx, cy,
                     QStringLiteral("DPCO>DiePadCopy=") + CommandArg(s.Pads[size_t(source)].PadName) + QStringLiteral(" (")
                         + XToText(s, cx) + QLatin1Char(':') + YToText(s, cy) + QLatin1Char(')'));
}

namespace {

// What makes a pad one of the stacked die: its flag, its place on that die and pick and place.
void dropStackedDie(DiePad &p)
{
    p.SDPad = false;
    p.SDPOffsetX = p.SDPOffsetY = 0;
    p.SDPUseOffset = false;
    p.SDPSiteX = p.SDPSiteY = 0;
    p.SDCornerX1 = p.SDCornerY1 = p.SDCornerX2 = p.SDCornerY2 = 0;
    p.SDCornerX3 = p.SDCornerY3 = p.SDCornerX4 = p.SDCornerY4 = 0;
    p.SDX = p.SDY = 0;
    p.SDBoxX1 = p.SDBoxX2 = p.SDBoxY1 = p.SDBoxY2 = 0;
    p.SDEdge.clear();
    p.SDSiteEdge.clear();
    p.PlaceBefore = false;
    p.Placed.clear();
}

} // namespace

int DieToolController::CopyPadAt(int source, float x, float y, const QString &line)
{
    ProgramState &s = s_;
    if (source < 0 || source >= int(s.Pads.size()))
        return -1;
    // Built aside and appended only when whole: a refused copy leaves nothing behind. The copy
    // is the whole pad (net, package pin, type, shape, tier, bond pad) at its new place, and a
    // pad of its own: no segment of the source's split pad, no pad of a stacked die.
    const DiePad &src = s.Pads[size_t(source)];
    const float w = std::fabs(src.X1 - src.X2) / 2, h = std::fabs(src.Y1 - src.Y2) / 2;
    DiePad copy = src;
    if (copy.SDPad)
        dropStackedDie(copy);
    copy.SplitSuffix.clear();
    copy.SplitPos.clear();
    copy.MergeSBP = false;
    copy.TreeNode = 0;
    copy.X = x;
    copy.Y = y;
    copy.X1 = x - w;
    copy.X2 = x + w;
    copy.Y1 = y - h;
    copy.Y2 = y + h;
    copy.PadName = NewPadName(s);
    log(line);
    const int at = appendCopy(std::move(copy));
    // The bond site offsets are the pad's; the wire's die end is the copy's, on its own side.
    if (at >= 0 && s.Pads[size_t(at)].CBPUseOffset)
        PlaceDieBondSite(s, s.Pads[size_t(at)]);
    return at;
}

int DieToolController::appendCopy(DiePad &&copy)
{
    ProgramState &s = s_;
    const QString name = copy.PadName;
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    copy.Selected = kY;
    s.Pads.push_back(std::move(copy));
    GetEdges(s);
    return indexOfName(s, name);
}

int DieToolController::EditPad(int n, const QString &x, const QString &y, const QString &width,
                               const QString &height, bool logLine)
{
    ProgramState &s = s_;
    if (n < 0 || n >= int(s.Pads.size()) || !scalesOrMessage())
        return -1;
    DiePad &p = s.Pads[size_t(n)];
    if (logLine)
        log(QStringLiteral("DPE>DiePadEdit=") + CommandArg(p.PadName) + QStringLiteral(" (") + x + QLatin1Char(':') + y
            + QStringLiteral(") (") + width + QLatin1Char(':') + height + QLatin1Char(')'));
    p.X = TextToX(s, x);
    p.Y = TextToY(s, y);
    sizePad(s, p, TextToNumber(width), TextToNumber(height));
    // Found again by its mark after GetEdges; the mark is the edit tool's own.
    const QString mark = p.Selected;
    p.Selected = QStringLiteral("\x01");
    GetEdges(s);
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (s.Pads[size_t(i)].Selected == QLatin1String("\x01")) {
            s.Pads[size_t(i)].Selected = mark;
            return i;
        }
    return -1;
}

void DieToolController::takeMoveStart()
{
    moveStart_.clear();
    for (int i = 0; i < int(s_.Pads.size()); ++i)
        if (!s_.Pads[size_t(i)].Selected.isEmpty())
            moveStart_.emplace_back(i, s_.Pads[size_t(i)]);
}

void DieToolController::restoreMoveStart()
{
    for (const auto &[i, pad] : moveStart_)
        if (i < int(s_.Pads.size()))
            s_.Pads[size_t(i)] = pad;
    moveStart_.clear();
}

void DieToolController::bondPadMoveCommit(int n)
{
    ProgramState &s = s_;
    // The drag went through the block move: it is logged here, as the one pad's move.
    BlockMoved = false;
    const QString x = XToText(s, s.Pads[size_t(n)].WBPX), y = YToText(s, s.Pads[size_t(n)].WBPY);
    const bool placed = !x.isEmpty() && !y.isEmpty() && host.moveBondPadTo;
    // The pads go back to where the drag took them from, and the dragged one to where its
    // logged line puts it, as a replay of that line does: the place as logged, the box with
    // it, snapped or turned along its wire.
    if (placed)
        restoreMoveStart();
    moveStart_.clear();
    log(QStringLiteral("WBPM>WireBondPadMove=") + CommandArg(s.Pads[size_t(n)].PadName) + QStringLiteral(" (") + x
        + QLatin1Char(':') + y + QLatin1Char(')'));
    if (!placed)
        return;
    host.moveBondPadTo(n, TextToX(s, x), TextToY(s, y));
    if (host.cleanMerge)
        host.cleanMerge();
    if (host.propertiesVisible && host.propertiesVisible() && host.showPadValues)
        host.showPadValues(n);
}

void DieToolController::blockMoveLog()
{
    ProgramState &s = s_;
    BlockMoved = false;
    QStringList names;
    for (int i : BlockPads)
        if (i >= 0 && i < int(s.Pads.size()))
            names << s.Pads[size_t(i)].PadName;
    const bool dieTab = s.DieView.Tab == 0;
    // The whole drag: from where the move began (band end) to the last point (band start).
    QString dx, dy;
    if (s.ScaleX != 0 && s.ScaleY != 0) {
        dx = FormatNumber((s.BandX1 - s.BandX2) / s.ScaleX, s.DiePrecision);
        dy = FormatNumber((s.BandY2 - s.BandY1) / s.ScaleY, s.DiePrecision);
    }
    // The pads end where the logged line puts them, so a replay gives the same design.
    restoreMoveStart();
    if (dx.isEmpty()) {
        sv_.prompter.message(kSizeText, kSizeTitle, MsgIcon::Information);
        redraw();
        return;
    }
    const float mx = PictureDistance(dx, s.ScaleX);
    const float my = -PictureDistance(dy, s.ScaleY);
    if (dieTab)
        MoveSelectedDiePads(mx, my);
    else
        MoveSelectedBondPads(mx, my);
    const QString code = dieTab ? QStringLiteral("BDPM>BlockDiePadMove=(") : QStringLiteral("BWBPM>BlockWBPMove=(");
    log(code + dx + QLatin1Char(':') + dy + QStringLiteral(") ") + CommandArgList(names));
    // The next drag of the same block starts from here.
    takeMoveStart();
    s.BandX2 = s.BandX1;
    s.BandY2 = s.BandY1;
    redraw();
}

void DieToolController::MoveSelectedDiePads(float dx, float dy)
{
    for (int i = 0; i < int(s_.Pads.size()); ++i) {
        DiePad &p = s_.Pads[size_t(i)];
        if (p.Selected.isEmpty())
            continue;
        p.X1 += dx;
        p.X2 += dx;
        p.Y1 += dy;
        p.Y2 += dy;
        centre(p);
        if (s_.DynamicSnap && host.snapToTier)
            host.snapToTier(i);
        if (host.showPadValues)
            host.showPadValues(i);
    }
}

void DieToolController::MoveSelectedBondPads(float dx, float dy)
{
    const bool props = host.propertiesVisible && host.propertiesVisible();
    for (int i = 0; i < int(s_.Pads.size()); ++i) {
        DiePad &p = s_.Pads[size_t(i)];
        if (p.Selected.isEmpty())
            continue;
        p.WBPX1 += dx;
        p.WBPX2 += dx;
        p.WBPY1 += dy;
        p.WBPY2 += dy;
        wbpCentre(p);
        if (host.settleBondPad)
            host.settleBondPad(i);
        if (props && host.showPadValues)
            host.showPadValues(i);
    }
    if (host.cleanMerge)
        host.cleanMerge();
}

bool DieToolController::RenumberManualPad(int pad)
{
    s_.PickedPads[0] = pad;
    return renumberManualPick();
}

bool DieToolController::renumberManualPick()
{
    ProgramState &s = s_;
    const int p = s.PickedPads[0];
    auto &flags = s.DieView.RenumberedFlags;
    if (p < 0 || p >= int(s.Pads.size()))
        return false;
    if (flags.size() < s.Pads.size())
        flags.resize(s.Pads.size(), 0);
    if (flags[size_t(p)] != 0 || !host.renumManLabel)
        return false;
    QString &total = host.renumManLabel(0);
    QString &next = host.renumManLabel(1);
    const QString oldName = s.Pads[size_t(p)].PadName;
    s.Pads[size_t(p)].Selected = kY;
    s.Pads[size_t(p)].PadName = next;
    RenameStitches(s, {{oldName, next, s.Pads[size_t(p)].SDPad}});
    log(QStringLiteral("RenumberManualPin=") + QString::number(p) + QLatin1Char(':') + next);
    flags[size_t(p)] = -1;
    const float given = TextToNumber(next);
    if (given == TextToNumber(total)) {
        s.EditMode.clear();
        for (DiePad &q : s.Pads)
            q.Selected.clear();
        redraw();
        if (host.closeRenumMan)
            host.closeRenumMan();
        return true;
    }
    next = QString::number(double(given) + 1);
    redraw();
    return true;
}

// ---- Commands ------------------------------------------------------------------------------

void DieToolController::Cancel()
{
    BlockPads.clear();
    BlockMoved = false;
    overlay = {};
    pickLine = {};
    PickPlacePads = StitchPads = {-1, -1};
    pointer = ToolPointer::Default;
    DieViewState &v = s_.DieView;
    v.FirstPointTaken = v.BlockSelect = v.Dragging = v.MovePointer = false;
    v.RenumberedFlags.assign(s_.Pads.size() + 1, 0);
}

QStringList DieToolController::RemovePads(const std::function<bool(const DiePad &)> &gone)
{
    ProgramState &s = s_;
    QStringList names;
    std::vector<DiePad> kept;
    kept.reserve(s.Pads.size());
    for (DiePad &p : s.Pads) {
        if (gone(p))
            names << p.PadName;
        else
            kept.push_back(std::move(p));
    }
    s.Pads = std::move(kept);
    s.PickedPads = {-1, -1};
    // The block's indexes would name other pads now.
    BlockPads.clear();
    BlockMoved = false;
    moveStart_.clear();
    s.DieView.BlockSelect = false;
    DropStitchesOf(s, names);
    return names;
}

void DieToolController::TakeSelectionAsBlock()
{
    BlockPads.clear();
    for (int i = 0; i < int(s_.Pads.size()); ++i)
        if (s_.Pads[size_t(i)].Selected == kY)
            BlockPads.push_back(i);
    BlockMoved = false;
    moveStart_.clear();
    s_.DieView.BlockSelect = true;
}

void DieToolController::DeleteSelectedPads()
{
    const QStringList names = RemovePads([](const DiePad &p) { return !p.Selected.isEmpty(); });
    if (names.size() >= 2)
        log(QStringLiteral("BDPD>BlockDiePadDelete=") + CommandArgList(names));
    else
        log(QStringLiteral("DPD>DiePadDelete=") + CommandArg(names.value(0)));
    redraw();
}

void DieToolController::AutoRenumber()
{
    ProgramState &s = s_;
    int p = s.PickedPads[0];
    const int n = int(s.Pads.size());
    if (p < 0 || p >= n)
        return;
    // The count goes round the die: the pads in side order first, whichever way pin 1 was
    // picked (the click after the dialog, or the logged line that replays it). Pin 1 is found
    // again by a mark of its own.
    {
        const QString mark = s.Pads[size_t(p)].Selected;
        s.Pads[size_t(p)].Selected = QStringLiteral("\x01");
        GetEdges(s);
        for (int i = 0; i < n; ++i)
            if (s.Pads[size_t(i)].Selected == QLatin1String("\x01")) {
                s.Pads[size_t(i)].Selected = mark;
                p = i;
            }
    }
    log(QStringLiteral("RASP1>RenumberAutoPin1=") + CommandArg(s.Pads[size_t(p)].PadName));
    std::vector<DiePad> &work = s.PadWork;
    work.clear();
    work.reserve(size_t(n));
    for (int k = p; k < n; ++k)
        work.push_back(s.Pads[size_t(k)]);
    for (int k = 0; k < p; ++k)
        work.push_back(s.Pads[size_t(k)]);
    std::vector<PadRename> renamed;
    renamed.reserve(size_t(n));
    if (s.RenumberDirection == QLatin1String("N")) {
        s.Pads[0] = work[0];
        for (int k = 1; k < n; ++k)
            s.Pads[size_t(k)] = work[size_t(n - k)];
        for (int k = 0; k < n; ++k) {
            DiePad &q = s.Pads[size_t(k)];
            const QString name = QString::number(k + 1);
            renamed.push_back({q.PadName, name, q.SDPad});
            q.PadName = name;
            q.Selected.clear();
        }
    } else {
        s.Pads = work;
        const bool pkgPin = host.renumPkgPin ? host.renumPkgPin() : true;
        qint64 counter = 0;
        for (DiePad &q : s.Pads) {
            q.Selected.clear();
            if (q.SDPad)
                continue;
            if (q.SplitSuffix.isEmpty() || q.SplitSuffix.toUpper() == QLatin1String("A"))
                ++counter;
            const QString name = QString::number(counter) + q.SplitSuffix;
            renamed.push_back({q.PadName, name, q.SDPad});
            q.PadName = name;
            if (pkgPin)
                q.PckagePin = name;
        }
    }
    RenameStitches(s, renamed);
    s.PickedPads = {-1, -1};
    if (host.commonCancel)
        host.commonCancel();
    else
        Cancel();
}

} // namespace tess
