#pragma once

// The passes of one side of a fan-out run written as plainly as they read: every group stepped
// in turn until it keeps its clearances or runs out of steps, one pair of groups combined, the
// whole side stepped again, until no pair is combined. It steps every group every time and is
// slow on a side that combines often; it is kept to compare the engine's passes with. Set as the
// engine's side-pass rule, it runs the side on the engine (or the copy) that would run it.

#include "core/ProgramState.h"
#include "fanout/FanOutEngine.h"

#include <QString>

namespace tess::test {

inline QString sideWord(FoSide side)
{
    const char *const words[4] = {"Left", "Bottom", "Right", "Top"};
    return QString::fromLatin1(words[int(side)]);
}

// Steps one range until more than ten of its steps kept the clearances or the Effort's steps
// are used; *steps gets the step count of the log. A selected range stands for the group's.
inline void literalStepRange(FanOutEngine &e, const ProgramState &st, FoSide side, int first, int last, int &start,
                             int &end, int *steps)
{
    const QString letter = sideWord(side).left(1);
    const int limit = (e.settings.Effort + 1) * 10;
    e.FoQuietSteps = 0;
    *steps = limit + 1;
    for (int k = 1; k <= limit; ++k) {
        e.probe.shortClearance = false;
        bool move = e.settings.All;
        if (first != -1 && last != -1 && !e.settings.All && st.DieView.BlockSelect) {
            end = last;
            start = first;
            move = true;
        }
        if (move) {
            e.StepGroup(side, end, start);
            if (!e.FoHaltPad.isEmpty())
                return;
            e.CenterGroup(end, start, letter);
        }
        if (!e.probe.shortClearance) {
            ++e.FoQuietSteps;
            if (e.FoQuietSteps > 10) {
                *steps = k;
                return;
            }
        }
    }
}

inline void literalSidePasses(FanOutEngine &e, const ProgramState &st, FoSide side)
{
    const QString word = sideWord(side);
    const QString crlf = QStringLiteral("\r\n");
    e.FOTxt += QStringLiteral("*") + crlf + word + QStringLiteral(" Fanout") + crlf;
    const int pads = int(e.sideList(side).size());
    // The engine's way with a side without tiered pads: its header only.
    if (pads == 0)
        return;
    int first = -1, last = -1;
    if (st.DieView.BlockSelect && !e.settings.All) {
        for (int i = 0; i < pads; ++i) {
            if (e.sidePad(side, i).Selected.isEmpty())
                continue;
            if (first == -1)
                first = i;
            else
                last = i;
        }
    }
    auto stepAndLog = [&](int &start, int &end) {
        int steps = 0;
        literalStepRange(e, st, side, first, last, start, end, &steps);
        if (!e.FoHaltPad.isEmpty())
            return false;
        e.FOTxt += word + QStringLiteral(" Step Count Group ") + QString::number(e.sidePad(side, end).Group)
                   + QStringLiteral(" = ") + QString::number(steps) + crlf;
        return true;
    };
    do {
        int g = 1, start = 0, end = 0;
        for (int i = 0; i < pads; ++i) {
            if (e.sidePad(side, i).Group != g) {
                g = e.sidePad(side, i).Group;
                end = i - 1;
                if (!stepAndLog(start, end))
                    return;
                start = end + 1;
            }
        }
        end = pads - 1;
        if (!stepAndLog(start, end))
            return;
    } while (e.CombineGroups(word));
}

inline void useLiteralSidePasses(FanOutEngine &e, const ProgramState &st)
{
    e.sidePassRule = [&st](FanOutEngine &engine, FoSide side) { literalSidePasses(engine, st, side); };
}

} // namespace tess::test
