// The fan-out of crowded dies: stretches of pads closer than their bond pads fit, whose groups
// grow into each other and are combined. A side of up to ExactSidePads pads must come out as the
// literal passes (tests/fanout/FanOutReference.h) leave it, bit for bit, however often it
// combines; only a longer side may combine at once, and its log says where.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "fanout/CrowdedDie.h"
#include "fanout/FanOutEngine.h"
#include "fanout/FanOutReference.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace tess {
namespace {

struct RunOptions {
    FanOutSettings settings = test::sampleFanOutSettings();
    bool clearFirst = true;
    bool keepPinOrder = false;
    bool literal = false;       // the side passes of FanOutReference.h
    bool sidesOnThreads = true;
    int exactSidePads = -1;     // -1: the engine's own bound
    int wholeSidePasses = -1;
};

struct CrowdedRun {
    CrowdedRun(const test::CrowdedDie &die, const RunOptions &o = {})
    {
        EXPECT_TRUE(dir.isValid());
        test::makeCrowdedDie(s, die, dir.path());
        s.FoKeepPinOrder = o.keepPinOrder;
        engine.settings = o.settings;
        engine.ParallelFromPads = o.sidesOnThreads ? 0 : size_t(-1);
        if (o.exactSidePads >= 0)
            engine.ExactSidePads = o.exactSidePads;
        if (o.wholeSidePasses >= 0)
            engine.WholeSidePasses = o.wholeSidePasses;
        if (o.literal)
            test::useLiteralSidePasses(engine, s);
        if (o.clearFirst)
            engine.ClearFanOut();
        done = engine.ExecuteFanOut();
        QFile f(engine.FanOutStatisticsFile());
        if (f.open(QIODevice::ReadOnly))
            report = f.readAll();
    }

    // Every stored number of a pad, bit for bit.
    static QByteArray numbers(const DiePad &p)
    {
        QByteArray b;
        for (float f : {p.WBPX1, p.WBPX2, p.WBPX, p.WBPY1, p.WBPY2, p.WBPY, p.WBPRot, p.WBPCornerX1, p.WBPCornerX2,
                        p.WBPCornerX3, p.WBPCornerX4, p.WBPCornerY1, p.WBPCornerY2, p.WBPCornerY3, p.WBPCornerY4,
                        p.WBPCoreX1, p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4, p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3,
                        p.WBPCoreY4, p.SBPSiteX, p.SBPSiteY})
            b.append(reinterpret_cast<const char *>(&f), sizeof f);
        return b;
    }
    static QByteArray padBytes(const DiePad &p)
    {
        return p.PadName.toUtf8() + ' ' + p.GroupMark.toUtf8() + ' ' + QByteArray::number(p.Group) + ' ' + numbers(p);
    }

    // The report, and every pad with its group.
    QString digest() const
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(report);
        for (const DiePad &p : s.Pads) {
            h.addData(p.PadName.toUtf8());
            h.addData(p.GroupMark.toUtf8());
            const qint64 group = p.Group;
            h.addData(QByteArrayView(reinterpret_cast<const char *>(&group), sizeof group));
            h.addData(numbers(p));
        }
        return QString::fromLatin1(h.result().toHex());
    }

    int lines(const char *text) const { return int(engine.FOTxt.count(QLatin1String(text))); }
    // The combinings logged for one side.
    int combinings(const char *side) const
    {
        const QString log = engine.FOTxt;
        const qsizetype from = log.indexOf(QLatin1String(side) + QLatin1String(" Fanout"));
        const qsizetype to = log.indexOf(QLatin1String("Fanout"), from + 8);
        return int(log.mid(from, to < 0 ? -1 : to - from).count(QLatin1String("Combining Group ")));
    }

    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    FanOutEngine engine{Services{s, prompter, view}};
    bool done = false;
    QByteArray report;
};

