// Whole fan-out runs with the tier subsystem's real placement on generated designs of varied
// kinds, each reduced to a checksum of everything the run leaves: every stored number of every
// pad bit for bit, the groups, the edge lists, the log and report, the messages and the step
// count. The checksums were taken from the engine before its speed work; a change that moves
// any bond pad by one bit, or any line of a report, shows here. They hold for this build's
// math library (the bond pads are turned with its sines and arc tangents).
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutEngine.h"
#include "tiers/Snap.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tess {
namespace {

struct TierSpec {
    float dist, bpw, bph, p2p, w2p, wire;
    float bulge = 0; // > 0: an arced tier
};

struct DesignSpec {
    const char *name;
    int perSide;
    float scaleX, scaleY;
    float pitch;                  // die pads apart along a side, user units
    int clusterEvery;             // a wider gap after this many pads (0: none)
    std::vector<TierSpec> tiers;
    const char *tierPattern;      // tier digit of pad i along each side, repeated
    FanOutSettings settings;
    bool clearFirst = true;       // otherwise the bond pads start where the generator puts them
    bool dynamicSnap = false;
    bool keepPinOrder = false;
    bool bondSites = false;       // bond-site offsets at both wire ends
    bool mergedSplits = false;    // every 7th pad split in three segments sharing one bond pad
    bool selectSome = false;      // block selection of a run of pads (for a "Selected" run)
    const char *expected;         // checksum prefix
};

FanOutSettings opts(int effort, bool centre, bool accel, bool wireAngle = false, int overRun = 0)
{
    FanOutSettings s;
    s.Left = s.Right = s.Top = s.Bottom = true;
    s.All = true;
    s.Effort = effort;
    s.CenterGroups = centre;
    s.Accelerate = accel;
    s.CenterWireAngle = wireAngle;
    s.TierOverRun = overRun;
    return s;
}

void makeDesign(ProgramState &s, const DesignSpec &d, const QString &folder)
{
    s.ScaleX = d.scaleX;
    s.ScaleY = d.scaleY;
    const float side = d.pitch * float(d.perSide + 1 + (d.clusterEvery ? d.perSide / d.clusterEvery : 0) * 2);
    s.DieOutlineSX = s.DieOutlineSY = 1000;
    s.DieOutlineEX = 1000 + side * d.scaleX;
    s.DieOutlineEY = 1000 + side * d.scaleY;
    s.DiePicWidth = 2000 + side * d.scaleX;
    s.DiePicHeight = 2000 + side * d.scaleY;
    s.DieWidth = s.DieHeight = QString::number(double(side));
    s.DiePrecision = QStringLiteral("0.000");
    s.CurrentProjectFile = folder + QStringLiteral("/design.prj");
    s.WorkFolder = folder + QLatin1Char('/');
    s.DynamicSnap = d.dynamicSnap;
    s.FoKeepPinOrder = d.keepPinOrder;
    s.DieView.BlockSelect = d.selectSome;
    for (size_t t = 0; t < d.tiers.size(); ++t) {
        const TierSpec &ts = d.tiers[t];
        Tier &tier = s.Tiers[t];
        tier.Active = QStringLiteral("Y");
        tier.FlatArc = ts.bulge > 0 ? QStringLiteral("Arc") : QStringLiteral("Flat");
        tier.Bulge = ts.bulge;
        tier.Dist = ts.dist;
        tier.BPW = ts.bpw;
        tier.BPH = ts.bph;
        tier.P2P = ts.p2p;
        tier.W2P = ts.w2p;
        tier.Wire = ts.wire;
        tier.MaxLen = ts.dist * 1.5f;
        tier.MaxAngle = 30;
    }
    const int patternLength = int(std::strlen(d.tierPattern));
    const char *edges = "LBRT";
    unsigned seed = 12345;
    auto jitter = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 16) % 1000) / 1000.0f - 0.5f;
    };
    for (int e = 0; e < 4; ++e) {
        float along = 1000;
        for (int i = 0; i < d.perSide; ++i) {
            along += d.pitch + (d.clusterEvery && i && i % d.clusterEvery == 0 ? 2 * d.pitch : 0);
            const int t = d.tierPattern[(i + e) % patternLength] - '0';
            const bool split = d.mergedSplits && i % 7 == 3;
            for (int seg = 0; seg < (split ? 3 : 1); ++seg) {
                DiePad p;
                p.PadName = QString::number(e * d.perSide + i + 1);
                if (split) {
                    p.SplitSuffix = QString(QLatin1Char(char('a' + seg)));
                    p.PadName += p.SplitSuffix;
                    p.SplitPos = seg == 0 ? QStringLiteral("F") : seg == 2 ? QStringLiteral("L") : QStringLiteral("M");
                    p.MergeSBP = true;
                }
                p.Edge = QString(QLatin1Char(edges[e]));
                p.Tier = QString::number(t);
                const float a = along + float(seg) * 2;
                const float sx = d.scaleX, sy = d.scaleY;
                const float inX = 1000 + 10 * sx, outX = 1000 + (side - 10) * sx;
                const float inY = 1000 + 10 * sy, outY = 1000 + (side - 10) * sy;
                const float ax = 1000 + (a - 1000) * sx, ay = 1000 + (a - 1000) * sy;
                const float x = e == 0 ? inX : e == 2 ? outX : ax;
                const float y = e == 3 ? inY : e == 1 ? outY : ay;
                p.X1 = x - 4 * sx;
                p.X2 = x + 4 * sx;
                p.Y1 = y - 4 * sy;
                p.Y2 = y + 4 * sy;
                p.recomputeCentre();
                const TierSpec &ts = d.tiers[size_t(t)];
                const float outUser = ts.dist + ts.bph / 2;
                const float shift = jitter() * d.pitch * 1.5f;
                p.WBPX = e == 0 ? 1000 - outUser * sx : e == 2 ? s.DieOutlineEX + outUser * sx : x + shift * sx;
                p.WBPY = e == 3 ? 1000 - outUser * sy : e == 1 ? s.DieOutlineEY + outUser * sy : y + shift * sy;
                if (e == 0 || e == 2) {
                    p.WBPY += shift * sy;
                    p.WBPY1 = p.WBPY - sy * ts.bpw / 2;
                    p.WBPY2 = p.WBPY + sy * ts.bpw / 2;
                } else {
                    p.WBPX1 = p.WBPX - sx * ts.bpw / 2;
                    p.WBPX2 = p.WBPX + sx * ts.bpw / 2;
                }
                if (d.bondSites) {
                    p.SBPUseOffset = true;
                    p.SBPOffsetX = jitter() * ts.bpw / 2;
                    p.SBPOffsetY = jitter() * ts.bph / 2;
                    p.CBPUseOffset = i % 2 == 0;
                    p.CBPOffsetX = jitter() * 3;
                    p.CBPOffsetY = jitter() * 3;
                }
                if (d.selectSome && i >= d.perSide / 4 && i < d.perSide / 2)
                    p.Selected = QStringLiteral("Y");
                if (d.keepPinOrder && i % 5 == 2) {
                    p.Placed = QStringLiteral("Y");
                    p.PlaceBefore = i % 2 == 0;
                }
                s.Pads.push_back(p);
            }
        }
    }
    for (int j = 0; j < int(s.Pads.size()); ++j)
        SnapToTier(s, j);
}

