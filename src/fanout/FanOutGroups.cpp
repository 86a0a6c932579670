// The groups of a fan-out run: runs of die pads closer than the average pitch, and their merges.

#include "fanout/FanOutEngine.h"

#include "core/TextHelpers.h"
#include "fanout/FanOutSides.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tess {

// Numbers the pads of each side list, takes the group pitch from all four sides, then walks each
// list and opens a new group wherever the gap to the next pad reaches that pitch. Group numbers
// start at 1 and rise without gaps, which both combining methods rely on.
void FanOutEngine::FormFanOutGroups()
{
    ProgramState &st = svc_.state;
    std::array<int, 4> n{};
    for (int s = 0; s < 4; ++s) {
        // Starting at 1 keeps the divisors below above zero for a side without pads.
        n[size_t(s)] = 1;
        const std::vector<int> &idx = side_[size_t(s)];
        for (size_t j = 0; j < idx.size(); ++j) {
            DiePad &p = st.Pads[size_t(idx[j])];
            // Seq is given before the untiered pads drop out, so it may have gaps later;
            // WireToPadClearance only compares which of two is larger.
            p.Seq = int(j);
            if (!p.SDPad)
                ++n[size_t(s)];
        }
    }
    const float w = TextToNumber(st.DieWidth);
    const float h = TextToNumber(st.DieHeight);
    // Four side pitches are summed but divided by 3, so the limit lies a third above their mean: a
    // 1000 by 1000 die with 9 counted pads per side gives 4 * 100 / 3, about 133.
    GroupPitch = (h / float(n[0]) + w / float(n[1]) + h / float(n[2]) + w / float(n[3])) / 3;

    // Must come before grouping and linking, since both work by position in the side lists.
    DropUntieredPads();

    for (int s = 0; s < 4; ++s) {
        const FoSide side = FoSide(s);
        const std::vector<int> &idx = side_[size_t(s)];
        const float scale = scaleOf(st, side);
        int k = 1;
        for (size_t l = 0; l < idx.size(); ++l) {
            DiePad &p = st.Pads[size_t(idx[l])];
            p.Group = k;
            if (l + 1 < idx.size()) {
                const DiePad &q = st.Pads[size_t(idx[l + 1])];
                const float gap = leftRight(side) ? std::fabs(p.Y - q.Y) : std::fabs(p.X - q.X);
                const float d = scale == 0 ? 0.0f : gap / scale;
                if (d >= GroupPitch)
                    ++k;
            }
        }
        MarkGroups(side);
        LinkSameTier(side);
    }
}

// Shortens only the side lists, in unchanged order; Pads itself stays whole. The clearance checks
// index Tiers by a pad's tier without testing for a negative one, so they need this done first.
void FanOutEngine::DropUntieredPads()
{
    ProgramState &st = svc_.state;
    for (auto &idx : side_)
        idx.erase(std::remove_if(idx.begin(), idx.end(),
                                 [&](int j) { return tierOf(st.Pads[size_t(j)]) < 0; }),
                  idx.end());
}

void FanOutEngine::MarkGroups(FoSide side)
{
    const std::vector<int> &idx = side_[int(side)];
    ProgramState &st = svc_.state;
    for (size_t i = 0; i < idx.size(); ++i) {
        DiePad &p = st.Pads[size_t(idx[i])];
        const bool last = i + 1 == idx.size() || st.Pads[size_t(idx[i + 1])].Group != p.Group;
        const bool first = i == 0 || st.Pads[size_t(idx[i - 1])].Group != p.Group;
        // The end mark wins over the start mark, so a group of one pad gets "E": groups 1, 1, 1, 2
        // are marked S, M, E, E.
        p.GroupMark = last ? QStringLiteral("E") : (first ? QStringLiteral("S") : QStringLiteral("M"));
    }
}

// Links hold positions in the side list, not pad indexes. Combining changes only group numbers, so
// they stay valid until the list itself changes. Tiers "1", "2", "1" give next 2, -1, -1 and prev
// -1, -1, 0.
void FanOutEngine::LinkSameTier(FoSide side)
{
    const std::vector<int> &idx = side_[int(side)];
    std::vector<int> &next = nextSame_[int(side)];
    std::vector<int> &prev = prevSame_[int(side)];
    next.assign(idx.size(), -1);
    prev.assign(idx.size(), -1);
    QHash<QString, int> lastOf;
    for (size_t i = 0; i < idx.size(); ++i) {
        const QString &t = svc_.state.Pads[size_t(idx[i])].Tier;
        if (const auto it = lastOf.find(t); it != lastOf.end()) {
            prev[i] = it.value();
            next[size_t(it.value())] = int(i);
            it.value() = int(i);
        } else {
            lastOf.insert(t, int(i));
        }
    }
}