// What differs between two runs of one die, the first difference of each kind; empty when
// they agree bit for bit: the outcome and messages (a halt names its pad), the log and the
// report, every pad.
std::string differences(const CrowdedRun &a, const CrowdedRun &b)
{
    std::string out;
    if (a.done != b.done)
        out += "one run halted, the other did not; ";
    if (a.prompter.messages() != b.prompter.messages())
        out += "messages: " + a.prompter.messages().join(QLatin1Char('|')).toStdString() + " against "
               + b.prompter.messages().join(QLatin1Char('|')).toStdString() + "; ";
    if (a.engine.FOTxt != b.engine.FOTxt) {
        const QStringList la = a.engine.FOTxt.split(QStringLiteral("\r\n"));
        const QStringList lb = b.engine.FOTxt.split(QStringLiteral("\r\n"));
        qsizetype i = 0;
        while (i < la.size() && i < lb.size() && la[i] == lb[i])
            ++i;
        out += "log line " + std::to_string(i + 1) + ": \"" + la.value(i).toStdString() + "\" against \""
               + lb.value(i).toStdString() + "\"; ";
    }
    if (a.report != b.report)
        out += "report files differ; ";
    if (a.s.Pads.size() != b.s.Pads.size())
        return out + "pad counts differ";
    for (size_t j = 0; j < a.s.Pads.size(); ++j)
        if (CrowdedRun::padBytes(a.s.Pads[j]) != CrowdedRun::padBytes(b.s.Pads[j])) {
            out += "pad " + a.s.Pads[j].PadName.toStdString() + " differs";
            break;
        }
    return out;
}

// A die and its settings drawn from a seed.
struct RandomDie {
    test::CrowdedDie die;
    RunOptions options;
    std::string tiers;

    // A crowded die has short stretches close together on all four tiers, so that its groups
    // grow into each other and most of them are combined.
    RandomDie(unsigned seed, int maxPerSide, bool crowded)
    {
        unsigned x = seed * 2654435761u + 12345u;
        auto draw = [&x](int lo, int hi) {
            x = x * 1664525u + 1013904223u;
            return lo + int((x >> 8) % unsigned(hi - lo + 1));
        };
        const int most = draw(2, maxPerSide);
        for (int &n : die.sides)
            n = draw(most * 3 / 4, most);
        die.stretch = crowded ? draw(2, 4) : draw(1, 16);
        die.pitch = float(crowded ? draw(20, 30) : draw(20, 60));
        // A gap of up to three pitches: wide enough from about one and a half for the stretches to
        // start as groups of their own.
        die.gap = die.pitch * float(draw(crowded ? 20 : 10, 30)) / 10;
        if (crowded || draw(0, 1)) {
            // All four tiers in some order, as crowded dies are laid out.
            tiers = "0123";
            for (int i = 3; i > 0; --i)
                std::swap(tiers[size_t(i)], tiers[size_t(draw(0, i))]);
        } else {
            const int kinds = draw(1, 4);
            for (int i = 0; i < kinds; ++i)
                tiers += char('0' + draw(0, 3));
        }
        die.tiers = tiers.c_str();
        FanOutSettings &s = options.settings;
        s.Effort = draw(1, 5);
        s.CenterGroups = draw(0, 1);
        s.CenterWireAngle = draw(0, 3) == 0;
        s.Accelerate = draw(0, 3) != 0;
        s.TierOverRun = draw(0, 3) == 0 ? 0 : 20;
        options.keepPinOrder = draw(0, 1);
        die.listedAround = options.keepPinOrder;
        options.clearFirst = draw(0, 1);
        // Sides one after the other only on the smaller dies, which would take long otherwise.
        options.sidesOnThreads = maxPerSide > 160 || draw(0, 1);
        if (!options.clearFirst)
            die.offset = float(draw(0, 30));
    }

    std::string describe(unsigned seed) const
    {
        return "seed " + std::to_string(seed) + ": sides " + std::to_string(die.sides[0]) + "/"
               + std::to_string(die.sides[1]) + "/" + std::to_string(die.sides[2]) + "/" + std::to_string(die.sides[3])
               + ", stretch " + std::to_string(die.stretch) + ", pitch " + std::to_string(int(die.pitch)) + ", gap "
               + std::to_string(int(die.gap)) + ", tiers " + tiers + ", Effort "
               + std::to_string(options.settings.Effort) + (options.settings.CenterGroups ? ", centred" : "")
               + (options.settings.CenterWireAngle ? ", by wire angle" : "")
               + (options.settings.Accelerate ? ", accelerated" : "") + (options.keepPinOrder ? ", pin order" : "")
               + (options.clearFirst ? ", cleared" : ", offset " + std::to_string(int(die.offset)));
    }
};

