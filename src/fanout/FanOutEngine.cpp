#include "fanout/FanOutEngine.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "tiers/Snap.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace tess {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFanoutError = QStringLiteral("Fanout Error");

const char *const kWords[4] = {"Left", "Bottom", "Right", "Top"};
const char *const kLetters[4] = {"L", "B", "R", "T"};

QString word(FoSide s) { return QString::fromLatin1(kWords[int(s)]); }
QString letter(FoSide s) { return QString::fromLatin1(kLetters[int(s)]); }
bool leftRight(FoSide s) { return s == FoSide::Left || s == FoSide::Right; }

std::vector<DiePad> &edgeList(ProgramState &st, FoSide s)
{
    switch (s) {
    case FoSide::Left: return st.LeftPads;
    case FoSide::Bottom: return st.BottomPads;
    case FoSide::Right: return st.RightPads;
    case FoSide::Top: break;
    }
    return st.TopPads;
}

float scaleOf(const ProgramState &st, FoSide s) { return leftRight(s) ? st.ScaleY : st.ScaleX; }
float &along(DiePad &p, FoSide s) { return leftRight(s) ? p.WBPY : p.WBPX; }

// Forward moves run along the side list: down the left side, right along the bottom, up the
// right side, left along the top.
float forwardSign(FoSide s) { return (s == FoSide::Left || s == FoSide::Bottom) ? 1.0f : -1.0f; }

// The tier index of a pad, -1 for a pad without a usable tier.
int tierOf(const DiePad &p) { return PadTierIndex(p).value_or(-1); }

} // namespace

FoSide SideFromWord(const QString &w, bool *ok)
{
    for (int i = 0; i < 4; ++i)
        if (w == QLatin1String(kWords[i])) {
            *ok = true;
            return FoSide(i);
        }
    *ok = false;
    return FoSide::Left;
}

FoSide SideFromLetter(const QString &l, bool *ok)
{
    for (int i = 0; i < 4; ++i)
        if (l == QLatin1String(kLetters[i])) {
            *ok = true;
            return FoSide(i);
        }
    *ok = false;
    return FoSide::Left;
}

FanOutEngine::FanOutEngine(Services services)
    : placement(standardTierPlacement()), svc_(services)
{
}

DiePad &FanOutEngine::sidePad(FoSide side, int i)
{
    return svc_.state.Pads[size_t(side_[int(side)][size_t(i)])];
}

// ---- Side lists of a run ----------------------------------------------------------------

void FanOutEngine::BeginSides()
{
    ProgramState &st = svc_.state;
    probe.effortMax = settings.Effort >= 10;
    // The edge assignment rebuilt Pads side by side from the edge lists, so the pad of side entry i
    // is normally found at the side's offset; the name map covers a Pads that was not rebuilt.
    QHash<QString, int> byName;
    byName.reserve(qsizetype(st.Pads.size()));
    for (int j = int(st.Pads.size()) - 1; j >= 0; --j)
        byName.insert(st.Pads[size_t(j)].PadName, j);
    int offset = 0;
    for (int s = 0; s < 4; ++s) {
        const std::vector<DiePad> &list = edgeList(st, FoSide(s));
        std::vector<int> &idx = side_[size_t(s)];
        idx.clear();
        idx.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t at = size_t(offset) + i;
            if (at < st.Pads.size() && st.Pads[at].PadName == list[i].PadName)
                idx.push_back(int(at));
            else if (const auto it = byName.constFind(list[i].PadName); it != byName.constEnd())
                idx.push_back(it.value());
        }
        offset += int(list.size());
        mergeRuns_[size_t(s)].clear();
    }
}

void FanOutEngine::BeginSides(const std::array<size_t, 4> &counts)
{
    probe.effortMax = settings.Effort >= 10;
    size_t at = 0;
    for (int s = 0; s < 4; ++s) {
        std::vector<int> &idx = side_[size_t(s)];
        idx.resize(counts[size_t(s)]);
        for (int &j : idx)
            j = int(at++);
        mergeRuns_[size_t(s)].clear();
    }
}

void FanOutEngine::StoreCores()
{
    ProgramState &st = svc_.state;
    for (size_t j = 0; j < cores_.size() && j < st.Pads.size(); ++j)
        if (cores_[j].pending)
            placement.storeBondPadCore(st, int(j), cores_[j], turnCache_);
    cores_.clear();
}

