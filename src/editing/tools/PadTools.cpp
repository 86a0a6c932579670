#include "editing/tools/PadTools.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "editing/tools/BlockTool.h"
#include "editing/tools/ToolSteps.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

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

namespace dietools {

namespace {

// The box of a pad around its centre from a size in user units.
void sizePad(const ProgramState &s, DiePad &p, float w, float h)
{
    p.X1 = p.X - w / 2 * s.ScaleX;
    p.X2 = p.X + w / 2 * s.ScaleX;
    p.Y1 = p.Y - h / 2 * s.ScaleY;
    p.Y2 = p.Y + h / 2 * s.ScaleY;
}

// A pad's place and size as its DPCR line writes them.
struct PadTexts {
    QString x, y, width, height;
    bool operator==(const PadTexts &) const = default;
};

void buildPad(const ProgramState &s, DiePad &p, const PadTexts &t)
{
    p.X = TextToX(s, t.x);
    p.Y = TextToY(s, t.y);
    sizePad(s, p, TextToNumber(t.width), TextToNumber(t.height));
}

PadTexts textsOf(const ProgramState &s, const DiePad &p)
{
    return {XToText(s, p.X), YToText(s, p.Y), FormatNumber(std::fabs(p.X2 - p.X1) / s.ScaleX, s.DiePrecision),
            FormatNumber(std::fabs(p.Y2 - p.Y1) / s.ScaleY, s.DiePrecision)};
}

// The press of both pad tools: a pick of the pad to edit, the band of a new pad, or the start of
// a bond pad's drag.
void padPress(ToolSteps &t, BlockTool &block, const ToolEvent &e)
{
    ProgramState &s = t.s;
    DieViewState &v = s.DieView;
    const float px = e.px, py = e.py;
    if (v.Tab == 0) {
        if (s.PickedPads[0] != -1 || s.PickedPads[1] != -1) {
            s.BandX1 = px;
            s.BandY1 = py;
        } else if (!v.FirstPointTaken && s.ClickDrag) {
            // The second click of a two-click creation: the release commits.
        } else {
            s.BandX1 = s.BandX2 = px;
            s.BandY1 = s.BandY2 = py;
            t.c.overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0x0000FF};
        }
    } else if (v.MovePointer) {
        s.BandX1 = px;
        s.BandY1 = py;
        v.BlockSelect = true;
        // The bond pad drag: its commit puts the pad where its logged line does, from here.
        block.takeMoveStart();
    } else {
        v.FirstPointTaken = false;
    }
}

} // namespace

int PadEdits::create(const QString &x, const QString &y, const QString &width, const QString &height)
{
    ProgramState &s = t_.s;
    if (!t_.scalesOrMessage())
        return -1;
    // The line rounds the place and size (to the precision, and to the seven digits a float
    // holds), so the pad is built from the texts it logs, taken again until they read back to
    // themselves: replaying the line then builds the same pad.
    PadTexts texts{x, y, width, height};
    DiePad p;
    buildPad(s, p, texts);
    for (int round = 0; round < 4; ++round) {
        const PadTexts logged = textsOf(s, p);
        if (logged == texts)
            break;
        texts = logged;
        buildPad(s, p, texts);
    }
    // A size that rounds to nothing makes a line that would be refused: nothing is made.
    if (!(TextToNumber(texts.width) > 0) || !(TextToNumber(texts.height) > 0))
        return -1;
    p.PadName = NewPadName(s);
    t_.log(QStringLiteral("DPCR>DiePadCreate=(") + texts.x + QLatin1Char(':') + texts.y + QStringLiteral(") (")
           + texts.width + QLatin1Char(':') + texts.height + QLatin1Char(')'));
    const QString name = p.PadName;
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    p.Selected = kY;
    s.Pads.push_back(std::move(p));
    GetEdges(s);
    return indexOfName(s, name);
}

int PadEdits::edit(int n, const QString &x, const QString &y, const QString &width, const QString &height,
                   bool logLine)
{
    ProgramState &s = t_.s;
    if (n < 0 || n >= int(s.Pads.size()) || !t_.scalesOrMessage())
        return -1;
    DiePad &p = s.Pads[size_t(n)];
    if (logLine)
        t_.log(QStringLiteral("DPE>DiePadEdit=") + CommandArg(p.PadName) + QStringLiteral(" (") + x + QLatin1Char(':')
               + y + QStringLiteral(") (") + width + QLatin1Char(':') + height + QLatin1Char(')'));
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

// ---- Creation ------------------------------------------------------------------------------

void CreatePadTool::press(const ToolEvent &e) { padPress(t_, block_, e); }

void CreatePadTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    if (e.dragStep && s.DieView.Tab == 0 && s.PickedPads[0] == -1) {
        s.BandX2 = e.px;
        s.BandY2 = e.py;
        t_.c.overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, e.px, e.py, 0x0000FF};
    }
}

