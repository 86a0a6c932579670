#pragma once

#include "core/Services.h"
#include "fanout/FanOutGeometry.h"
#include "tiers/Snap.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace tess {

// The options of a fan-out as the Fan Out window's buttons copy them from its controls.
// Keep Edges and Keep Pin Order live in the program state, where the edge assignment reads them.
struct FanOutSettings {
    bool Clear = false;           // "Clear Fanout Before Executing"
    bool CenterGroups = false;    // "Center Groups"
    bool CenterWireAngle = false; // "Center Using Wire Angle"
    bool Left = false, Right = false, Top = false, Bottom = false;
    bool All = false;             // "All" (else "Selected")
    int Effort = 0;               // 0..10
    int TierOverRun = 0;          // percent
    bool Accelerate = false;      // read by every move
};

// How a moved bond pad is put back in shape: the tier subsystem's placement routines.
struct TierPlacement {
    std::function<void(ProgramState &, int padIndex)> orientBondPad;
    std::function<void(ProgramState &, int padIndex)> snapToTier;
    std::function<void(Services &, const QString &mode)> snapBondPadsToTier;
    // Lets split pads whose segments share one bond pad share it again (may be empty).
    std::function<void(Services &)> cleanMerge;
    // The turn in two halves (both or neither): the corners now, the straight core once the
    // run is over. The run reads only the corners, and turns every bond pad many times.
    std::function<void(ProgramState &, int padIndex, BondPadCore &, TurnCache &)> orientBondPadCorners;
    std::function<void(ProgramState &, int padIndex, BondPadCore &, TurnCache &)> storeBondPadCore;

    bool complete() const { return orientBondPad && snapToTier && snapBondPadsToTier; }
};

// The tier subsystem's routines.
TierPlacement standardTierPlacement();

// The die sides in the order of the edge lists.
enum class FoSide { Left = 0, Bottom = 1, Right = 2, Top = 3 };

// The fan-out engine: spaces the substrate bond pads of every side, group by group, along their
// tiers until the tiers' clearances hold, and reports wire lengths and angles.
//
// During a run the side lists are lists of indexes into Pads (built once, after the edge
// assignment), so a step reads and moves the pads where they are; the edge lists of the program
// state get the pads' final records when the run ends.
class FanOutEngine {
public:
    explicit FanOutEngine(Services services);

    FanOutSettings settings;
    TierPlacement placement;

    // The log box of the Fan Out window: the run replaces and extends it; a run that ends
    // normally writes it as the report.
    QString FOTxt;

    // Run state.
    float GroupPitch = 0;
    std::array<float, 4> TierMinX{}, TierMinY{}, TierMaxX{}, TierMaxY{}; // user units
    QString FoHaltPad;
    int FoQuietSteps = 0;
    ClearanceProbe probe; // probe.shortClearance is the step flag
    long long StepsRun = 0;  // steps made by the last run (all ranges)
    // Runs of at least this many tiered pads on two or more sides work the sides on threads
    // (below it a run takes a millisecond or so either way); the result is the same either way.
    size_t ParallelFromPads = 100;
    // A side of at most this many tiered pads combines one pair of groups at a time and is
    // stepped over as a whole after every combining, however many it needs. A longer side does
    // so for its first WholeSidePasses combinings only; from then on it combines every pair that
    // came too close at once and steps only the groups that took in a neighbour (a different
    // result, which its log says in one line), since its time and log would grow with the square
    // of its pads.
    int ExactSidePads = 1024;
    int WholeSidePasses = 32;
    // For tests: a side's passes by another rule, called with the engine (or the copy of it) that
    // runs the side.
    std::function<void(FanOutEngine &, FoSide)> sidePassRule;

    // The whole run: false when it could not start or was halted.
    bool ExecuteFanOut();
    // Puts the bond pads of the chosen sides straight out from their die pads again.
    void ClearFanOut();

    // The report's path for the current project ("" without a saved project).
    QString FanOutStatisticsFile() const;