void FanOutEngine::EndSides()
{
    ProgramState &st = svc_.state;
    StoreCores();
    inRun_ = false;
    for (int s = 0; s < 4; ++s) {
        std::vector<DiePad> &list = edgeList(st, FoSide(s));
        list.clear();
        list.reserve(side_[size_t(s)].size());
        for (int j : side_[size_t(s)])
            list.push_back(st.Pads[size_t(j)]);
    }
}

// ---- Groups -------------------------------------------------------------------------------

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

// ---- Spacing helpers ----------------------------------------------------------------------

float FanOutEngine::NextSameTierDistance(const QString &sideWord, int index, int last, int *groupAtIndex,
                                         int *groupFound)
{
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? nextSameTier(side, index, last, groupAtIndex, groupFound) : svc_.state.NoNeighbour;
}

float FanOutEngine::nextSameTier(FoSide side, int index, int last, int *groupAtIndex, int *groupFound)
{
    const ProgramState &st = svc_.state;
    if (index < 0 || index >= int(side_[int(side)].size()))
        return st.NoNeighbour;
    const int k = nextSame_[int(side)][size_t(index)];
    if (k < 0 || k > last)
        return st.NoNeighbour;
    DiePad &pi = sidePad(side, index);
    DiePad &pk = sidePad(side, k);
    if (groupAtIndex)
        *groupAtIndex = pi.Group;
    if (groupFound)
        *groupFound = pk.Group;
    const bool topLeft = side == FoSide::Top || side == FoSide::Left;
    return topLeft ? PadToPadClearance(st, pk, pi, &probe, table()) : PadToPadClearance(st, pi, pk, &probe, table());
}

float FanOutEngine::PreviousSameTierDistance(const QString &sideWord, int index, int first)
{
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? previousSameTier(side, index, first) : svc_.state.NoNeighbour;
}

float FanOutEngine::previousSameTier(FoSide side, int index, int first)
{
    const ProgramState &st = svc_.state;
    if (index < 0 || index >= int(side_[int(side)].size()))
        return st.NoNeighbour;
    const int k = prevSame_[int(side)][size_t(index)];
    if (k < 0 || k < first)
        return st.NoNeighbour;
    DiePad &pi = sidePad(side, index);
    DiePad &pk = sidePad(side, k);
    const bool topLeft = side == FoSide::Top || side == FoSide::Left;
    return topLeft ? PadToPadClearance(st, pi, pk, &probe, table()) : PadToPadClearance(st, pk, pi, &probe, table());
}

float FanOutEngine::FanOutAcceleration(const QString &sideWord, float) const
{
    if (!settings.Accelerate)
        return 0;
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? acceleration(side) : 0.0f;
}

float FanOutEngine::acceleration(FoSide side) const
{
    if (!settings.Accelerate)
        return 0;
    const double s = scaleOf(svc_.state, side);
    return float(double(10 - settings.Effort) * 0.01 * s / double(FoQuietSteps + 1));
}

void FanOutEngine::ReShape(int j)
{
    ProgramState &st = svc_.state;
    const bool split = inRun_ && j >= 0 && size_t(j) < cores_.size();
    if (split && !st.DynamicSnap) {
        placement.orientBondPadCorners(st, j, cores_[size_t(j)], turnCache_);
        ComputeWireAngle(st, j);
        // The wire-to-pad measures read the wire's ends: they follow the bond pad as a snap's would.
        UpdateBondSites(st, j);
    } else {
        placement.orientBondPad(st, j);
        if (st.DynamicSnap) {
            placement.snapToTier(st, j);
        } else {
            ComputeWireAngle(st, j);
            UpdateBondSites(st, j);
        }
        // The whole turn stored its core.
        if (split)
            cores_[size_t(j)].pending = false;
    }
    if (inRun_)
        corners_.take(st, j);
}

