// The spacing of one side: a group's forward and backward passes, its centring, and the steps
// of every group of the side until its clearances hold.

#include "fanout/FanOutEngine.h"

#include "core/TextHelpers.h"
#include "fanout/FanOutSides.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tess {

// ---- Spacing helpers ----------------------------------------------------------------------

float FanOutEngine::NextSameTierDistance(const QString &sideWord, int index, int last, int *groupAtIndex,
                                         int *groupFound)
{
    // An unknown side word answers NoNeighbour, the same value as a pad without a neighbour, so
    // the caller cannot tell the two apart.
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? nextSameTier(side, index, last, groupAtIndex, groupFound) : svc_.state.NoNeighbour;
}

// The neighbour's index comes ready from nextSame_, so no search runs here. The index last bounds
// the range: with last = 6 a neighbour at 7 counts as none. groupAtIndex and groupFound are
// written only when a neighbour is found, and either may be null.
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
    // PadToPadClearance takes the higher index first on the top and left sides and the lower index
    // first on the other two. Both passes and previousSameTier keep the same rule, which lets a
    // pass reuse a distance it has just measured.
    const bool topLeft = side == FoSide::Top || side == FoSide::Left;
    return topLeft ? PadToPadClearance(st, pk, pi, &probe, table()) : PadToPadClearance(st, pi, pk, &probe, table());
}

float FanOutEngine::PreviousSameTierDistance(const QString &sideWord, int index, int first)
{
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? previousSameTier(side, index, first) : svc_.state.NoNeighbour;
}

// Mirror of nextSameTier: the neighbour comes from prevSame_, and first is the lower bound of the
// range. A neighbour before first belongs outside the range being stepped and answers NoNeighbour.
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

// The unnamed float has no effect on the result. An unknown side word gives 0, so it adds no extra
// move.
float FanOutEngine::FanOutAcceleration(const QString &sideWord, float) const
{
    if (!settings.Accelerate)
        return 0;
    bool ok = false;
    const FoSide side = SideFromWord(sideWord, &ok);
    return ok ? acceleration(side) : 0.0f;
}

// The extra distance a pass adds to each move, in scaled units. It shrinks as quiet steps add up,
// so the pads settle: with Effort 5 and scale 1 it is 0.05 at first, 0.025 after one quiet step
// and 0.005 after nine. Effort 10 gives 0.
float FanOutEngine::acceleration(FoSide side) const
{
    if (!settings.Accelerate)
        return 0;
    const double s = scaleOf(svc_.state, side);
    return float(double(10 - settings.Effort) * 0.01 * s / double(FoQuietSteps + 1));
}

// Brings the derived geometry of pad j in line with its bond pad after a move. Within a run, and
// without DynamicSnap, only the corners are turned, from the pad's entry in cores_ and the turn
// cache; otherwise the whole bond pad is oriented. Whoever changes WBPX, WBPY or their edges must
// call this before the next clearance is measured.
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
    // corners_ holds its own record of the pad during a run, so it has to take the new shape after
    // either branch.
    if (inRun_)
        corners_.take(st, j);
}

