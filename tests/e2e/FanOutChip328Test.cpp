// The sample design's fan-out script run by the built program on a copy of the sample: four
// tiers by net, assigned, snapped, fanned out with clear, centre and accelerate on all sides,
// saved, and its KLD file written. The saved project is read back and checked pad by pad, the
// run log replays to the same project, and the estimator reports on the KLD file.
#include "ScriptRun.h"

#include "core/ProgramState.h"
#include "core/ProjectOpen.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "support/OwnDisplay.h"
#include "tiers/Snap.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <array>
#include <map>

using namespace tess;
using namespace tess::e2e;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

// The turned box of a bond pad as its four corners.
std::array<QPointF, 4> corners(const DiePad &p)
{
    return {QPointF(p.WBPCornerX1, p.WBPCornerY1), QPointF(p.WBPCornerX2, p.WBPCornerY2),
            QPointF(p.WBPCornerX3, p.WBPCornerY3), QPointF(p.WBPCornerX4, p.WBPCornerY4)};
}

// Whether two convex quadrilaterals share more than a boundary: no edge normal of either
// separates them (boxes that only touch, or are less than `slack` into each other, do not count).
bool overlap(const std::array<QPointF, 4> &a, const std::array<QPointF, 4> &b, double slack)
{
    for (const auto *poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const QPointF e = (*poly)[size_t((i + 1) % 4)] - (*poly)[size_t(i)];
            const QPointF n(-e.y(), e.x());
            const double len = std::hypot(n.x(), n.y());
            if (len == 0)
                continue;
            double aMin = 1e30, aMax = -1e30, bMin = 1e30, bMax = -1e30;
            for (const QPointF &p : a) {
                const double d = (p.x() * n.x() + p.y() * n.y()) / len;
                aMin = std::min(aMin, d);
                aMax = std::max(aMax, d);
            }
            for (const QPointF &p : b) {
                const double d = (p.x() * n.x() + p.y() * n.y()) / len;
                bMin = std::min(bMin, d);
                bMax = std::max(bMax, d);
            }
            if (aMax <= bMin + slack || bMax <= aMin + slack)
                return false;
        }
    }
    return true;
}

// One run of the sample's script, shared by the tests below.
class FanOutChip328 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        work = new QTemporaryDir;
        makeHome(home->path());
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QString &f : sample.entryList(QDir::Files))
            QFile::copy(sample.filePath(f), work->filePath(f));
        run = new ScriptRun(runScript(home->path(), QStringLiteral("FanOut.vud"), work->path()));
    }
    static void TearDownTestSuite()
    {
        delete run;
        delete work;
        delete home;
    }

    static QTemporaryDir *home, *work;
    static ScriptRun *run;
};

QTemporaryDir *FanOutChip328::home = nullptr;
QTemporaryDir *FanOutChip328::work = nullptr;
ScriptRun *FanOutChip328::run = nullptr;