bool FanOutEngine::SpreadMergedBondPad(const QString &name, bool forward, const QString &letterText)
{
    bool ok = false;
    const FoSide side = SideFromLetter(letterText, &ok);
    if (!ok)
        return true;
    const std::vector<int> &idx = side_[int(side)];
    auto &runs = mergeRuns_[int(side)];
    auto it = runs.find(name);
    if (it == runs.end()) {
        int first = -1, last = -1;
        for (int j = 0; j < int(idx.size()); ++j) {
            if (SamePadNumber(sidePad(side, j).PadName, name)) {
                if (first == -1)
                    first = j;
                else
                    last = j;
            } else if (last != -1) {
                break;
            }
        }
        it = runs.insert(name, {first, last});
    }
    const int first = it.value().first;
    const int last = it.value().second;
    if (first < 0 || last < 0)
        return true;
    ProgramState &st = svc_.state;
    const DiePad &src = sidePad(side, forward ? first : last);
    const int from = forward ? first + 1 : first;
    const int to = forward ? last : last - 1;
    const float x1 = src.WBPX1, x2 = src.WBPX2, x = src.WBPX, y1 = src.WBPY1, y2 = src.WBPY2, y = src.WBPY,
                rot = src.WBPRot;
    for (int j = from; j <= to; ++j) {
        const int k = idx[size_t(j)];
        DiePad &p = st.Pads[size_t(k)];
        p.WBPX1 = x1;
        p.WBPX2 = x2;
        p.WBPX = x;
        p.WBPY1 = y1;
        p.WBPY2 = y2;
        p.WBPY = y;
        p.WBPRot = rot;
        ReShape(k);
    }
    return true;
}

// ---- Spacing passes -----------------------------------------------------------------------

bool FanOutEngine::WriteBack(FoSide side, int i)
{
    ProgramState &st = svc_.state;
    const int j = side_[int(side)][size_t(i)];
    DiePad &p = st.Pads[size_t(j)];
    const int t = tierOf(p);
    setCurTier(float(t));
    const Tier &tier = st.Tiers[size_t(t)];
    const float s = scaleOf(st, side);
    if (leftRight(side)) {
        p.WBPY1 = p.WBPY - s * tier.BPW / 2;
        p.WBPY2 = p.WBPY + s * tier.BPW / 2;
    } else {
        p.WBPX1 = p.WBPX - s * tier.BPW / 2;
        p.WBPX2 = p.WBPX + s * tier.BPW / 2;
    }
    const float u = along(p, side) / s;
    const float lo = leftRight(side) ? TierMinY[size_t(t)] : TierMinX[size_t(t)];
    const float hi = leftRight(side) ? TierMaxY[size_t(t)] : TierMaxX[size_t(t)];
    // The halting pad is put in shape too, so the design it leaves is consistent.
    ReShape(j);
    if (u < lo || u > hi) {
        FoHaltPad = p.PadName;
        return false;
    }
    return true;
}

void FanOutEngine::ForwardPass(FoSide side, int start, int end)
{
    if (end <= start)
        return;
    const ProgramState &st = svc_.state;
    const float s = scaleOf(st, side);
    const bool aIsMoved = side == FoSide::Left || side == FoSide::Top;
    for (int k = start; k < end; ++k) {
        const int m = k + 1;
        DiePad &pk = sidePad(side, k);
        DiePad &pm = sidePad(side, m);
        if (!(pk.MergeSBP && pk.SplitPos != QLatin1String("L"))) {
            const int tk = tierOf(pk);
            const int tm = tierOf(pm);
            float d, rule;
            if (tk > tm) {
                d = WireToPadClearance(st, pm, pk, &probe, table());
                rule = st.Tiers[size_t(tm)].W2P;
            } else if (tk == tm) {
                d = aIsMoved ? PadToPadClearance(st, pm, pk, &probe, table()) : PadToPadClearance(st, pk, pm, &probe, table());
                rule = st.Tiers[size_t(tm)].P2P;
            } else {
                d = WireToPadClearance(st, pk, pm, &probe, table());
                rule = st.Tiers[size_t(tk)].W2P;
            }
            float deficit = s * rule - s * d;
            // A neighbour of the same tier was measured just now, the same way round.
            const float d2 = tk == tm && prevSame_[int(side)][size_t(m)] == k ? d : previousSameTier(side, m, start);
            const float f = s * st.Tiers[size_t(tm)].P2P - s * d2;
            if (f > 0 && f > deficit)
                deficit = f;
            if (!(deficit < 0 && pm.GroupMark == QLatin1String("S"))) {
                deficit += acceleration(side);
                along(pm, side) += forwardSign(side) * deficit;
                if (!WriteBack(side, m))
                    return;
            }
        }
        if (pm.MergeSBP && pm.SplitPos == QLatin1String("F"))
            SpreadMergedBondPad(pm.PadName, true, letter(side));
    }
}