// Gives all segments that share one bond pad the position of one end segment: the first when
// forward, the last otherwise. The result is true in every case, including an unknown side letter
// or a name with fewer than two segments, where nothing moves.
bool FanOutEngine::SpreadMergedBondPad(const QString &name, bool forward, const QString &letterText)
{
    bool ok = false;
    const FoSide side = SideFromLetter(letterText, &ok);
    if (!ok)
        return true;
    const std::vector<int> &idx = side_[int(side)];
    auto &runs = mergeRuns_[int(side)];
    // The index range of a name is searched once per side and then kept in mergeRuns_, even when
    // nothing was found. The entries hold indices into side_, so they are valid only while the
    // order of the side stays as it is.
    auto it = runs.find(name);
    if (it == runs.end()) {
        int first = -1, last = -1;
        for (int j = 0; j < int(idx.size()); ++j) {
            // For the names A, B, B, B, C a search for B gives first = 1 and last = 3, and stops
            // at C. A single match leaves last at -1, which below means there is nothing to
            // spread.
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
    // The source segment is left out of the loop. With first = 1 and last = 3, forward copies from
    // 1 to 2 and 3, and backward copies from 3 to 1 and 2.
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
    // Only the edges along the side are renewed, since a pass moves the pad in that direction
    // alone. A centre at 100 with scale 2 and BPW 4 gets its edges at 96 and 104.
    if (leftRight(side)) {
        p.WBPY1 = p.WBPY - s * tier.BPW / 2;
        p.WBPY2 = p.WBPY + s * tier.BPW / 2;
    } else {
        p.WBPX1 = p.WBPX - s * tier.BPW / 2;
        p.WBPX2 = p.WBPX + s * tier.BPW / 2;
    }
    // The tier limits are compared without scale, so the centre is divided by it first. A centre
    // exactly on a limit is still allowed.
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

// Walks from start to end and places each pad m against the pad k before it, which has already
// found its place in this pass. The start pad is the fixed reference, so a correction early in the
// range carries on to the pads after it.
void FanOutEngine::ForwardPass(FoSide side, int start, int end)
{
    // A range of a single pad has no pair to space; within a step only the centring can move it.
    if (end <= start)
        return;
    const ProgramState &st = svc_.state;
    const float s = scaleOf(st, side);
    const bool aIsMoved = side == FoSide::Left || side == FoSide::Top;
    for (int k = start; k < end; ++k) {
        const int m = k + 1;
        DiePad &pk = sidePad(side, k);
        DiePad &pm = sidePad(side, m);
        // Segments of a merged bond pad are not spaced against each other. Spacing resumes at the
        // pair whose first pad is the last segment, marked L.
        if (!(pk.MergeSBP && pk.SplitPos != QLatin1String("L"))) {
            const int tk = tierOf(pk);
            const int tm = tierOf(pm);
            float d, rule;
            // For two different tiers, the pad of the lower tier index goes first and its tier
            // supplies the W2P rule. Two pads of the same tier are held to that tier's P2P rule
            // instead.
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
            // A positive deficit means too little room, a negative one room to spare. At scale 1 a
            // rule of 4 with a measured 3 pushes the pad on by 1, and with a measured 6 pulls it
            // back by 2.
            float deficit = s * rule - s * d;
            // A neighbour of the same tier was measured just now, the same way round.
            const float d2 = tk == tm && prevSame_[int(side)][size_t(m)] == k ? d : previousSameTier(side, m, start);
            // The nearest earlier pad of the same tier may lie further back than k, so it is
            // checked as well and the larger need wins. With -1 from the direct neighbour, a P2P
            // of 6 and a distance of 5.5, the deficit becomes 0.5. NoNeighbour is a large distance
            // and so asks for nothing.
            const float f = s * st.Tiers[size_t(tm)].P2P - s * d2;
            if (f > 0 && f > deficit)
                deficit = f;
            // A pad marked S can be pushed forward but not pulled back, so spare room does not
            // draw it towards the pad before it.
            if (!(deficit < 0 && pm.GroupMark == QLatin1String("S"))) {
                deficit += acceleration(side);
                along(pm, side) += forwardSign(side) * deficit;
                if (!WriteBack(side, m))
                    return;
            }
        }
        // The first segment has its place now, so the others take it over at once. This runs
        // outside the spacing test because the pairs inside the merged pad are skipped, and the
        // pad after it must measure against the last segment's new position.
        if (pm.MergeSBP && pm.SplitPos == QLatin1String("F"))
            SpreadMergedBondPad(pm.PadName, true, letter(side));
    }
}

// The same spacing from end down to start: the end pad is the reference, and each pad m is placed
// against r, one index higher. The signs and marks are turned round, so E holds a pad where S does
// in ForwardPass, and the first segment F ends a merged pad.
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
            // When r is itself the next pad of the same tier, the distance d is that very measure,
            // and a second call would only repeat it.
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
        // Going backward the last segment is reached first, so it is the one the others copy.
        if (pm.MergeSBP && pm.SplitPos == QLatin1String("L"))
            SpreadMergedBondPad(pm.PadName, false, letter(side));
    }
}

// The backward pass runs first, so the forward pass starts from the place it gave the start pad. A
// halt in the first pass must skip the second, or FoHaltPad could be overwritten by another pad.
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
    // The loop ends with the highest active tier. Its Dist is the measure for all others, so a
    // tier at half that distance moves half as far.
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
    // Only half of the gap between the two middles is closed at a time. Die pads from 10 to 20
    // have their middle at 15, bond pads from 8 to 14 at 11, so the shift is 2 and not 4.
    const float shift = ((pMax + pMin) / 2 - (wMax + wMin) / 2) / 2;
    auto normalised = [&](DiePad &p) {
        const float off = std::fabs(along(p, side) - dieAt(p));
        const float r = ratio[size_t(tierOf(p))];
        // Dividing by the ratio makes end pads on different tiers comparable: an offset of 3 on a
        // tier with ratio 0.5 counts as 6. A ratio of 0 cannot divide, so the offset is taken as
        // it is.
        return r == 0 ? off : off / r;
    };
    const float nEnd = normalised(sidePad(side, end));
    const float nStart = normalised(sidePad(side, start));
    // Measured before any pad moves, so the whole group uses one value. On the left or bottom
    // side, offsets of 6 at the start and 2 at the end give a balance of 2; on the other two sides
    // the sign is reversed.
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

// Repeats step and centring until eleven steps were quiet, or the limit is reached. Effort 5
// allows 60 steps, and a stepCount of 61 tells that they ran out or that a pad halted. Quiet steps
// need not follow one another.
void FanOutEngine::StepRange(FoSide side, int first, int last, int start, int end, int *stepCount)
{
    const ProgramState &st = svc_.state;
    const bool block = st.DieView.BlockSelect;
    const int limit = (settings.Effort + 1) * 10;
    // Starting from zero gives each range the full acceleration and makes its stepping independent
    // of the range before it, which StepRangeOnce relies on.
    FoQuietSteps = 0;
    *stepCount = limit + 1;
    for (int k = 1; k <= limit; ++k) {
        // Cleared for each step, so that the test at the end of the loop speaks for this step's
        // measures alone.
        probe.shortClearance = false;
        bool move = true;
        if (first != -1 && last != -1 && !settings.All && block) {
            end = last;
            start = first;
        } else if (!settings.All) {
            // Without All and without a selected block nothing is moved, and the loop merely
            // counts quiet steps.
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

namespace {

// Every number of a pad that a stepping of its range reads or writes; the texts of the pads of a
// side do not change while the side is stepped.
constexpr float DiePad::*kPadFloats[] = {
    &DiePad::X1, &DiePad::Y1, &DiePad::X, &DiePad::X2, &DiePad::Y2, &DiePad::Y,
    &DiePad::CBPOffsetX, &DiePad::CBPOffsetY, &DiePad::SBPOffsetX, &DiePad::SBPOffsetY,
    &DiePad::SDPOffsetX, &DiePad::SDPOffsetY, &DiePad::BDPOffsetX, &DiePad::BDPOffsetY,
    &DiePad::SBPSiteX, &DiePad::SBPSiteY, &DiePad::CBPSiteX, &DiePad::CBPSiteY,
    &DiePad::SDPSiteX, &DiePad::SDPSiteY, &DiePad::BDPSiteX, &DiePad::BDPSiteY,
    &DiePad::SDCornerX1, &DiePad::SDCornerY1, &DiePad::SDCornerX2, &DiePad::SDCornerY2,
    &DiePad::SDCornerX3, &DiePad::SDCornerY3, &DiePad::SDCornerX4, &DiePad::SDCornerY4,
    &DiePad::SDX, &DiePad::SDY, &DiePad::SDBoxX1, &DiePad::SDBoxX2, &DiePad::SDBoxY1, &DiePad::SDBoxY2,
    &DiePad::WBPX1, &DiePad::WBPX2, &DiePad::WBPX, &DiePad::WBPY1, &DiePad::WBPY2, &DiePad::WBPY,
    &DiePad::WBPRot,
    &DiePad::WBPCornerX1, &DiePad::WBPCornerX2, &DiePad::WBPCornerX3, &DiePad::WBPCornerX4,
    &DiePad::WBPCornerY1, &DiePad::WBPCornerY2, &DiePad::WBPCornerY3, &DiePad::WBPCornerY4,
    &DiePad::WBPCoreX1, &DiePad::WBPCoreX2, &DiePad::WBPCoreX3, &DiePad::WBPCoreX4,
    &DiePad::WBPCoreY1, &DiePad::WBPCoreY2, &DiePad::WBPCoreY3, &DiePad::WBPCoreY4, &DiePad::WBPAux};
// rangeState packs these into one word in this order. A field that the stepping starts to read or
// write must be added to one of the two lists, or a changed pad would pass for an unchanged one.
constexpr bool DiePad::*kPadFlags[] = {&DiePad::CBPUseOffset, &DiePad::SBPUseOffset, &DiePad::SDPUseOffset,
                                       &DiePad::BDPUseOffset,  &DiePad::SDPad,        &DiePad::PlaceBefore,
                                       &DiePad::MergeSBP};

// Comparing bit patterns makes the test exact: a NaN equals itself, and 0 differs from -0. The
// copy through memcpy is the defined way to read a float's bits.
quint32 bits(float f)
{
    quint32 b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

} // namespace

// Writes the state of a range as a flat list of words, so two states can be compared as vectors.
// It covers the pads and, where cores_ has an entry, the core that ReShape turns from.
void FanOutEngine::rangeState(FoSide side, int start, int end, std::vector<quint32> &out) const
{
    const ProgramState &st = svc_.state;
    out.clear();
    for (int i = start; i <= end; ++i) {
        const int j = side_[int(side)][size_t(i)];
        const DiePad &p = st.Pads[size_t(j)];
        for (float DiePad::*f : kPadFloats)
            out.push_back(bits(p.*f));
        quint32 flags = 0;
        for (bool DiePad::*b : kPadFlags)
            flags = flags << 1 | (p.*b ? 1u : 0u);
        out.push_back(flags);
        out.push_back(quint32(p.Seq));
        // The mark decides which pads a pass holds back.
        out.push_back(p.GroupMark == QLatin1String("S") ? 1u : p.GroupMark == QLatin1String("E") ? 2u : 0u);
        if (size_t(j) < cores_.size()) {
            const BondPadCore &c = cores_[size_t(j)];
            for (float f : {c.x, c.y, c.hx, c.hy, c.r})
                out.push_back(bits(f));
            out.push_back(c.pending ? 1u : 0u);
        }
    }
}

// Steps a range, or answers from memory when its last stepping left it unchanged and its pads are
// still the same. Such a stepping would come out the same again, so only its side effects are
// replayed.
void FanOutEngine::StepRangeOnce(FoSide side, int first, int last, int start, int end, int *stepCount,
                                 std::vector<SteadyRange> *steady)
{
    // The range every step of it works on: a selected range stands for every group.
    const bool selected = first != -1 && last != -1 && !settings.All && svc_.state.DieView.BlockSelect;
    const int s = selected ? first : start;
    const int e = selected ? last : end;
    // A stepping reads and moves only the pads of its range (not so for segments sharing a bond
    // pad, which the caller leaves out), and its steps depend on nothing else that changes. Only
    // the groups' own ranges are kept: a selected range is stepped every time.
    if (!steady || !settings.All || selected || s < 0 || e < s) {
        StepRange(side, first, last, start, end, stepCount);
        return;
    }
    SteadyRange &known = (*steady)[size_t(s)];
    std::vector<quint32> before;
    rangeState(side, s, e, before);
    // Both tests are needed: the entry is found by its start alone, and after groups are combined
    // the same start can belong to a longer range.
    if (known.end == e && known.pads == before) {
        *stepCount = known.steps;
        // A skipped stepping must leave the same traces as a real one: the quiet steps, the
        // probe's flag and the current tier.
        FoQuietSteps = known.quietSteps;
        probe.shortClearance = known.shortClearance;
        if (known.wroteTier)
            setCurTier(known.tier);
        return;
    }
    const long long writes = curTierWrites_;
    StepRange(side, first, last, start, end, stepCount);
    if (!FoHaltPad.isEmpty())
        return;
    std::vector<quint32> after;
    rangeState(side, s, e, after);
    if (after != before) {
        // No valid range ends at -1, so this marks the entry as unusable until a later stepping
        // leaves the range unchanged.
        known.end = -1;
        return;
    }
    known.end = e;
    known.pads = std::move(after);
    known.steps = *stepCount;
    known.quietSteps = FoQuietSteps;
    known.shortClearance = probe.shortClearance;
    // The counter also rises when the same tier is written again, which comparing the tier's value
    // would miss.
    known.wroteTier = curTierWrites_ != writes;
    known.tier = worker_ ? curTier_ : svc_.state.CurTier;
}

// Steps each group of the side, then lets close groups combine, and starts over until no more
// combine or a pad halts. A sidePassRule, when set, replaces all of this, the log lines included.
void FanOutEngine::SidePasses(FoSide side)
{
    if (sidePassRule) {
        sidePassRule(*this, side);
        return;
    }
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
    // A selection needs two pads: a single one leaves last at -1 and does not count. With pads 3,
    // 5 and 7 selected the range is 3 to 7, unselected pads between them included.
    const bool selected = first != -1 && last != -1 && !settings.All && st.DieView.BlockSelect;
    const QString prefix = w + QStringLiteral(" Step Count Group ");
    // Most groups of a crowded side come out of their stepping as they went in long before the
    // side's last combining: each of those is stepped again only once its pads have changed.
    // Segments sharing a bond pad may spread it beyond their group, so such a side is stepped
    // over in full.
    std::vector<SteadyRange> steady;
    if (std::none_of(idx.begin(), idx.end(), [&](int j) { return st.Pads[size_t(j)].MergeSBP; }))
        steady.resize(idx.size());
    std::vector<SteadyRange> *known = steady.empty() ? nullptr : &steady;

    int combinings = 0;
    bool atOnce = false;
    std::vector<char> changed;
    for (;;) {
        // A group is a run of equal Group numbers, closed when the number changes: 1, 1, 2, 2, 2
        // gives the ranges 0 to 1 and 2 to 4. The first pad of the side must carry group 1, since
        // g starts there.
        int g = 1, start = 0;
        auto stepAndLog = [&](int end) -> bool {
            if (atOnce && !changed[size_t(sidePad(side, end).Group)])
                return true;
            int k = 0;
            // A side that never combines is stepped once: nothing to keep for it.
            StepRangeOnce(side, first, last, start, end, &k, combinings > 0 || atOnce ? known : nullptr);
            if (!FoHaltPad.isEmpty())
                return false;
            // A selected range replaces the group's range, and its last pad names the group.
            FOTxt += prefix + QString::number(sidePad(side, selected ? last : end).Group) + QStringLiteral(" = ")
                     + QString::number(k) + kCrLf;
            return true;
        };
        for (int i = 0; i <= lastPad; ++i) {
            if (sidePad(side, i).Group != g) {
                g = sidePad(side, i).Group;
                if (!stepAndLog(i - 1))
                    return;
                start = selected ? last + 1 : i;
            }
        }
        // The last group has no change of number after it, so it is stepped here.
        if (!stepAndLog(lastPad))
            return;
        // A side of more than ExactSidePads pads combines through CombineGroups only
        // WholeSidePasses times, then through CombineAllGroups. From then on only groups flagged
        // in changed are stepped again.
        if (int(idx.size()) > ExactSidePads && combinings >= WholeSidePasses) {
            // The position is taken before the combining, so the heading lands ahead of whatever
            // text the combining adds to FOTxt.
            const qsizetype at = FOTxt.size();
            if (!CombineAllGroups(side, changed))
                return;
            if (!atOnce)
                FOTxt.insert(at, w + QStringLiteral(" Side Of More Than ") + QString::number(ExactSidePads)
                                     + QStringLiteral(" Pads: Close Groups Combined All At Once From Here") + kCrLf);
            atOnce = true;
        } else if (CombineGroups(w)) {
            ++combinings;
        } else {
            return;
        }
    }
}

// A worker keeps its current tier to itself and notes that it wrote one, so it does not touch the
// shared state. Code here should set the tier through this method, as StepRangeOnce relies on the
// count.
void FanOutEngine::setCurTier(float t)
{
    ++curTierWrites_;
    if (worker_) {
        curTier_ = t;
        wroteCurTier_ = true;
    } else {
        svc_.state.CurTier = t;
    }
}

} // namespace tess
