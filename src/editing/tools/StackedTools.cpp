#include "editing/tools/StackedTools.h"

#include "core/CommandLog.h"
#include "core/NameIndex.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

#include <QHash>
#include <QPointF>
#include <QSet>

#include <algorithm>

namespace tess {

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

QSet<QString> StitchedPadNames(const ProgramState &s, bool stackedEnd)
{
    QStringList dieNames;
    for (const DiePad &p : s.Pads)
        if (p.SDPad == stackedEnd)
            dieNames << p.PadName;
    const auto nameAt = [&](qsizetype k) -> const QString & { return dieNames[k]; };
    QSet<QString> names;
    for (const NamePair &st : s.Stitches)
        if (const qsizetype i = FindNameMeant(dieNames.size(), nameAt, stackedEnd ? st.Name1 : st.Name2); i >= 0)
            names.insert(dieNames[i]);
    return names;
}

int DeleteStitchesOf(ProgramState &s, const QString &stackedPad)
{
    // The stitches whose stacked-die end means the pad that name means (its own spelling first,
    // else regardless of case), so that a1's stitches leave A1's standing while a stitch
    // written s1 still goes with pad S1. Of a name no stacked-die pad has, the stitches of that
    // very spelling, else those equal to it regardless of case.
    QStringList dieNames;
    for (const DiePad &p : s.Pads)
        if (p.SDPad)
            dieNames << p.PadName;
    const auto nameAt = [&](qsizetype k) -> const QString & { return dieNames[k]; };
    const auto padOf = [&](const QString &name) { return FindNameMeant(dieNames.size(), nameAt, name); };
    const qsizetype pad = padOf(stackedPad);
    const bool exact = std::any_of(s.Stitches.begin(), s.Stitches.end(),
                                   [&](const NamePair &st) { return st.Name1 == stackedPad; });
    return int(std::erase_if(s.Stitches, [&](const NamePair &st) {
        if (pad >= 0)
            return padOf(st.Name1) == pad;
        return exact ? st.Name1 == stackedPad : st.Name1.compare(stackedPad, Qt::CaseInsensitive) == 0;
    }));
}

namespace dietools {

namespace {

// Where a stitch or a rubber line meets a pad: the stacked-die pad's turned centre, the base-die
// pad's centre.
QPointF stitchCentre(const DiePad &p) { return p.SDPad ? QPointF(p.SDX, p.SDY) : QPointF(p.X, p.Y); }

// The rubber line from the picked pad to the mouse.
void lineFrom(ToolSteps &t, int pad, float px, float py)
{
    if (pad < 0 || pad >= int(t.s.Pads.size()))
        return;
    const QPointF c = stitchCentre(t.s.Pads[size_t(pad)]);
    t.c.pickLine = {ToolOverlay::Kind::Line, float(c.x()), float(c.y()), px, py, 0xFFFFFF};
}

const QString kFirstDiePad = QStringLiteral("Select First Die Pad");

} // namespace

// ---- Pick and place ------------------------------------------------------------------------

void PickPlaceTool::hover(float px, float py)
{
    ProgramState &s = t_.s;
    DieToolController &c = t_.c;
    const int n = int(s.Pads.size());
    // Bond pads are picked by their substrate boxes: the source among the stacked-die pads,
    // then the destination among all; the first pad hit decides.
    const int step = s.PickPlaceStep;
    if (step == 2)
        lineFrom(t_, c.PickPlacePads[0], px, py);
    int hit = -1;
    if (step == 1 || step == 2)
        for (int i = 0; i < n && hit < 0; ++i) {
            const DiePad &p = s.Pads[size_t(i)];
            if ((step == 2 || p.SDPad) && inBox(px, py, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2))
                hit = i;
        }
    if (hit < 0)
        c.pointer = ToolPointer::Default;
    else if (step == 1 || hit != c.PickPlacePads[0]) {
        c.PickPlacePads[step == 1 ? 0 : 1] = hit;
        c.pointer = ToolPointer::SizeAll;
    }
}

void PickPlaceTool::press(float px, float py)
{
    ProgramState &s = t_.s;
    DieToolController &c = t_.c;
    const DieToolHost &host = t_.host;
    const int n = int(s.Pads.size());
    const auto tick = [&](int list, int pad) {
        return pad >= 0 && pad < n && host.tickPin && host.tickPin(list, s.Pads[size_t(pad)].PadName);
    };
    if (s.PickPlaceStep == 2) {
        if (!tick(1, c.PickPlacePads[1]))
            return;
        if (host.pickPlacePrompt)
            host.pickPlacePrompt(QStringLiteral("Select Source Bond Pad"));
        s.PickPlaceStep = 1;
        c.pickLine = {};
        // The pads change places: the indexes under the mouse are found again by the next move.
        c.PickPlacePads = {-1, -1};
        if (host.placePicked)
            host.placePicked();
    } else if (s.PickPlaceStep == 1) {
        if (!tick(0, c.PickPlacePads[0]))
            return;
        if (host.pickPlacePrompt)
            host.pickPlacePrompt(QStringLiteral("Select Destination Bond Pad"));
        s.PickPlaceStep = 2;
        c.pickLine = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
    }
}

// ---- Stitches ------------------------------------------------------------------------------

void StitchTool::hover(float px, float py)
{
    ProgramState &s = t_.s;
    DieToolController &c = t_.c;
    const int n = int(s.Pads.size());
    // Each die offers its pads by its own boxes, and only while its end is open; a later
    // pick passes over the first pad.
    const int step = s.StitchStep;
    if (step > 1)
        lineFrom(t_, c.StitchPads[0], px, py);
    int hit = -1;
    if (step > 0)
        for (int i = 0; i < n && hit < 0; ++i) {
            const DiePad &p = s.Pads[size_t(i)];
            const bool in = (s.StitchEndB && !p.SDPad && inBox(px, py, p.X1, p.Y1, p.X2, p.Y2))
                || (s.StitchEndA && p.SDPad && inBox(px, py, p.SDBoxX1, p.SDBoxY1, p.SDBoxX2, p.SDBoxY2));
            if (in && (step == 1 || i != c.StitchPads[0]))
                hit = i;
        }
    if (hit >= 0)
        c.StitchPads[step == 1 ? 0 : 1] = hit;
    c.pointer = hit >= 0 ? ToolPointer::SizeAll : ToolPointer::Default;
}

void StitchTool::restart()
{
    ProgramState &s = t_.s;
    if (t_.host.stitchPrompt)
        t_.host.stitchPrompt(kFirstDiePad);
    s.StitchStep = 1;
    s.StitchEndA = s.StitchEndB = -1;
    t_.c.pickLine = {};
}

void StitchTool::press(float px, float py)
{
    ProgramState &s = t_.s;
    DieToolController &c = t_.c;
    const DieToolHost &host = t_.host;
    const int n = int(s.Pads.size());
    const int a = c.StitchPads[0], b = c.StitchPads[1];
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
            t_.redraw();
            restart();
            if (host.loadPins)
                host.loadPins();
            t_.log(QStringLiteral("SDMS>StackDieMoveStich=") + CommandArg(from) + QLatin1Char(':') + CommandArg(to));
            return;
        }
    } else if (s.StitchStep == 2) {
        if (!aValid || !bValid || !(tick(0, b) || tick(1, b)))
            return;
        const DiePad &first = s.Pads[size_t(a)], &second = s.Pads[size_t(b)];
        NamePair st = first.SDPad ? NamePair{first.PadName, second.PadName, false}
                                  : NamePair{second.PadName, first.PadName, false};
        restart();
        s.Stitches.push_back(st);
        t_.log(QStringLiteral("SDSTCH>StackDeviceStitch=") + CommandArg(st.Name1) + QLatin1Char(':')
               + CommandArg(st.Name2));
        t_.redraw();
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
        c.pickLine = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
        // The second pad must come from the other die.
        s.StitchEndA = stacked ? 0 : -1;
        s.StitchEndB = stacked ? -1 : 0;
    }
}