void FanOutEngine::BackwardPass(FoSide side, int end, int start)
{
    if (end <= start)
        return;
    const ProgramState &st = svc_.state;
    const float s = scaleOf(st, side);
    const bool aIsReference = side == FoSide::Left || side == FoSide::Top;
    for (int r = end; r > start; --r) {
        const int m = r - 1;
        DiePad &pr = sidePad(side, r);
        DiePad &pm = sidePad(side, m);
        if (!(pr.MergeSBP && pr.SplitPos != QLatin1String("F"))) {
            const int tr = tierOf(pr);
            const int tm = tierOf(pm);
            float d, rule;
            if (tr > tm) {
                d = WireToPadClearance(st, pm, pr, &probe, table());
                rule = st.Tiers[size_t(tm)].W2P;
            } else if (tr == tm) {
                d = aIsReference ? PadToPadClearance(st, pr, pm, &probe, table()) : PadToPadClearance(st, pm, pr, &probe, table());
                rule = st.Tiers[size_t(tm)].P2P;
            } else {
                d = WireToPadClearance(st, pr, pm, &probe, table());
                rule = st.Tiers[size_t(tr)].W2P;
            }
            float deficit = s * rule - s * d;
            const float d2 = tr == tm && nextSame_[int(side)][size_t(m)] == r ? d : nextSameTier(side, m, end);
            const float f = s * st.Tiers[size_t(tm)].P2P - s * d2;
            if (f > 0 && f > deficit)
                deficit = f;
            if (!(deficit < 0 && pm.GroupMark == QLatin1String("E"))) {
                deficit += acceleration(side);
                along(pm, side) -= forwardSign(side) * deficit;
                if (!WriteBack(side, m))
                    return;
            }
        }
        if (pm.MergeSBP && pm.SplitPos == QLatin1String("L"))
            SpreadMergedBondPad(pm.PadName, false, letter(side));
    }
}

void FanOutEngine::StepGroup(FoSide side, int end, int start)
{
    BackwardPass(side, end, start);
    if (!FoHaltPad.isEmpty())
        return;
    ForwardPass(side, start, end);
}

// ---- Centring -----------------------------------------------------------------------------

void FanOutEngine::CenterGroup(int end, int start, const QString &letterText)
{
    if (!settings.CenterGroups)
        return;
    bool ok = false;
    const FoSide side = SideFromLetter(letterText, &ok);
    if (!ok || end < start || start < 0 || end >= int(side_[int(side)].size()))
        return;
    ProgramState &st = svc_.state;
    int outer = -1;
    for (int t = 0; t < TierCount; ++t)
        if (st.Tiers[size_t(t)].isActive())
            outer = t;
    const float outerDist = outer >= 0 ? st.Tiers[size_t(outer)].Dist : 0.0f;
    // Without an outer distance to compare with, every tier moves alike.
    auto share = [&](int t) -> float {
        if (outerDist == 0)
            return 1;
        return st.Tiers[size_t(t)].Dist / outerDist;
    };
    std::array<float, 4> ratio{};
    for (int t = 0; t < TierCount; ++t)
        ratio[size_t(t)] = (outer < 0 || t <= outer) ? share(t) : 0.0f;

    const bool lr = leftRight(side);
    auto dieAt = [&](const DiePad &p) { return lr ? p.Y : p.X; };
    float wMin = st.NoNeighbour, wMax = 0, pMin = st.NoNeighbour, pMax = 0;
    for (int i = start; i <= end; ++i) {
        DiePad &p = sidePad(side, i);
        wMin = std::min(wMin, along(p, side));
        wMax = std::max(wMax, along(p, side));
        pMin = std::min(pMin, dieAt(p));
        pMax = std::max(pMax, dieAt(p));
    }
    const float shift = ((pMax + pMin) / 2 - (wMax + wMin) / 2) / 2;
    auto normalised = [&](DiePad &p) {
        const float off = std::fabs(along(p, side) - dieAt(p));
        const float r = ratio[size_t(tierOf(p))];
        return r == 0 ? off : off / r;
    };
    const float nEnd = normalised(sidePad(side, end));
    const float nStart = normalised(sidePad(side, start));
    const float balance = (side == FoSide::Top || side == FoSide::Right) ? (nEnd - nStart) / 2 : (nStart - nEnd) / 2;

    const float s = scaleOf(st, side);
    for (int i = start; i <= end; ++i) {
        const int j = side_[int(side)][size_t(i)];
        DiePad &p = st.Pads[size_t(j)];
        const int t = tierOf(p);
        if (settings.CenterWireAngle)
            along(p, side) += balance * ratio[size_t(t)];
        else
            along(p, side) += share(t) * shift;
        setCurTier(float(t));
        const float bpw = st.Tiers[size_t(t)].BPW;
        if (lr) {
            p.WBPY1 = p.WBPY - s * bpw / 2;
            p.WBPY2 = p.WBPY + s * bpw / 2;
        } else {
            p.WBPX1 = p.WBPX - s * bpw / 2;
            p.WBPX2 = p.WBPX + s * bpw / 2;
        }
        ReShape(j);
    }
}

