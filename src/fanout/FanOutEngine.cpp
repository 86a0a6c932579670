/*
 * Moves bond pads along the sides of the die: ExecuteFanOut runs the fan-out, ClearFanOut puts
 * pads back at their own positions. A run checks its preconditions, assigns the pads to four
 * sides, sets the tier limits, forms the groups and works through the enabled sides; EndSides then
 * rebuilds the edge lists. Meanwhile side_ holds indices into Pads, not copies, so Pads must keep
 * its order and size from BeginSides to EndSides. StoreCores writes the results still waiting in
 * cores_ to the pads.
 */
#include "fanout/FanOutEngine.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "fanout/FanOutSides.h"

#include <QFile>

namespace tess {

// The place in kWords becomes the side's value, so the table must follow the enum. The match is
// exact; on a failure Left is only a filler and the caller has to look at ok.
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
    // Counts down so that of pads with the same name the first one stays in the map.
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
            // With three pads on the first side, entry 1 of the second is looked for at Pads[4].
            // An entry whose name is nowhere in Pads is dropped, so idx can be shorter than the
            // list.
            if (at < st.Pads.size() && st.Pads[at].PadName == list[i].PadName)
                idx.push_back(int(at));
            else if (const auto it = byName.constFind(list[i].PadName); it != byName.constEnd())
                idx.push_back(it.value());
        }
        offset += int(list.size());
        mergeRuns_[size_t(s)].clear();
    }
}

// Needs Pads laid out side after side with these counts: 3, 2, 0 and 4 give the indices 0-2, 3-4,
// none and 5-8.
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
    // Emptied so that a second call does not store the same results again.
    cores_.clear();
}

void FanOutEngine::EndSides()
{
    ProgramState &st = svc_.state;
    // Has to come before the lists are filled, as they take copies of the pads and would miss the
    // pending results.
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

// ---- The run ------------------------------------------------------------------------------

void FanOutEngine::SetTierBoundaries()
{
    // For a scaled outline from 0 to 1000, Dist 100 and BPH 40, the limits are -120 and 1120. An
    // over-run of 10 widens these 1240 by 124 in all, 62 at each end, giving -182 and 1182.
    // Inactive tiers keep their old limits.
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

bool FanOutEngine::Halt()
{
    // Ends the sides first, so the redraw and the edge lists show the pads as far as the run got.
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
    // A failure here only warns; the run goes on without the file.
    if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        NoteUnwrittenFile(work.fileName());
        svc_.prompter.message(QStringLiteral("The fan-out work file cannot be written:") + kCrLf
                                  + SlashPath(work.fileName()),
                              kFanoutError, MsgIcon::Warning);
    }

    // SetTierBoundaries divides by both scales, so a zero has to stop the run before it.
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
    // Without both hooks cores_ stays empty and StoreCores has nothing to do.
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
    // A halted run still stores its results through Halt, but gets no statistics, report or
    // cleanMerge.
    if (!RunSides(sides))
        return Halt();

    AppendFanOutStatistics();
    WriteFanOutReport();
    EndSides();
    // Comes after EndSides, when the pending results are in Pads and inRun_ is off.
    if (placement.cleanMerge)
        placement.cleanMerge(svc_);
    svc_.view.drawDieData();
    return true;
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
        // A pad on a side not enabled, or an unselected one when All is off, is not put back but
        // still goes through snapToTier.
        if (enabled(c) && (settings.All || !p.Selected.isEmpty())) {
            const bool lr = c == QLatin1Char('L') || c == QLatin1Char('R');
            // A reference, so assigning to it moves the pad itself, along Y on the left and right
            // and along X otherwise.
            float &at = lr ? p.WBPY : p.WBPX;
            at = lr ? (p.SDPad ? p.SDY : p.Y) : (p.SDPad ? p.SDX : p.X);
            if (st.FoKeepPinOrder && !p.Placed.isEmpty()) {
                // A pick-and-placed pad stays beside the pad it was placed at, on its own side.
                const int k = p.PlaceBefore ? i + 1 : i - 1;
                if (k >= 0 && k < n && PadSide(st.Pads[size_t(k)]) == c) {
                    // With the neighbour at 500 the pad goes to 501 if PlaceBefore is set and to
                    // 499 if not. The neighbour at i - 1 was already handled in this pass, the one
                    // at i + 1 not yet.
                    const DiePad &q = st.Pads[size_t(k)];
                    at = (lr ? q.WBPY : q.WBPX) + (p.PlaceBefore ? 1.0f : -1.0f);
                }
            } else if (!st.FoKeepPinOrder) {
                p.Placed.clear();
            }
            // The box along the side follows the centre, so the corners come out where it stands.
            if (const int t = tierOf(p); t >= 0) {
                // A scale of 2 and a BPW of 80 give a half of 80, so a centre at 500 gets corners
                // at 420 and 580.
                const float half = (lr ? st.ScaleY : st.ScaleX) * st.Tiers[size_t(t)].BPW / 2;
                (lr ? p.WBPY1 : p.WBPX1) = at - half;
                (lr ? p.WBPY2 : p.WBPX2) = at + half;
            }
        }
        placement.snapToTier(st, i);
    }
    // Runs once after the loop, when the positions of all pads are set.
    placement.snapBondPadsToTier(svc_, QStringLiteral("A"));
}

} // namespace tess