void StitchTool::deleteStitch()
{
    ProgramState &s = t_.s;
    const int a = t_.c.StitchPads[0];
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
    t_.log(QStringLiteral("SDDS>StackDeviceDeleteStitch=") + CommandArg(stacked));
    DeleteStitchesOf(s, stacked);
    s.StitchStep = 1;
    if (t_.host.loadPins)
        t_.host.loadPins();
    t_.redraw();
    restart();
}

void StitchTool::moveEnd()
{
    ProgramState &s = t_.s;
    if (s.StitchStep != 2)
        return;
    s.StitchStep = 3;
    // The next pick comes from the first pad's own die.
    const bool stackedOpen = s.StitchEndA == -1;
    s.StitchEndA = stackedOpen ? 0 : -1;
    s.StitchEndB = stackedOpen ? -1 : 0;
}

void StitchTool::abort()
{
    t_.s.StitchMode = -1;
    restart();
    t_.c.pointer = ToolPointer::Default;
}

void StitchTool::cancel()
{
    ProgramState &s = t_.s;
    if (t_.host.stitchModeOff)
        t_.host.stitchModeOff();
    s.StitchEndA = s.StitchEndB = -1;
    s.StitchMode = 0;
    s.StitchStep = 0;
    t_.c.StitchPads = {-1, -1};
    t_.c.pickLine = {};
    t_.c.pointer = ToolPointer::Default;
}

// ---- Properties ----------------------------------------------------------------------------

void stackedPropertiesHover(ToolSteps &t, float px, float py)
{
    ProgramState &s = t.s;
    const int n = int(s.Pads.size());
    int shown = -1;
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        p.Selected.clear();
        if (p.SDPad && inBox(px, py, p.SDBoxX1, p.SDBoxY1, p.SDBoxX2, p.SDBoxY2))
            shown = i;
    }
    if (shown >= 0) {
        ScopedValue<bool> dragging(s.DieView.Dragging, true);
        if (t.host.showPadGrid)
            t.host.showPadGrid(shown);
        if (t.host.showStackedPin)
            t.host.showStackedPin(s.Pads[size_t(shown)].PadName);
    }
}

} // namespace dietools
} // namespace tess