// ---- The run ------------------------------------------------------------------------------

void FanOutEngine::SetTierBoundaries()
{
    const ProgramState &st = svc_.state;
    const float r = float(settings.TierOverRun) / 100;
    for (int t = 0; t < TierCount; ++t) {
        const Tier &tier = st.Tiers[size_t(t)];
        if (!tier.isActive())
            continue;
        const float h = tier.BPH / 2;
        const float d = tier.Dist;
        float minX = st.DieOutlineSX / st.ScaleX - d - h;
        float minY = st.DieOutlineSY / st.ScaleY - d - h;
        float maxX = st.DieOutlineEX / st.ScaleX + d + h;
        float maxY = st.DieOutlineEY / st.ScaleY + d + h;
        const float dx = (maxX - minX) * r / 2;
        const float dy = (maxY - minY) * r / 2;
        TierMinX[size_t(t)] = minX - dx;
        TierMaxX[size_t(t)] = maxX + dx;
        TierMinY[size_t(t)] = minY - dy;
        TierMaxY[size_t(t)] = maxY + dy;
    }
}

void FanOutEngine::StepRange(FoSide side, int first, int last, int start, int end, int *stepCount)
{
    const ProgramState &st = svc_.state;
    const bool block = st.DieView.BlockSelect;
    const int limit = (settings.Effort + 1) * 10;
    FoQuietSteps = 0;
    *stepCount = limit + 1;
    for (int k = 1; k <= limit; ++k) {
        probe.shortClearance = false;
        bool move = true;
        if (first != -1 && last != -1 && !settings.All && block) {
            end = last;
            start = first;
        } else if (!settings.All) {
            move = false;
        }
        if (move) {
            ++StepsRun;
            StepGroup(side, end, start);
            if (!FoHaltPad.isEmpty())
                return;
            CenterGroup(end, start, letter(side));
        }
        if (!probe.shortClearance && ++FoQuietSteps > 10) {
            *stepCount = k;
            break;
        }
    }
}

void FanOutEngine::SidePasses(FoSide side)
{
    ProgramState &st = svc_.state;
    const QString w = word(side);
    FOTxt += QStringLiteral("*") + kCrLf + w + QStringLiteral(" Fanout") + kCrLf;
    const std::vector<int> &idx = side_[int(side)];
    // A side without tiered pads has nothing to step.
    if (idx.empty())
        return;
    const int lastPad = int(idx.size()) - 1;

    int first = -1, last = -1;
    if (st.DieView.BlockSelect && !settings.All) {
        for (int i = 0; i <= lastPad; ++i) {
            if (sidePad(side, i).Selected.isEmpty())
                continue;
            if (first == -1)
                first = i;
            else
                last = i;
        }
    }
    const QString prefix = w + QStringLiteral(" Step Count Group ");
    const int lastEnd = lastPad;
    do {
        int g = 1, start = 0, end = 0;
        auto stepAndLog = [&]() -> bool {
            int k = 0;
            int e = end, s = start;
            // A selected range replaces the group's range, for this and every later group.
            StepRange(side, first, last, s, e, &k);
            if (first != -1 && last != -1 && !settings.All && st.DieView.BlockSelect) {
                end = last;
                start = first;
            }
            if (!FoHaltPad.isEmpty())
                return false;
            FOTxt += prefix + QString::number(sidePad(side, end).Group) + QStringLiteral(" = ") + QString::number(k)
                     + kCrLf;
            return true;
        };
        for (int i = 0; i <= lastPad; ++i) {
            if (sidePad(side, i).Group != g) {
                g = sidePad(side, i).Group;
                end = i - 1;
                if (!stepAndLog())
                    return;
                start = end + 1;
            }
        }
        end = lastEnd;
        if (!stepAndLog())
            return;
    } while (CombineGroups(w));
}