// Runs the die by the engine and by the literal passes; the two must agree bit for bit.
void expectLiteralResult(const test::CrowdedDie &die, RunOptions options, const std::string &what)
{
    SCOPED_TRACE(what);
    options.literal = false;
    const CrowdedRun engine(die, options);
    options.literal = true;
    const CrowdedRun literal(die, options);
    EXPECT_EQ(differences(engine, literal), "");
}

// Random crowded dies, many small and a few of up to 512 pads a side, each run by the engine and
// by the literal passes: every bond pad, a halt and its message, the log and the report agree bit
// for bit, however many combinings a side needs.
TEST(FanOutCrowded, RandomDiesComeOutAsTheLiteralPassesLeaveThem)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const RandomDie r(seed, seed <= 30 ? 24 : seed <= 56 ? 160 : 512, seed % 3 == 0);
        expectLiteralResult(r.die, r.options, r.describe(seed));
    }
}

// The bounds of the engine's rules: sides that combine 31, 32 and 33 times, and sides of 1,023
// and 1,024 pads that combine 34 times, agree with the literal passes. A side of 1,025 pads that
// combines as often switches to combining at once after its 32nd combining, and its log says so
// once, there.
TEST(FanOutCrowded, BoundsOfTheRulesKeepTheLiteralResult)
{
    struct Case {
        std::array<int, 4> sides;
        int stretch;
        int combinings; // of every side
    };
    const Case cases[] = {
        {{64, 64, 64, 64}, 2, 31},
        {{66, 66, 66, 66}, 2, 32},
        {{68, 68, 68, 68}, 2, 33},
        {{1023, 1024, 1024, 1024}, 30, 34},
    };
    RunOptions o;
    o.settings.Effort = 1; // the same combinings in fewer steps
    for (const Case &c : cases) {
        test::CrowdedDie die;
        die.sides = c.sides;
        die.stretch = c.stretch;
        die.gap = 60;
        const std::string what = std::to_string(c.sides[0]) + " pads a side in stretches of " + std::to_string(c.stretch);
        SCOPED_TRACE(what);
        const CrowdedRun run(die, o);
        for (const char *side : {"Left", "Bottom", "Right", "Top"})
            EXPECT_EQ(run.combinings(side), c.combinings) << side;
        RunOptions literal = o;
        literal.literal = true;
        EXPECT_EQ(differences(run, CrowdedRun(die, literal)), "");
        EXPECT_EQ(run.lines("All At Once"), 0);
    }

    test::CrowdedDie die;
    die.sides = {1024, 1024, 1025, 1024};
    die.stretch = 30;
    die.gap = 60;
    const CrowdedRun run(die, o);
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.combinings("Right"), 34);
    const QString log = run.engine.FOTxt;
    const QString line = QStringLiteral("Right Side Of More Than 1024 Pads: Close Groups Combined All At Once From Here");
    EXPECT_EQ(log.count(QLatin1String("All At Once")), 1);
    // After the step-count lines that follow the 32nd combining of the side.
    const qsizetype at = log.indexOf(line);
    const qsizetype from = log.indexOf(QLatin1String("Right Fanout"));
    ASSERT_GT(at, from);
    EXPECT_EQ(log.mid(from, at - from).count(QLatin1String("Combining Group ")), 32);
    EXPECT_TRUE(log.mid(at - 40, 40).contains(QLatin1String("Step Count Group ")));
    EXPECT_TRUE(log.mid(at + line.size(), 20).startsWith(QLatin1String("\r\nCombining Group ")));
}

