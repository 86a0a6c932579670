/*
 * Gives pads new numbers from mouse clicks and carries the new names over to the stitches. Moving
 * the mouse goes through hoverPickStep, which leaves the pad under the pointer in PickedPads[0],
 * and the press then works on that index. The automatic tool reorders and renames the whole pad
 * list in one press. The manual tool renames one pad per press and keeps its progress in
 * RenumberedFlags and the host's two labels.
 */
#include "editing/tools/RenumberTools.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "editing/tools/ToolSteps.h"

#include <vector>

namespace tess::dietools {

// ---- Automatic -----------------------------------------------------------------------------

void AutoRenumberTool::press(const ToolEvent &)
{
    renumber();
    t_.s.EditMode.clear();
}

void AutoRenumberTool::move(const ToolEvent &e) { t_.hoverPickStep(e); }

void AutoRenumberTool::renumber()
{
    ProgramState &s = t_.s;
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
                // The pad's own mark goes back, so the search leaves no trace in the selection.
                s.Pads[size_t(i)].Selected = mark;
                p = i;
            }
    }
    // Logged before any renaming, so the line holds the name pin 1 has before the count.
    t_.log(QStringLiteral("RASP1>RenumberAutoPin1=") + CommandArg(s.Pads[size_t(p)].PadName));
    std::vector<DiePad> &work = s.PadWork;
    work.clear();
    work.reserve(size_t(n));
    // Rotates the list to start at pin 1: with four pads and p = 1, work holds pads 1, 2, 3, 0.
    for (int k = p; k < n; ++k)
        work.push_back(s.Pads[size_t(k)]);
    for (int k = 0; k < p; ++k)
        work.push_back(s.Pads[size_t(k)]);
    std::vector<PadRename> renamed;
    renamed.reserve(size_t(n));
    // The dialog's choice, not the program's copy of it: a project read (a save-as reads the
    // project back) empties the copy while the dialog keeps showing "CW".
    if (t_.host.renumClockwise) {
        if (t_.host.renumClockwise())
            s.RenumberDirection = QStringLiteral("N");
        else
            s.RenumberDirection.clear();
    }
    if (s.RenumberDirection == QLatin1String("N")) {
        s.Pads[0] = work[0];
        // Pin 1 stays first and the rest run backwards: work 1, 2, 3, 0 becomes 1, 0, 3, 2.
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
        const bool pkgPin = t_.host.renumPkgPin ? t_.host.renumPkgPin() : true;
        qint64 counter = 0;
        for (DiePad &q : s.Pads) {
            q.Selected.clear();
            if (q.SDPad)
                continue;
            // Parts of a split pad share a number, which rises only at part A or at an unsplit
            // pad: suffixes none, A, B, none give 1, 2A, 2B, 3.
            if (q.SplitSuffix.isEmpty() || q.SplitSuffix.toUpper() == QLatin1String("A"))
                ++counter;
            const QString name = QString::number(counter) + q.SplitSuffix;
            renamed.push_back({q.PadName, name, q.SDPad});
            q.PadName = name;
            if (pkgPin)
                q.PckagePin = name;
        }
    }
    // One call with all the pairs, since new names may equal other pads' old ones; renaming pad by
    // pad could change a stitch twice.
    RenameStitches(s, renamed);
    // The list was reordered, so the old indexes may now mean other pads.
    s.PickedPads = {-1, -1};
    if (t_.host.commonCancel)
        t_.host.commonCancel();
    else
        t_.c.Cancel();
}

// ---- Manual --------------------------------------------------------------------------------

void ManualRenumberTool::press(const ToolEvent &) { pick(); }

void ManualRenumberTool::move(const ToolEvent &e) { t_.hoverPickStep(e); }

// Names the picked pad from the host's "next" label, then either advances that label or, at the
// total, ends the mode.
bool ManualRenumberTool::pick()
{
    ProgramState &s = t_.s;
    const int p = s.PickedPads[0];
    auto &flags = s.DieView.RenumberedFlags;
    if (p < 0 || p >= int(s.Pads.size()))
        return false;
    // Pads without a flag yet count as not numbered.
    if (flags.size() < s.Pads.size())
        flags.resize(s.Pads.size(), 0);
    if (flags[size_t(p)] != 0 || !t_.host.renumManLabel)
        return false;
    // Both are references into the host's labels, so assigning to next below changes the label
    // itself.
    QString &total = t_.host.renumManLabel(0);
    QString &next = t_.host.renumManLabel(1);
    const QString oldName = s.Pads[size_t(p)].PadName;
    s.Pads[size_t(p)].Selected = kY;
    s.Pads[size_t(p)].PadName = next;
    RenameStitches(s, {{oldName, next, s.Pads[size_t(p)].SDPad}});
    t_.log(QStringLiteral("RenumberManualPin=") + QString::number(p) + QLatin1Char(':') + next);
    flags[size_t(p)] = -1;
    const float given = TextToNumber(next);
    // The total is the last number given: with total 3 and next 1, the third click names its pad 3
    // and ends the mode.
    if (given == TextToNumber(total)) {
        s.EditMode.clear();
        for (DiePad &q : s.Pads)
            q.Selected.clear();
        t_.redraw();
        if (t_.host.closeRenumMan)
            t_.host.closeRenumMan();
        return true;
    }
    next = QString::number(double(given) + 1);
    t_.redraw();
    return true;
}

} // namespace tess::dietools