// What a run leaves, as one checksum.
class RunDigest {
public:
    void add(const QByteArray &b)
    {
        const qint64 n = b.size();
        h_.addData(QByteArrayView(reinterpret_cast<const char *>(&n), sizeof n));
        h_.addData(b);
    }
    void add(const QString &s) { add(s.toUtf8()); }
    void add(qint64 v) { h_.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v)); }
    void add(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(qint64(bits));
    }
    void add(const DiePad &p)
    {
        add(p.PadName);
        add(p.GroupMark);
        add(p.Tier);
        add(p.Placed);
        add(qint64(p.Group));
        add(qint64(p.Seq));
        for (float f : {p.WBPX1, p.WBPX2, p.WBPX, p.WBPY1, p.WBPY2, p.WBPY, p.WBPRot, p.WBPCornerX1, p.WBPCornerX2,
                        p.WBPCornerX3, p.WBPCornerX4, p.WBPCornerY1, p.WBPCornerY2, p.WBPCornerY3, p.WBPCornerY4,
                        p.WBPCoreX1, p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4, p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3,
                        p.WBPCoreY4, p.SBPSiteX, p.SBPSiteY, p.CBPSiteX, p.CBPSiteY, p.CBPOffsetX, p.CBPOffsetY, p.X,
                        p.Y})
            add(f);
    }
    QString hex() const { return QString::fromLatin1(h_.result().toHex()); }