TEST_F(FanOutChip328, SpreadsEveryTierOutsideTheDieInPadOrderWithoutOverlap)
{
    ASSERT_EQ(run->status, 0) << S(run->err);
    EXPECT_TRUE(run->log.contains(QStringLiteral("FOEXE>FanOutExecute"))) << S(run->log.join(QLatin1Char('\n')));

    const QByteArray report = readBytes(work->filePath(QStringLiteral("Chip328_FanOutStatistics.doc")));
    for (const char *line : {"Execute Fanout", "Top Fanout", "Left Fanout", "Bottom Fanout", "Right Fanout",
                             "Left Statistics", "Bottom Statistics", "Right Statistics", "Top Statistics",
                             "Left Min. Wire Len.  = ", "Top Max. Wire Len.  = "})
        EXPECT_TRUE(report.contains(line)) << line;
    EXPECT_FALSE(report.contains("1E+27")) << "every enabled side has wires to report";

    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    s.FilnFileName = work->filePath(QStringLiteral("Chip328_FanOut.prj"));
    ASSERT_TRUE(LoadProject(sv)) << S(prompter.messages().join(QLatin1Char('|')));
    ASSERT_EQ(s.Pads.size(), 328u);

    // Per side and tier: the pads, to be put in die pad order along the side.
    std::map<std::pair<QChar, int>, std::vector<const DiePad *>> rows;
    std::array<int, 4> perTier{};
    for (const DiePad &pad : s.Pads) {
        const auto t = PadTierIndex(pad);
        ASSERT_TRUE(t.has_value()) << S(pad.PadName);
        ++perTier[size_t(*t)];
        const QChar side = PadSide(pad);
        rows[{side, *t}].push_back(&pad);
        // Ground innermost, core power, I/O power, signals outermost.
        const int expected = pad.Net == QLatin1String("VSS")   ? 0
                             : pad.Net == QLatin1String("VDD") ? 1
                             : pad.Net == QLatin1String("V33") ? 2
                                                                   : 3;
        EXPECT_EQ(*t, expected) << S(pad.PadName) << " " << S(pad.Net);
        for (const QPointF &c : corners(pad)) {
            const bool outside = side == QLatin1Char('L')   ? c.x() < s.DieOutlineSX
                                 : side == QLatin1Char('R') ? c.x() > s.DieOutlineEX
                                 : side == QLatin1Char('T') ? c.y() < s.DieOutlineSY
                                                            : c.y() > s.DieOutlineEY;
            EXPECT_TRUE(outside) << S(pad.PadName) << " side " << S(QString(side)) << " corner " << c.x() << ","
                                 << c.y();
        }
    }
    EXPECT_EQ(perTier, (std::array<int, 4>{92, 57, 35, 144}));

    for (auto &[key, pads] : rows) {
        const bool lr = key.first == QLatin1Char('L') || key.first == QLatin1Char('R');
        std::sort(pads.begin(), pads.end(),
                  [&](const DiePad *a, const DiePad *b) { return lr ? a->Y < b->Y : a->X < b->X; });
        for (size_t i = 1; i < pads.size(); ++i) {
            const DiePad &a = *pads[i - 1];
            const DiePad &b = *pads[i];
            EXPECT_LT(lr ? a.WBPY : a.WBPX, lr ? b.WBPY : b.WBPX)
                << S(QString(key.first)) << " tier " << key.second + 1 << ": " << S(a.PadName) << " before "
                << S(b.PadName);
        }
    }

    // No two bond pads of one tier overlap, on one side or round a corner (a hundredth of a
    // picture unit of rounding allowed).
    for (size_t i = 0; i < s.Pads.size(); ++i)
        for (size_t j = i + 1; j < s.Pads.size(); ++j) {
            const DiePad &a = s.Pads[i], &b = s.Pads[j];
            if (a.Tier == b.Tier)
                EXPECT_FALSE(overlap(corners(a), corners(b), 0.01))
                    << "tier " << S(a.Tier) << ": " << S(a.PadName) << " and " << S(b.PadName);
        }
}

// The KLD file the script wrote after the fan-out: every pad wired to its bond pad, the four
// rings; the estimator reads it beside its setup and reports every wire, each no shorter than
// the straight run between its ends.
// The report, the saved project and the KLD file (less the times they name) byte for byte as the run made
// them before the engine's speed work: faster must not mean different.
TEST_F(FanOutChip328, ResultsKeepTheirBytes)
{
    ASSERT_EQ(run->status, 0) << S(run->err);
    auto digest = [](QByteArray bytes, bool dropSaveTime) {
        if (dropSaveTime) {
            const qsizetype at = bytes.indexOf("DieDateTime=");
            if (at >= 0)
                bytes.remove(at, bytes.indexOf('\n', at) + 1 - at);
        }
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16).toStdString();
    };
    EXPECT_EQ(digest(readBytes(work->filePath(QStringLiteral("Chip328_FanOutStatistics.doc"))), false),
              "0dc87a5ea8b2baef");
    // The project names its files by their whole paths: the work folder is written as "./", as the
    // script named it, so the digest is the same wherever the run was.
    QByteArray project = readBytes(work->filePath(QStringLiteral("Chip328_FanOut.prj")));
    for (const QString &folder : {QDir(work->path()).canonicalPath(), work->path()})
        project.replace(QFile::encodeName(folder) + '/', "./");
    EXPECT_EQ(digest(project, true), "0332c5db26061fe2");
    // The KLD file less its comment lines, which name the times it and its inputs were written.
    QByteArray kld;
    for (const QByteArray &line : readBytes(work->filePath(QStringLiteral("Chip328.kld"))).split('\n'))
        if (!line.startsWith('*'))
            kld += line + '\n';
    EXPECT_EQ(digest(kld, false), "bc64e15aa51351af");
}