// Whether the groups that meet between pads i - 1 and i (i opening a group) came too close:
// the wire of the pad of the higher tier number against the bond pad of the other, or the two
// bond pads of one tier.
bool FanOutEngine::groupsTooClose(FoSide side, int i)
{
    ProgramState &st = svc_.state;
    const DiePad &a = sidePad(side, i - 1);
    const DiePad &b = sidePad(side, i);
    const int ta = tierOf(a);
    const int tb = tierOf(b);
    const float s = scaleOf(st, side);
    const bool topLeft = side == FoSide::Top || side == FoSide::Left;
    float d, c;
    if (tb < ta) {
        d = WireToPadClearance(st, b, a, &probe, table());
        c = st.Tiers[size_t(tb)].W2P;
    } else if (tb > ta) {
        d = WireToPadClearance(st, a, b, &probe, table());
        c = st.Tiers[size_t(ta)].W2P;
    } else {
        // PadToPadClearance wants the lower or left-hand pad first, which on the top and left
        // sides is the later one in the list.
        d = topLeft ? PadToPadClearance(st, b, a, &probe, table()) : PadToPadClearance(st, a, b, &probe, table());
        c = st.Tiers[size_t(ta)].P2P;
    }
    // For a positive scale this asks whether d is below c; a scale of 0 never reports a pair as
    // too close.
    return float(s * c - s * d) > 0;
}

// Whether pad i - 1 lies too close to the next pad of its tier in a later group; its group and
// the next one then belong together.
bool FanOutEngine::sameTierTooClose(FoSide side, int i, int *groupA)
{
    const ProgramState &st = svc_.state;
    const int lastPad = int(side_[int(side)].size()) - 1;
    int groupK = 0;
    *groupA = 0;
    const float d = nextSameTier(side, i - 1, lastPad, groupA, &groupK);
    return d != st.NoNeighbour && groupK != *groupA && d < st.Tiers[size_t(tierOf(sidePad(side, i - 1)))].P2P;
}

void FanOutEngine::logCombining(int group)
{
    FOTxt += QStringLiteral("Combining Group ") + QString::number(group) + QStringLiteral(" to ")
             + QString::number(group + 1) + kCrLf;
}

// Joins at most one pair of groups per call and returns true, so the caller repeats it until it
// returns false. The group marks are refreshed only on that last call.
bool FanOutEngine::CombineGroups(const QString &sideWord)
{
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    if (!ok)
        return false;
    const int lastPad = int(side_[int(side)].size()) - 1;
    int g = 1;
    for (int i = 1; i <= lastPad; ++i) {
        DiePad &b = sidePad(side, i);
        if (b.Group != g) {
            g = b.Group;
            if (groupsTooClose(side, i)) {
                // Lowering every pad from i on joins b's group to the one before and closes the
                // numbering: 1, 1, 2, 3 with a clash at the third pad becomes 1, 1, 1, 2, logged
                // as 1 to 2.
                for (int k = i; k <= lastPad; ++k)
                    --sidePad(side, k).Group;
                logCombining(b.Group);
                return true;
            }
        }
        int groupA = 0;
        if (sameTierTooClose(side, i, &groupA)) {
            // Only the group right after groupA joins it, even if the pad that is too close lies
            // further on; later calls take in the rest. Pads still in groupA keep their number, so
            // b.Group equals groupA in the log either way.
            for (int k = i - 1; k <= lastPad; ++k) {
                DiePad &p = sidePad(side, k);
                if (p.Group != groupA)
                    --p.Group;
            }
            logCombining(b.Group);
            return true;
        }
    }
    MarkGroups(side);
    return false;
}

// Judges all pairs on the old numbers first and renumbers afterwards, so one merge cannot shift
// the group numbers that a later check reads.
bool FanOutEngine::CombineAllGroups(FoSide side, std::vector<char> &changed)
{
    const int lastPad = int(side_[int(side)].size()) - 1;
    const int groups = lastPad < 0 ? 0 : sidePad(side, lastPad).Group;
    // joined[g]: group g and group g + 1 become one.
    std::vector<char> joined(size_t(groups) + 2, 0);
    int g = 1;
    for (int i = 1; i <= lastPad; ++i) {
        const int gb = sidePad(side, i).Group;
        if (gb != g) {
            g = gb;
            if (groupsTooClose(side, i))
                joined[size_t(gb - 1)] = 1;
        }
        int groupA = 0;
        if (sameTierTooClose(side, i, &groupA))
            joined[size_t(groupA)] = 1;
    }
    // Numbered and logged as one merge after the other, from the start of the side, would be.
    std::vector<int> renumbered(size_t(groups) + 1, 0);
    // merges counts the joins before group k. With 4 groups and joins at 1 and 2, the new numbers
    // are 1, 1, 1, 2, and "1 to 2" is logged twice.
    int merges = 0;
    for (int k = 1; k <= groups; ++k) {
        renumbered[size_t(k)] = k - merges;
        if (joined[size_t(k)] && k < groups) {
            logCombining(renumbered[size_t(k)]);
            ++merges;
        }
    }
    if (merges == 0) {
        MarkGroups(side);
        return false;
    }
    for (int i = 0; i <= lastPad; ++i) {
        DiePad &p = sidePad(side, i);
        p.Group = renumbered[size_t(p.Group)];
    }
    changed.assign(size_t(groups - merges) + 1, 0);
    // A chain of joined groups shares one new number, so it sets a single flag; entry 0 stays
    // unused because groups count from 1.
    for (int k = 1; k < groups; ++k)
        if (joined[size_t(k)])
            changed[size_t(renumbered[size_t(k)])] = 1;
    return true;
}

} // namespace tess