private:
    QCryptographicHash h_{QCryptographicHash::Sha256};
};

// A generated design in a folder of its own, with an engine set up for it.
struct DesignRun {
    explicit DesignRun(const DesignSpec &d)
    {
        EXPECT_TRUE(dir.isValid());
        makeDesign(s, d, dir.path());
        engine.settings = d.settings;
    }
    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    FanOutEngine engine{Services{s, prompter, view}};
};

// The checksum, and what the run did in words for a failure's message.
QString runDigest(const DesignSpec &d, std::string *summary, bool sidesOnThreads = false)
{
    DesignRun run(d);
    ProgramState &s = run.s;
    ScriptedPrompter &prompter = run.prompter;
    FanOutEngine &engine = run.engine;
    engine.ParallelFromPads = sidesOnThreads ? 0 : size_t(-1);
    if (d.clearFirst)
        engine.ClearFanOut();
    const bool done = engine.ExecuteFanOut();

    RunDigest h;
    h.add(qint64(done));
    h.add(qint64(engine.StepsRun));
    h.add(engine.FOTxt);
    h.add(engine.FoHaltPad);
    for (const QString &m : prompter.messages())
        h.add(m);
    QFile report(engine.FanOutStatisticsFile());
    h.add(report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray("no report"));
    for (const DiePad &p : s.Pads)
        h.add(p);
    for (const auto *list : {&s.LeftPads, &s.BottomPads, &s.RightPads, &s.TopPads}) {
        h.add(qint64(list->size()));
        for (const DiePad &p : *list)
            h.add(p);
    }
    *summary = (done ? "completed, " : "stopped, ") + std::to_string(engine.StepsRun) + " steps, "
               + std::to_string(s.Pads.size()) + " pads" + (engine.FoHaltPad.isEmpty() ? "" : ", halted at pad ")
               + engine.FoHaltPad.toStdString() + (prompter.messages().isEmpty() ? "" : ", said: ")
               + prompter.messages().join(QLatin1Char('|')).toStdString();
    return h.hex();
}

const TierSpec kInner{100, 10, 20, 3, 3, 1};
const TierSpec kOuter{200, 15, 20, 3, 3, 1};
const TierSpec kRing1{80, 12, 25, 4, 3, 2}, kRing2{150, 14, 25, 5, 4, 1.5f}, kRing3{230, 16, 30, 4, 4, 1};

TEST(FanOutResults, RunsOfVariedDesignsKeepTheirResultsBitForBit)
{
    const DesignSpec designs[] = {
        // Two tiers alternating, as the benchmark's dies: every pair of neighbours a wire and a pad.
        {"alternating", 60, 1, 1, 20, 0, {kInner, kOuter}, "10", opts(5, true, true), true, false, false, false,
         false, false, "c27c0765"},
        // Runs of one tier between others, groups cut by wide gaps, unequal scales and a tier over run.
        {"clusters", 45, 2.5f, 3.75f, 30, 9, {kRing1, kRing2, kRing3}, "0001211222100", opts(3, true, true, false, 20),
         true, false, false, false, false, false, "493bad6c"},
        // The same without acceleration, closer together.
        {"unaccelerated", 45, 2.5f, 3.75f, 26, 9, {kRing1, kRing2, kRing3}, "0001211222100",
         opts(3, true, false, false, 20), true, false, false, false, false, false, "690acabb"},
        // Wire-angle centring runs a pad past its tier's end: the run halts part way.
        {"wire angle", 45, 2.5f, 3.75f, 26, 9, {kRing1, kRing2, kRing3}, "0001211222100",
         opts(3, true, true, true, 20), true, false, false, false, false, false, "a2295238"},
        // Dynamic snap onto an arced outer tier, the most effort, no acceleration and no centring.
        {"arcs", 30, 1.5f, 1.5f, 24, 0, {{90, 12, 20, 3, 3, 1}, {170, 14, 22, 3, 3, 1, 40}}, "01101",
         opts(10, false, false), true, true, false, false, false, false, "134a2d5f"},
        // Dynamic snap with bond sites at both wire ends, split pads sharing one bond pad, kept pin order.
        {"sites", 28, 4, 4, 32, 6, {kInner, kOuter, {300, 16, 24, 3, 3, 1}}, "0120", opts(0, true, true), true, true,
         true, true, true, false, "e262889a"},
        // Split pads sharing one bond pad, turned where they stand.
        {"merged", 28, 4, 4, 32, 6, {kInner, kOuter, {300, 16, 24, 3, 3, 1}}, "0120", opts(4, true, true), true,
         false, false, false, true, false, "2e51219e"},
        // No clearing: the bond pads start scattered and crossed, and are pushed out of the tier.
        {"scattered", 40, 1, 2, 24, 0, {{60, 14, 18, 3, 3, 1}, {120, 14, 18, 3, 3, 1}}, "0011",
         opts(7, true, true, false, 10), false, false, false, false, false, false, "9b941695"},
        // A block of selected pads only.
        {"selected", 36, 3, 3, 20, 0, {kInner, kOuter}, "100", [] {
             FanOutSettings s = opts(5, true, true);
             s.All = false;
             return s;
         }(),
         true, false, false, false, false, true, "5fc37efe"},
        // Dense pads on a narrow tier: the first step halts.
        {"halt", 40, 1, 1, 6, 0, {{30, 20, 10, 4, 4, 1}}, "0", opts(5, true, true), true, false, false, false, false,
         false, "47b64640"},
    };
    for (const DesignSpec &d : designs) {
        // One side after the other, and the sides on threads side by side.
        for (const bool threads : {false, true}) {
            std::string summary;
            const QString digest = runDigest(d, &summary, threads);
            EXPECT_TRUE(digest.startsWith(QLatin1String(d.expected)))
                << d.name << (threads ? " on threads" : "") << " (" << summary << "): " << digest.toStdString();
        }
    }
}

