/*
 * Keeps the marks of the wire list and tells the scene when to rebuild. DoWireList must run first:
 * it makes one line per wire in the model's order, and the group buttons rely on that shared index
 * to match a line to its wire. Clicks and hand-set marks change the lines and end in changed(),
 * and markedNames() gives the resulting set of names.
 */
#include "viewer/WireListController.h"

#include "viewer/ViewerText.h"

#include <cmath>

namespace vantrel {

void WireListController::DoWireList()
{
    PL.clear();
    for (const WireListEntry &e : model_.WireList)
        PL.push_back({e.PadName2.isEmpty() ? e.PadName : e.PadName + QLatin1Char(':') + e.PadName2, false});
    for (int i = 5; i <= 7; ++i)
        CmdEnabled[size_t(i)] = model_.PadTypesLoaded;
    CmdEnabled[4] = !model_.ViewStitches.empty();
    for (int i = 0; i < 4; ++i)
        CmdEnabled[size_t(i)] = false;
    for (const WireListEntry &e : model_.WireList) {
        if (e.TierLabel.isEmpty())
            continue;
        // Label "2" gives index 1; a label that cannot be read gives 0, so -1, and enables
        // nothing.
        const long tier = std::lround(double(TextToNumber(e.TierLabel))) - 1;
        if (tier >= 0 && tier < 4)
            CmdEnabled[size_t(tier)] = true;
    }
    CmdEnabled[8] = true;
    visible = true;
    // The scene draws the marked wires from now on: none yet.
    changed();
}

void WireListController::setModifiers(bool shift, bool ctrl, bool alt)
{
    // With two modifiers held neither flag is set, and a click acts as a plain one.
    ShiftHeld = shift && !ctrl && !alt;
    CtrlHeld = ctrl && !shift && !alt;
}

bool WireListController::inGroup(int index, const WireListEntry &e) const
{
    if (index <= 3)
        return e.TierLabel == QString::number(index + 1);
    if (index == 4)
        return !e.PadName2.isEmpty();
    // Only the first letter of the pad type counts, in either case.
    const QChar letter = index == 5 ? QLatin1Char('P') : index == 6 ? QLatin1Char('G') : QLatin1Char('S');
    return !e.PadType.isEmpty() && e.PadType.at(0).toUpper() == letter;
}

void WireListController::Cmd_Click(int index)
{
    if (index < 0 || index > 8)
        return;
    if (index == 8) {
        for (Line &l : PL)
            l.marked = false;
    } else {
        // The model's list may have changed length since the lines were made, so only indexes
        // found in both are touched.
        const size_t n = std::min(PL.size(), model_.WireList.size());
        for (size_t k = 0; k < n; ++k) {
            const bool in = inGroup(index, model_.WireList[k]);
            // Ctrl flips the group and leaves the rest, Shift adds the group to the marks, and a
            // plain click marks the group alone.
            if (CtrlHeld) {
                if (in)
                    PL[k].marked = !PL[k].marked;
            } else if (in) {
                PL[k].marked = true;
            } else if (!ShiftHeld) {
                PL[k].marked = false;
            }
        }
    }
    changed();
}

void WireListController::mark(int line, bool marked)
{
    if (line < 0 || size_t(line) >= PL.size() || PL[size_t(line)].marked == marked)
        return;
    PL[size_t(line)].marked = marked;
    // A mark set from the keyboard has no mouse release to follow it.
    changed();
}

void WireListController::closed()
{
    // Cleared before changed(), so that the rebuild already finds the window closed.
    visible = false;
    changed();
}

QSet<QString> WireListController::markedNames() const
{
    QSet<QString> names;
    for (const Line &l : PL)
        if (l.marked)
            names.insert(l.text);
    return names;
}

void WireListController::changed()
{
    if (rebuildScene)
        rebuildScene();
}

} // namespace vantrel
