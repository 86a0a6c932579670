// Targets of the stacked device editor's files: another design's KLD file read as the stacked
// die, and the stitch file.
#include "FuzzTargets.h"
#include "FuzzSession.h"

#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "editors/StackedDie.h"

#include <QFile>

namespace tess::fuzz {

namespace {
// The small design read once, with a stacked die on it; every input gets a copy.
const ProgramState &stackedDesignState()
{
    static const ProgramState *design = [] {
        auto *s = new ProgramState(SmallDesign());
        QFile k(SourcePath(QStringLiteral("fuzz/seeds/stackedkld/stack2.kld")));
        StackedDieData die;
        if (k.open(QIODevice::ReadOnly) && ParseStackedKldBytes(*s, k.readAll(), {}, die).ok)
            CommitStackedDie(*s, die, FuzzFolder() + QStringLiteral("stack2.kld"));
        return s;
    }();
    return *design;
}
} // namespace

void runStackedKld(const QByteArray &data)
{
    ProgramState s = stackedDesignState();
    QStringList parts;
    for (const NamePair &c : s.Components)
        parts << c.Name1;
    StackedDieData die;
    if (!ParseStackedKldBytes(s, data, parts, die).ok)
        return;
    // What the editor does with a die it has read: take it over, turn it, move it, pick a pad.
    CommitStackedDie(s, die, FuzzFolder() + QStringLiteral("fuzz.kld"));
    TurnStackedDie(s, 90);
    ShiftStackedDie(s, 15, -15);
    TurnStackedDie(s, 0);
    for (DiePad &p : s.Pads)
        if (p.SDPad)
            SetSDPSite(s, p);
    if (!die.Pads.empty() && !s.Pads.empty())
        PlaceStackedPad(s, die.Pads.front().PadName, s.Pads.front().PadName, true);
    FillEdgeLists(s);
}

void runStitchFile(const QByteArray &data)
{
    const StitchFileParse r = ParseStitchFile(stackedDesignState(), data);
    if (r.ok)
        StitchFileLines(r.stitches, FuzzFolder() + QStringLiteral("fuzz.stch"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

} // namespace tess::fuzz