void FanOutEngine::setCurTier(float t)
{
    if (worker_) {
        curTier_ = t;
        wroteCurTier_ = true;
    } else {
        svc_.state.CurTier = t;
    }
}

bool FanOutEngine::RunSides(const std::vector<FoSide> &sides)
{
    // A side's passes read and move only the pads of its own list, so the sides can run side by
    // side.
    size_t pads = 0;
    int busy = 0;
    for (FoSide side : sides) {
        pads += side_[int(side)].size();
        busy += side_[int(side)].empty() ? 0 : 1;
    }
    if (busy < 2 || pads < ParallelFromPads) {
        for (FoSide side : sides) {
            SidePasses(side);
            if (!FoHaltPad.isEmpty())
                return false;
        }
        return true;
    }

    ProgramState &st = svc_.state;
    const size_t n = sides.size();
    std::vector<std::unique_ptr<FanOutEngine>> workers;
    // Each side's pads as they were, to put back when an earlier side halts.
    std::vector<std::vector<DiePad>> before(n);
    for (size_t i = 0; i < n; ++i) {
        auto w = std::make_unique<FanOutEngine>(*this);
        w->worker_ = true;
        w->FOTxt.clear();
        w->StepsRun = 0;
        w->FoHaltPad.clear();
        workers.push_back(std::move(w));
    }
    auto work = [&](size_t i) {
        const std::vector<int> &idx = side_[int(sides[i])];
        if (i > 0) {
            before[i].reserve(idx.size());
            for (int j : idx)
                before[i].push_back(st.Pads[size_t(j)]);
        }
        workers[i]->SidePasses(sides[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(n - 1);
    for (size_t i = 1; i < n; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (std::thread &t : threads)
        t.join();

    // What the sides did, taken in side order as one side after the other would have left it.
    for (size_t i = 0; i < n; ++i) {
        FanOutEngine &w = *workers[i];
        const std::vector<int> &idx = side_[int(sides[i])];
        FOTxt += w.FOTxt;
        StepsRun += w.StepsRun;
        if (!idx.empty()) {
            FoQuietSteps = w.FoQuietSteps;
            probe = w.probe;
        }
        if (w.wroteCurTier_)
            st.CurTier = w.curTier_;
        if (!cores_.empty())
            for (int j : idx)
                cores_[size_t(j)] = w.cores_[size_t(j)];
        mergeRuns_[int(sides[i])] = w.mergeRuns_[int(sides[i])];
        if (!w.FoHaltPad.isEmpty()) {
            FoHaltPad = w.FoHaltPad;
            for (size_t k = i + 1; k < n; ++k) {
                const std::vector<int> &later = side_[int(sides[k])];
                for (size_t l = 0; l < later.size(); ++l)
                    st.Pads[size_t(later[l])] = before[k][l];
            }
            return false;
        }
    }
    return true;
}

bool FanOutEngine::Halt()
{
    EndSides();
    svc_.view.drawDieData();
    svc_.prompter.message(QStringLiteral("Pad ") + FoHaltPad + QStringLiteral(" outside tier boundary.") + kCrLf
                              + QStringLiteral("Fanout process halted."),
                          kFanoutError, MsgIcon::Warning);
    return false;
}

bool FanOutEngine::ExecuteFanOut()
{
    ProgramState &st = svc_.state;
    FoHaltPad.clear();
    StepsRun = 0;

    // The work file of the run: created empty in the program folder and kept open while it runs.
    QFile work(programFile(QStringLiteral("AAAA.txt")));
    if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate))
        svc_.prompter.message(QStringLiteral("The fan-out work file cannot be written:") + kCrLf
                                  + SlashPath(work.fileName()),
                              kFanoutError, MsgIcon::Warning);

    if (st.ScaleX == 0 || st.ScaleY == 0) {
        svc_.prompter.message(QStringLiteral("The die has no scale: set the die size and the die outline before "
                                             "executing the fanout."),
                              kFanoutError, MsgIcon::Warning);
        return false;
    }
    if (st.CurrentProjectFile.isEmpty()) {
        svc_.prompter.message(QStringLiteral("The Project must be saved before executing the fanout."),
                              QStringLiteral("Project Error"), MsgIcon::Warning);
        return false;
    }
    // Without pads the edge lists would be those of an earlier design.
    if (st.Pads.empty())
        return false;
    if (!placement.complete()) {
        svc_.prompter.message(QStringLiteral("The tier placement is not available."), kFanoutError,
                              MsgIcon::Warning);
        return false;
    }

    // The run writes the edge lists itself when it ends.
    BeginSides(AssignEdges(st));
    SetTierBoundaries();
    FormFanOutGroups();
    // From here on the pads turn only through ReShape, which keeps the tables.
    inRun_ = true;
    corners_.reset(st);
    if (placement.orientBondPadCorners && placement.storeBondPadCore)
        cores_.assign(st.Pads.size(), BondPadCore{});
    else
        cores_.clear();
    FOTxt = QStringLiteral("Execute Fanout") + kCrLf;

    const std::pair<FoSide, bool> order[4] = {{FoSide::Top, settings.Top},
                                              {FoSide::Left, settings.Left},
                                              {FoSide::Bottom, settings.Bottom},
                                              {FoSide::Right, settings.Right}};
    std::vector<FoSide> sides;
    for (const auto &[side, enabled] : order)
        if (enabled)
            sides.push_back(side);
    if (!RunSides(sides))
        return Halt();

    AppendFanOutStatistics();
    WriteFanOutReport();
    EndSides();
    if (placement.cleanMerge)
        placement.cleanMerge(svc_);
    svc_.view.drawDieData();
    return true;
}

// ---- Statistics and report ----------------------------------------------------------------

void FanOutEngine::AppendFanOutStatistics()
{
    const ProgramState &st = svc_.state;
    const QString &prec = st.DiePrecision;
    const std::pair<FoSide, bool> order[4] = {{FoSide::Left, settings.Left},
                                              {FoSide::Bottom, settings.Bottom},
                                              {FoSide::Right, settings.Right},
                                              {FoSide::Top, settings.Top}};
    auto errorLine = [](const QString &name, const QString &value, int tierNumber) {
        QString line = name.left(6).leftJustified(6, QLatin1Char(' '));
        line += value.rightJustified(12, QLatin1Char(' ')).right(12);
        line += QStringLiteral("  ") + QString::number(tierNumber) + kCrLf;
        return line;
    };
    for (const auto &[side, enabled] : order) {
        if (!enabled)
            continue;
        const QString n = word(side);
        float a = -1, lMax = -1, lMin = st.NoNeighbour;
        QString aPad, maxPad, minPad, lenErrors, angErrors;
        for (int j : side_[int(side)]) {
            const DiePad &p = st.Pads[size_t(j)];
            const int t = tierOf(p);
            if (t < 0)
                continue;
            const Tier &tier = st.Tiers[size_t(t)];
            if (std::fabs(p.WBPRot) > tier.MaxAngle)
                angErrors += errorLine(p.PadName, FormatNumber(p.WBPRot, prec), t + 1);
            if (std::fabs(p.WBPRot) > a) {
                a = p.WBPRot;
                aPad = p.PadName;
            }
            const float dx = p.X / st.ScaleX - p.WBPX / st.ScaleX;
            const float dy = p.Y / st.ScaleY - p.WBPY / st.ScaleY;
            const float sum = float(dx * dx) + float(dy * dy);
            const double len = std::sqrt(double(sum));
            const float lenF = float(len);
            if (lenF > tier.MaxLen)
                lenErrors += errorLine(p.PadName, FormatDouble(len, prec), t + 1);
            if (lenF > lMax) {
                lMax = lenF;
                maxPad = p.PadName;
            }
            if (lenF < lMin) {
                lMin = lenF;
                minPad = p.PadName;
            }
        }
        FOTxt += QStringLiteral("*") + kCrLf + n + QStringLiteral(" Statistics") + kCrLf;
        // A side without tiered pads has no wire to report.
        if (side_[int(side)].empty())
            continue;
        if (a != -1)
            FOTxt += n + QStringLiteral(" Max. Angle      = ") + FormatNumber(a, prec) + QStringLiteral(" Pad ") + aPad
                     + kCrLf;
        FOTxt += n + QStringLiteral(" Min. Wire Len.  = ") + FormatNumber(lMin, prec) + QStringLiteral(" Pad ") + minPad
                 + kCrLf;
        if (lMax != -1)
            FOTxt += n + QStringLiteral(" Max. Wire Len.  = ") + FormatNumber(lMax, prec) + QStringLiteral(" Pad ")
                     + maxPad + kCrLf;
        if (!lenErrors.isEmpty())
            FOTxt += QStringLiteral("*") + n + QStringLiteral(" Max. Wire Length Errors:") + kCrLf
                     + QStringLiteral("Pad     MaxWireLen  Tier") + kCrLf + lenErrors;
        if (!angErrors.isEmpty())
            FOTxt += QStringLiteral("*") + (side == FoSide::Bottom ? QStringLiteral("Botom") : n)
                     + QStringLiteral(" Max. Wire Angle Errors:") + kCrLf + QStringLiteral("Pad   MaxWireAngle  Tier")
                     + kCrLf + angErrors;
    }
}

QString FanOutEngine::FanOutStatisticsFile() const
{
    const ProgramState &st = svc_.state;
    if (st.CurrentProjectFile.isEmpty())
        return QString();
    QString name = FileNameOnly(st.CurrentProjectFile);
    name.chop(4);
    QString folder = st.WorkFolder.isEmpty() ? PathOnly(st.CurrentProjectFile) : st.WorkFolder;
    return folder + name + QStringLiteral("_FanOutStatistics.doc");
}

bool FanOutEngine::WriteFanOutReport()
{
    const QString path = FanOutStatisticsFile();
    const QByteArray bytes = (FOTxt + kCrLf).toLatin1();
    SaveFile f(SlashPath(path));
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok && (f.write(bytes) != bytes.size() || !f.flush())) {
        f.cancelWriting();
        ok = false;
    }
    if (ok)
        ok = f.commit();
    if (!ok)
        svc_.prompter.message(QStringLiteral("The fan-out report cannot be written:") + kCrLf + SlashPath(path),
                              kFanoutError, MsgIcon::Warning);
    return ok;
}

// ---- Clearing -----------------------------------------------------------------------------

void FanOutEngine::ClearFanOut()
{
    ProgramState &st = svc_.state;
    if (!placement.complete()) {
        svc_.prompter.message(QStringLiteral("The tier placement is not available."), kFanoutError,
                              MsgIcon::Warning);
        return;
    }
    const int n = int(st.Pads.size());
    auto enabled = [&](QChar c) {
        switch (c.unicode()) {
        case 'L': return settings.Left;
        case 'B': return settings.Bottom;
        case 'R': return settings.Right;
        case 'T': return settings.Top;
        default: return false;
        }
    };
    for (int i = 0; i < n; ++i) {
        DiePad &p = st.Pads[size_t(i)];
        const QChar c = PadSide(p);
        if (enabled(c) && (settings.All || !p.Selected.isEmpty())) {
            const bool lr = c == QLatin1Char('L') || c == QLatin1Char('R');
            float &at = lr ? p.WBPY : p.WBPX;
            at = lr ? (p.SDPad ? p.SDY : p.Y) : (p.SDPad ? p.SDX : p.X);
            if (st.FoKeepPinOrder && !p.Placed.isEmpty()) {
                // A pick-and-placed pad stays beside the pad it was placed at, on its own side.
                const int k = p.PlaceBefore ? i + 1 : i - 1;
                if (k >= 0 && k < n && PadSide(st.Pads[size_t(k)]) == c) {
                    const DiePad &q = st.Pads[size_t(k)];
                    at = (lr ? q.WBPY : q.WBPX) + (p.PlaceBefore ? 1.0f : -1.0f);
                }
            } else if (!st.FoKeepPinOrder) {
                p.Placed.clear();
            }
            // The box along the side follows the centre, so the corners come out where it stands.
            if (const int t = tierOf(p); t >= 0) {
                const float half = (lr ? st.ScaleY : st.ScaleX) * st.Tiers[size_t(t)].BPW / 2;
                (lr ? p.WBPY1 : p.WBPX1) = at - half;
                (lr ? p.WBPY2 : p.WBPX2) = at + half;
            }
        }
        placement.snapToTier(st, i);
    }
    placement.snapBondPadsToTier(svc_, QStringLiteral("A"));
}

} // namespace tess