ReleaseEnd CreatePadTool::commit(const ToolEvent &)
{
    ProgramState &s = t_.s;
    if (s.DieView.Tab != 0 || s.PickedPads[0] != -1)
        return ReleaseEnd::Redraw;
    t_.c.overlay = {};
    if (s.BandY1 - s.BandY2 == 0 || s.BandX1 - s.BandX2 == 0)
        return ReleaseEnd::Done;
    if (!t_.scalesOrMessage())
        return ReleaseEnd::Done;
    const float x1 = std::min(s.BandX1, s.BandX2), x2 = std::max(s.BandX1, s.BandX2);
    const float y1 = std::min(s.BandY1, s.BandY2), y2 = std::max(s.BandY1, s.BandY2);
    const int at = edits_.create(XToText(s, (x1 + x2) / 2), YToText(s, (y1 + y2) / 2),
                                 FormatNumber((x2 - x1) / s.ScaleX, s.DiePrecision),
                                 FormatNumber((y2 - y1) / s.ScaleY, s.DiePrecision));
    if (at < 0)
        return ReleaseEnd::Done;
    t_.showNewPad(at);
    t_.redraw();
    return ReleaseEnd::Done;
}

// ---- Editing -------------------------------------------------------------------------------

void PadEditTool::press(const ToolEvent &e) { padPress(t_, block_, e); }

void PadEditTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const float px = e.px, py = e.py;
    const QString &h = s.DieHandle;
    bool skipToCreate = false;
    if (e.dragStep) {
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
            if (s.DynamicSnap && t_.host.snapToTier)
                t_.host.snapToTier(n);
            t_.redraw();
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
            t_.redraw();
            return;
        }
    }
    // Handle hover.
    if (!skipToCreate && e.button == 0 && !s.DieView.FirstPointTaken)
        t_.handleHover(px, py);
    t_.hoverPickStep(e);
}

ReleaseEnd PadEditTool::commit(const ToolEvent &)
{
    ProgramState &s = t_.s;
    DieViewState &v = s.DieView;
    const int picked = s.PickedPads[0];
    const bool padPicked = picked >= 0 && picked < int(s.Pads.size());
    if (v.Tab == 1 && padPicked) {
        v.BlockSelect = false;
        v.Dragging = false;
        bondPadMoveCommit(picked);
    } else if (v.Tab == 0 && padPicked) {
        padEditCommit();
    }
    return ReleaseEnd::Redraw;
}

void PadEditTool::bondPadMoveCommit(int n)
{
    ProgramState &s = t_.s;
    const DieToolHost &host = t_.host;
    // The drag went through the block move: it is logged here, as the one pad's move.
    t_.c.BlockMoved = false;
    const QString x = XToText(s, s.Pads[size_t(n)].WBPX), y = YToText(s, s.Pads[size_t(n)].WBPY);
    const bool placed = !x.isEmpty() && !y.isEmpty() && host.moveBondPadTo;
    // The pads go back to where the drag took them from, and the dragged one to where its
    // logged line puts it, as a replay of that line does: the place as logged, the box with
    // it, snapped or turned along its wire.
    if (placed)
        block_.restoreMoveStart();
    block_.dropMoveStart();
    t_.log(QStringLiteral("WBPM>WireBondPadMove=") + CommandArg(s.Pads[size_t(n)].PadName) + QStringLiteral(" (") + x
           + QLatin1Char(':') + y + QLatin1Char(')'));
    if (!placed)
        return;
    host.moveBondPadTo(n, TextToX(s, x), TextToY(s, y));
    if (host.cleanMerge)
        host.cleanMerge();
    if (host.propertiesVisible && host.propertiesVisible() && host.showPadValues)
        host.showPadValues(n);
}

void PadEditTool::padEditCommit()
{
    ProgramState &s = t_.s;
    const int n = s.PickedPads[0];
    DiePad &p = s.Pads[size_t(n)];
    if (p.X1 > p.X2)
        std::swap(p.X1, p.X2);
    if (p.Y1 > p.Y2)
        std::swap(p.Y1, p.Y2);
    centre(p);
    int at = n;
    if (t_.scalesOrMessage()) {
        at = edits_.edit(n, XToText(s, p.X), YToText(s, p.Y), FormatNumber((p.X2 - p.X1) / s.ScaleX, s.DiePrecision),
                         FormatNumber((p.Y2 - p.Y1) / s.ScaleY, s.DiePrecision), true);
    } else {
        GetEdges(s);
        at = -1;
    }
    // The pad moved in the list: the pick follows it by its mark.
    s.PickedPads = {at, -1};
}

} // namespace dietools
} // namespace tess