    // Pieces of the run, open for tests. Each works on the side lists of the run in progress
    // (set up by BeginSides after GetEdges).
    void BeginSides();
    void FormFanOutGroups();
    void DropUntieredPads();
    bool CombineGroups(const QString &side);
    void StepGroup(FoSide side, int end, int start);
    void SpaceTopGroup(int end, int start) { StepGroup(FoSide::Top, end, start); }
    void SpaceLeftGroup(int end, int start) { StepGroup(FoSide::Left, end, start); }
    void SpaceBottomGroup(int end, int start) { StepGroup(FoSide::Bottom, end, start); }
    void SpaceRightGroup(int end, int start) { StepGroup(FoSide::Right, end, start); }
    void CenterGroup(int end, int start, const QString &letter);
    float NextSameTierDistance(const QString &side, int index, int last, int *groupAtIndex = nullptr,
                               int *groupFound = nullptr);
    float PreviousSameTierDistance(const QString &side, int index, int first);
    float FanOutAcceleration(const QString &side, float move = 0) const;
    bool SpreadMergedBondPad(const QString &name, bool forward, const QString &letter);
    void AppendFanOutStatistics();
    bool WriteFanOutReport();
    void SetTierBoundaries();
    // Writes the pads of the run back into the program state's edge lists.
    void EndSides();

    // The pads of a side in side order (indexes into Pads).
    const std::vector<int> &sideList(FoSide side) const { return side_[int(side)]; }
    DiePad &sidePad(FoSide side, int i);

private:
    float nextSameTier(FoSide side, int index, int last, int *groupAtIndex = nullptr, int *groupFound = nullptr);
    float previousSameTier(FoSide side, int index, int first);
    float acceleration(FoSide side) const;
    void ForwardPass(FoSide side, int start, int end);
    void BackwardPass(FoSide side, int end, int start);
    bool WriteBack(FoSide side, int i);
    // The side lists from the sides' counts of pads at the head of Pads.
    void BeginSides(const std::array<size_t, 4> &counts);
    void ReShape(int padIndex);
    void StoreCores();
    const CornerTable *table() const { return inRun_ ? &corners_ : nullptr; }
    void StepRange(FoSide side, int first, int last, int start, int end, int *stepCount);
    // A range whose last stepping left every pad of it as it found it, and what that stepping
    // reported. Stepped again from the same pads it would do the same.
    struct SteadyRange {
        int end = -1;
        std::vector<quint32> pads; // the fields a stepping reads or writes, bit for bit
        int steps = 0, quietSteps = 0;
        bool shortClearance = false;
        bool wroteTier = false;
        float tier = 0;
    };
    void rangeState(FoSide side, int start, int end, std::vector<quint32> &out) const;
    // StepRange, or what it would do without stepping a range that is known to stay as it is.
    void StepRangeOnce(FoSide side, int first, int last, int start, int end, int *stepCount,
                       std::vector<SteadyRange> *steady);
    void SidePasses(FoSide side);
    // The passes of the given sides in their order; false when one halted. Sides of enough pads
    // run side by side, each on its own copy of the run state.
    bool RunSides(const std::vector<FoSide> &sides);
    void setCurTier(float t);
    void MarkGroups(FoSide side);
    bool groupsTooClose(FoSide side, int i);
    bool sameTierTooClose(FoSide side, int i, int *groupA);
    void logCombining(int group);
    // Every pair of neighbouring groups that came too close combined at once, numbered and
    // logged as the one-at-a-time combining would; changed gets the groups (by their new
    // number) that took in a neighbour. False, with the groups marked anew, when none did.
    bool CombineAllGroups(FoSide side, std::vector<char> &changed);
    void LinkSameTier(FoSide side);
    bool Halt();

    Services svc_;
    std::array<std::vector<int>, 4> side_;
    // Per side position: the next and the previous pad of the same tier text (-1: none).
    std::array<std::vector<int>, 4> nextSame_, prevSame_;
    // Split pads sharing one bond pad: their run of segments in a side list, by name.
    std::array<QHash<QString, std::pair<int, int>>, 4> mergeRuns_;
    // While ExecuteFanOut runs: the turned corners in user units per pad, kept as the pads turn,
    // and per pad the straight core its last turn left to store at the end.
    bool inRun_ = false;
    CornerTable corners_;
    std::vector<BondPadCore> cores_;
    TurnCache turnCache_;
    // A copy of the engine running one side beside others: it keeps the tier it last set to
    // itself, as the program state's is written once in side order.
    bool worker_ = false;
    bool wroteCurTier_ = false;
    float curTier_ = 0;
    long long curTierWrites_ = 0;
};

// Side word ("Top", ...) or letter ("T", ...) of a side; `ok` false for any other text.
FoSide SideFromWord(const QString &word, bool *ok);
FoSide SideFromLetter(const QString &letter, bool *ok);

} // namespace tess