// Crowded dies with the sample's settings whose sides combine often or halt: 256 pads in
// stretches of two (31 combinings a side), 288 (35), 400 (halted at a pad of the top side) and
// 1,000 pads in stretches of three (halted at pad 1). They come out as the literal passes leave
// them, halts included.
TEST(FanOutCrowded, CrowdedDiesThatCombineOftenOrHaltKeepTheLiteralResult)
{
    struct Case {
        int pads, stretch;
        float gap;
        const char *halt; // "" for a run that completes
    };
    const Case cases[] = {{256, 2, 60, ""}, {288, 2, 60, ""}, {400, 2, 60, "399"}, {1000, 3, 48, "1"}};
    for (const Case &c : cases) {
        test::CrowdedDie die;
        die.pads = c.pads;
        die.stretch = c.stretch;
        die.gap = c.gap;
        const std::string what = std::to_string(c.pads) + " pads";
        SCOPED_TRACE(what);
        const CrowdedRun run(die);
        EXPECT_EQ(run.done, *c.halt == 0);
        if (*c.halt)
            EXPECT_EQ(run.prompter.messages().join(QLatin1Char('|')).toStdString(),
                      "Pad " + std::string(c.halt) + " outside tier boundary.\r\nFanout process halted.");
        RunOptions literal;
        literal.literal = true;
        EXPECT_EQ(differences(run, CrowdedRun(die, literal)), "");
    }
}

// A side of more than ExactSidePads pads combines every close pair at once after its first
// WholeSidePasses combinings: its groups still end apart, every combining is logged (the groups
// formed less those left), only the groups that took in a neighbour are stepped again, and one
// line says where the faster rule starts.
TEST(FanOutCrowded, LongSidesCombineAtOnceAndSaySo)
{
    test::CrowdedDie die;
    die.pads = 512;
    RunOptions o;
    o.sidesOnThreads = false;
    o.exactSidePads = 100;
    o.wholeSidePasses = 1;
    CrowdedRun run(die, o);
    ASSERT_TRUE(run.done);
    for (const char *side : {"Left", "Bottom", "Right", "Top"})
        EXPECT_FALSE(run.engine.CombineGroups(QString::fromLatin1(side))) << side;
    int groupsLeft = 0;
    for (const auto *list : {&run.s.LeftPads, &run.s.BottomPads, &run.s.RightPads, &run.s.TopPads})
        groupsLeft += list->empty() ? 0 : list->back().Group;
    const int groupsFormed = 4 * (die.pads / 4 / die.stretch);
    EXPECT_EQ(run.lines("Combining Group "), groupsFormed - groupsLeft);
    EXPECT_LT(run.lines("Step Count Group "), 2 * groupsFormed + run.lines("Combining Group "));
    const QString line = QStringLiteral("\r\nTop Side Of More Than 100 Pads: Close Groups Combined All At Once From "
                                        "Here\r\nCombining Group ");
    EXPECT_EQ(run.engine.FOTxt.count(line), 1) << "after the first combining of the side";
    EXPECT_EQ(run.lines("Close Groups Combined All At Once From Here"), 4);
}

// The faster rule of long sides: the steps made and the report's lines grow with the pads, not
// with their square (four times the pads, sixteen times the lines and steps, when each combining
// stepped and logged the whole side again).
TEST(FanOutCrowded, LongSidesWorkAndReportGrowWithThePads)
{
    RunOptions o;
    o.exactSidePads = 0;
    test::CrowdedDie die;
    die.pads = 2048;
    const CrowdedRun small(die, o);
    die.pads = 8192;
    const CrowdedRun large(die, o);
    ASSERT_TRUE(small.done) << small.prompter.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(large.done) << large.prompter.messages().join(QLatin1Char('|')).toStdString();
    const char *stepLines = "Step Count Group ";
    EXPECT_GT(large.lines("Combining Group "), 4 * 400) << "every side combines its groups many times";
    EXPECT_LE(large.lines(stepLines), 5 * small.lines(stepLines));
    EXPECT_LE(large.engine.StepsRun, 5 * small.engine.StepsRun);
    EXPECT_LE(large.report.size(), 5 * small.report.size());
}

// A die of real size with crowded stretches (500 pads a side in 32 groups, each combined with
// the next) keeps its bond pads and its report bit for bit as the engine left them when every
// combining stepped the whole side again.
TEST(FanOutCrowded, DieOfRealSizeKeepsItsResultsBitForBit)
{
    test::CrowdedDie die;
    die.pads = 2000;
    die.stretch = 16;
    const CrowdedRun run(die);
    ASSERT_TRUE(run.done) << run.prompter.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(run.lines("Combining Group "), 4 * 20) << "the stretches are combined";
    EXPECT_TRUE(run.digest().startsWith(QLatin1String("3a15adcff6d5c8f3"))) << run.digest().toStdString();
}

} // namespace
} // namespace tess