TEST_F(FanOutChip328, KldFileReadAndReportedByTheEstimator)
{
    ASSERT_EQ(run->status, 0) << S(run->err);
    const QByteArray kld = readBytes(work->filePath(QStringLiteral("Chip328.kld")));
    ASSERT_TRUE(kld.startsWith("Keldmap File Version")) << kld.left(200).toStdString();
    EXPECT_EQ(kld.count("\r\nRING  "), 4);
    std::map<QString, double> run2d; // pad name -> plan distance between the wire's ends
    for (const QString &line : tess::splitLinesAnyEol(kld)) {
        if (!line.startsWith(QLatin1String("WB ")))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 7) << S(line);
        run2d[f[1]] = std::hypot(f[5].toDouble() - f[2].toDouble(), f[6].toDouble() - f[3].toDouble());
    }
    ASSERT_EQ(run2d.size(), 328u);

    QProcess zeph;
    zeph.setWorkingDirectory(work->path());
    zeph.start(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), work->filePath(QStringLiteral("Chip328.zeph"))});
    ASSERT_TRUE(zeph.waitForFinished(120000));
    ASSERT_EQ(zeph.exitCode(), 0) << zeph.readAllStandardError().toStdString();
    const QStringList report = tess::splitLinesAnyEol(readBytes(work->filePath(QStringLiteral("Chip328.zeph.doc"))));
    int wires = 0;
    for (qsizetype i = 0; i + 1 < report.size(); ++i) {
        if (!report[i].startsWith(QLatin1String("Pad: ")))
            continue;
        ++wires;
        const QString name = report[i].mid(5).trimmed();
        ASSERT_TRUE(run2d.count(name)) << S(name);
        const QStringList len = report[i + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(len.size(), 2) << S(report[i + 1]);
        EXPECT_EQ(len[0], QStringLiteral("Length:"));
        EXPECT_GE(len[1].toDouble(), run2d[name] - 0.01) << S(name);
    }
    EXPECT_EQ(wires, 328);
}

// The viewer draws the same KLD file under Xvfb: the die, blue pads, the ring bands, the bond
// pads and the yellow wires.
TEST_F(FanOutChip328, ViewerGrabShowsTheFannedOutSample)
{
    ASSERT_EQ(run->status, 0) << S(run->err);
    const QString xvfb = tess::test::ownDisplay();
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
    const QString png = work->filePath(QStringLiteral("Chip328.png"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(xvfb, tess::test::onOwnDisplay(QStringLiteral(BIN_DIR "/vantrel"),
                                     {QStringLiteral("--grab"), png, work->filePath(QStringLiteral("Chip328.kld"))}));
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    auto share = [&](const std::function<bool(QRgb)> &pick) {
        qint64 n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += pick(img.pixel(x, y)) ? 1 : 0;
        return double(n) / double(img.width() * img.height());
    };
    // The colours as the light leaves them: its red highlight tints what faces the eye.
    EXPECT_GT(share([](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 60; }), 0.02) << "yellow wires";
    EXPECT_GT(share([](QRgb c) { return qBlue(c) > 150 && qGreen(c) < 80; }), 0.0005) << "blue die pads";
    EXPECT_GT(share([](QRgb c) {
                  return std::abs(qGreen(c) - qBlue(c)) < 10 && qGreen(c) > 120 && qGreen(c) < 215 && qRed(c) >= qGreen(c);
              }),
              0.02)
        << "ring bands";
    EXPECT_GT(share([](QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }), 0.1)
        << "the white die top and bond pads";
    const QString docs = qEnvironmentVariable("TESSALINE_WRITE_DOCS");
    if (!docs.isEmpty())
        EXPECT_TRUE(img.save(docs + QStringLiteral("/vantrel.png")));
}

// The run log, replayed on a fresh start in a fresh copy of the sample at the same place, saves
// the same project. The script named its files relative to the current folder; the log names
// them whole, so the replay runs from another current folder.
TEST_F(FanOutChip328, RunLogReplaysToTheSameProject)
{
    ASSERT_EQ(run->status, 0) << S(run->err);
    const QStringList logs = QDir(home->path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QString saved = QStringLiteral("Chip328_FanOut.prj");
    const QByteArray first = savedProjects(work->path()).value(saved);
    ASSERT_FALSE(first.isEmpty());
    QTemporaryDir freshHome, elsewhere;
    makeHome(freshHome.path());
    const QString log = elsewhere.filePath(QStringLiteral("replay.vud"));
    ASSERT_TRUE(QFile::copy(QDir(home->path()).filePath(logs.first()), log));
    QDir folder(work->path());
    for (const QString &f : folder.entryList(QDir::Files))
        ASSERT_TRUE(folder.remove(f)) << S(f);
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &f : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(f), work->filePath(f))) << S(f);
    const ScriptRun replay = runScript(freshHome.path(), log, elsewhere.path());
    EXPECT_EQ(replay.status, 0) << S(replay.err);
    EXPECT_EQ(savedProjects(work->path()).value(saved), first);
}

} // namespace
