// The fan-out of crowded dies: stretches of pads closer than their bond pads fit, whose groups
// grow into each other and are combined, with the sample's settings.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "fanout/CrowdedDie.h"
#include "fanout/FanOutEngine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace tess {
namespace {

struct CrowdedRun {
    CrowdedRun(const test::CrowdedDie &die, bool sidesOnThreads, int wholeSidePasses = 0)
    {
        EXPECT_TRUE(dir.isValid());
        test::makeCrowdedDie(s, die, dir.path());
        engine.settings = test::sampleFanOutSettings();
        engine.ParallelFromPads = sidesOnThreads ? 0 : size_t(-1);
        if (wholeSidePasses > 0)
            engine.WholeSidePasses = wholeSidePasses;
        engine.ClearFanOut();
        done = engine.ExecuteFanOut();
        QFile f(engine.FanOutStatisticsFile());
        if (f.open(QIODevice::ReadOnly))
            report = f.readAll();
    }

    // The report, and every stored number of every pad bit for bit with its group.
    QString digest() const
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(report);
        for (const DiePad &p : s.Pads) {
            h.addData(p.PadName.toUtf8());
            h.addData(p.GroupMark.toUtf8());
            const qint64 group = p.Group;
            h.addData(QByteArrayView(reinterpret_cast<const char *>(&group), sizeof group));
            for (float f : {p.WBPX1, p.WBPX2, p.WBPX, p.WBPY1, p.WBPY2, p.WBPY, p.WBPRot, p.WBPCornerX1,
                            p.WBPCornerX2, p.WBPCornerX3, p.WBPCornerX4, p.WBPCornerY1, p.WBPCornerY2,
                            p.WBPCornerY3, p.WBPCornerY4, p.WBPCoreX1, p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4,
                            p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3, p.WBPCoreY4, p.SBPSiteX, p.SBPSiteY})
                h.addData(QByteArrayView(reinterpret_cast<const char *>(&f), sizeof f));
        }
        return QString::fromLatin1(h.result().toHex());
    }

    int lines(const char *text) const { return int(report.count(text)); }

    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    FanOutEngine engine{Services{s, prompter, view}};
    bool done = false;
    QByteArray report;
};

// A die of real size with crowded stretches (500 pads a side in 32 groups, each combined with
// the next) keeps its bond pads and its report bit for bit as the engine left them when every
// combining stepped the whole side again.
TEST(FanOutCrowded, DieOfRealSizeKeepsItsResultsBitForBit)
{
    test::CrowdedDie die;
    die.pads = 2000;
    die.stretch = 16;
    const CrowdedRun run(die, true);
    ASSERT_TRUE(run.done) << run.prompter.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(run.lines("Combining Group "), 4 * 20) << "the stretches are combined";
    EXPECT_TRUE(run.digest().startsWith(QLatin1String("3a15adcff6d5c8f3"))) << run.digest().toStdString();
}

// A crowded side whose groups are combined one by one, hundreds of times: the steps made and the
// report's lines grow with the pads, not with their square (four times the pads, sixteen times
// the lines and steps, when each combining stepped and logged the whole side again).
TEST(FanOutCrowded, WorkAndReportGrowWithThePads)
{
    test::CrowdedDie die;
    die.pads = 2048;
    const CrowdedRun small(die, true);
    die.pads = 8192;
    const CrowdedRun large(die, true);
    ASSERT_TRUE(small.done) << small.prompter.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(large.done) << large.prompter.messages().join(QLatin1Char('|')).toStdString();
    const char *stepLines = "Step Count Group ";
    EXPECT_GT(large.lines("Combining Group "), 4 * 400) << "every side combines its groups many times";
    EXPECT_LE(large.lines(stepLines), 5 * small.lines(stepLines));
    EXPECT_LE(large.engine.StepsRun, 5 * small.engine.StepsRun);
    EXPECT_LE(large.report.size(), 5 * small.report.size());
}

// Combined all at once, the groups of a crowded side still end with their clearances kept, and
// every combining is logged: the groups formed less those left.
TEST(FanOutCrowded, GroupsCombinedAtOnceEndApartAndAreLogged)
{
    test::CrowdedDie die;
    die.pads = 512;
    CrowdedRun run(die, false, 1);
    ASSERT_TRUE(run.done);
    for (const char *side : {"Left", "Bottom", "Right", "Top"})
        EXPECT_FALSE(run.engine.CombineGroups(QString::fromLatin1(side))) << side;
    int groupsLeft = 0;
    for (const auto *list : {&run.s.LeftPads, &run.s.BottomPads, &run.s.RightPads, &run.s.TopPads})
        groupsLeft += list->empty() ? 0 : list->back().Group;
    const int groupsFormed = 4 * (die.pads / 4 / die.stretch);
    EXPECT_EQ(run.lines("Combining Group "), groupsFormed - groupsLeft);
    // With one whole-side pass the later passes step only the combined groups.
    EXPECT_LT(run.lines("Step Count Group "), 2 * groupsFormed + run.lines("Combining Group "));
}

} // namespace
} // namespace tess