// Dense pads on a narrow tier halt every side. On threads all four sides halt at once; the run
// takes the top side's halt, as one side after the other would, and leaves the later sides'
// pads as they were.
TEST(FanOutResults, SidesHaltingOnThreadsTakeTheFirstHalt)
{
    DesignSpec d{"halt", 40, 1, 1, 6, 0, {{30, 20, 10, 4, 4, 1}}, "0", opts(5, true, true), true, false, false,
                 false, false, false, ""};
    std::string summary;
    auto haltPad = [&summary] {
        const size_t at = summary.find("halted at pad ");
        return at == std::string::npos ? 0 : std::atoi(summary.c_str() + at + 14);
    };
    d.settings.Top = d.settings.Bottom = d.settings.Right = false;
    runDigest(d, &summary);
    EXPECT_TRUE(haltPad() >= 1 && haltPad() <= 40) << summary; // the left side halts on its own

    d.settings = opts(5, true, true);
    const QString alone = runDigest(d, &summary);
    EXPECT_GT(haltPad(), 120) << summary; // pads 121 to 160 lie on the top side
    EXPECT_EQ(runDigest(d, &summary, true), alone) << summary;
}

// Bond pads turned where they stand (no dynamic snap) with offset wire ends: each moved bond
// pad's wire end follows it, so the wire-to-pad measures see the wire where it now runs. With
// the wire ends left where the clearing put them this run pushes a pad past its tier and halts.
TEST(FanOutResults, OffsetWireEndsFollowTheirBondPadsWithoutDynamicSnap)
{
    const DesignSpec d{"offset sites", 28, 4, 4, 32, 6, {kInner, kOuter, {300, 16, 24, 3, 3, 1}}, "0120",
                       opts(5, true, true), true, false, false, true, false, false, ""};
    DesignRun run(d);
    ProgramState &s = run.s;
    FanOutEngine &engine = run.engine;
    engine.ClearFanOut();
    ASSERT_TRUE(engine.ExecuteFanOut()) << "halted at pad " << engine.FoHaltPad.toStdString();
    EXPECT_TRUE(run.prompter.messages().isEmpty());

    for (int j = 0; j < int(s.Pads.size()); ++j) {
        // The stored wire end is the one its bond pad's place and angle give.
        ProgramState fresh = s;
        UpdateBondSites(fresh, j);
        EXPECT_EQ(fresh.Pads[size_t(j)].SBPSiteX, s.Pads[size_t(j)].SBPSiteX) << j;
        EXPECT_EQ(fresh.Pads[size_t(j)].SBPSiteY, s.Pads[size_t(j)].SBPSiteY) << j;
    }
}

} // namespace
} // namespace tess
