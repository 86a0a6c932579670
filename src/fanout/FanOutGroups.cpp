// The groups of a fan-out run: runs of die pads closer than the average pitch, and their merges.

#include "fanout/FanOutEngine.h"

#include "core/TextHelpers.h"
#include "fanout/FanOutSides.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tess {

void FanOutEngine::FormFanOutGroups()
{
    ProgramState &st = svc_.state;
    std::array<int, 4> n{};
    for (int s = 0; s < 4; ++s) {
        n[size_t(s)] = 1;
        const std::vector<int> &idx = side_[size_t(s)];
        for (size_t j = 0; j < idx.size(); ++j) {
            DiePad &p = st.Pads[size_t(idx[j])];
            p.Seq = int(j);
            if (!p.SDPad)
                ++n[size_t(s)];
        }
    }
    const float w = TextToNumber(st.DieWidth);
    const float h = TextToNumber(st.DieHeight);
    GroupPitch = (h / float(n[0]) + w / float(n[1]) + h / float(n[2]) + w / float(n[3])) / 3;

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
        p.GroupMark = last ? QStringLiteral("E") : (first ? QStringLiteral("S") : QStringLiteral("M"));
    }
}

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

bool FanOutEngine::CombineGroups(const QString &sideWord)
{
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    if (!ok)
        return false;
    ProgramState &st = svc_.state;
    const std::vector<int> &idx = side_[int(side)];
    const int lastPad = int(idx.size()) - 1;
    const float s = scaleOf(st, side);
    const bool topLeft = side == FoSide::Top || side == FoSide::Left;
    auto logMerge = [&](int group) {
        FOTxt += QStringLiteral("Combining Group ") + QString::number(group) + QStringLiteral(" to ")
                 + QString::number(group + 1) + kCrLf;
    };
    int g = 1;
    for (int i = 1; i <= lastPad; ++i) {
        DiePad &a = sidePad(side, i - 1);
        DiePad &b = sidePad(side, i);
        const int ta = tierOf(a);
        const int tb = tierOf(b);
        if (b.Group != g) {
            g = b.Group;
            float d, c;
            if (tb < ta) {
                d = WireToPadClearance(st, b, a, &probe, table());
                c = st.Tiers[size_t(tb)].W2P;
            } else if (tb > ta) {
                d = WireToPadClearance(st, a, b, &probe, table());
                c = st.Tiers[size_t(ta)].W2P;
            } else {
                d = topLeft ? PadToPadClearance(st, b, a, &probe, table()) : PadToPadClearance(st, a, b, &probe, table());
                c = st.Tiers[size_t(ta)].P2P;
            }
            if (float(s * c - s * d) > 0) {
                for (int k = i; k <= lastPad; ++k)
                    --sidePad(side, k).Group;
                logMerge(b.Group);
                return true;
            }
        }
        int groupA = 0, groupK = 0;
        const float d = nextSameTier(side, i - 1, lastPad, &groupA, &groupK);
        if (d != st.NoNeighbour && groupK != groupA && d < st.Tiers[size_t(ta)].P2P) {
            for (int k = i - 1; k <= lastPad; ++k) {
                DiePad &p = sidePad(side, k);
                if (p.Group != groupA)
                    --p.Group;
            }
            logMerge(b.Group);
            return true;
        }
    }
    MarkGroups(side);
    return false;
}

} // namespace tess
