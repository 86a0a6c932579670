// The sample design through tier assignment and snapping by script: four tiers set by
// commands, the pads assigned by net, applied, snapped and saved; the saved project opens to
// the same design, and the run log replays to the same project file.
#include "ScriptRun.h"

#include "core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

using namespace tess::e2e;

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return tess::splitLinesAnyEol(f.readAll());
}

// The project's lines without those that carry a date.
QStringList withoutDates(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!l.section(QLatin1Char('='), 0, 0).contains(QLatin1String("Date")))
            out << l;
    return out;
}

void copySample(const QString &to)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
}

// The nets of the sample's pads, in the order of their first pad.
QStringList sampleNets(const QString &project)
{
    QStringList nets;
    QSet<QString> seen;
    for (const QString &l : readLines(project)) {
        if (!l.startsWith(QLatin1String("Pad=")))
            continue;
        const QString net = l.mid(4).section(QLatin1Char(','), 0, 0);
        if (!seen.contains(net)) {
            seen.insert(net);
            nets << net;
        }
    }
    return nets;
}

} // namespace

TEST(TierAssignE2E, SampleDesignAssignedByNetSnappedSavedAndReplayed)
{
    QTemporaryDir homeA, homeB, work;
    makeHome(homeA.path());
    makeHome(homeB.path());
    copySample(work.path());
    const QString sample = work.filePath(QStringLiteral("Chip328.prj"));
    const QString out = work.filePath(QStringLiteral("Tiered.prj"));
    QStringList signalNets;
    for (const QString &n : sampleNets(sample))
        if (n != QLatin1String("VSS") && n != QLatin1String("VDD") && n != QLatin1String("V33"))
            signalNets << n;
    ASSERT_GT(signalNets.size(), 100);

    QStringList script = {QStringLiteral("FLP=") + sample};
    const char *types[] = {"Ground", "Power", "Power", "Signal"};
    for (int t = 1; t <= 4; ++t) {
        const QString n = QString::number(t);
        script << QStringLiteral("FOTA=") + n << QStringLiteral("FOTT=%1 %2").arg(n, QLatin1String(types[t - 1]))
               << QStringLiteral("FOTD=%1 %2").arg(n).arg(100 + 150 * (t - 1)) << QStringLiteral("FOPW=%1 40").arg(n)
               << QStringLiteral("FOPH=%1 120").arg(n) << QStringLiteral("FOW2P=%1 10").arg(n)
               << QStringLiteral("FOP2P=%1 10").arg(n);
    }
    script << QStringLiteral("FOTSH=4 Arc") << QStringLiteral("FOTB=4 150") << QStringLiteral("AS")
           << QStringLiteral("ASN") << QStringLiteral("ASA=No") << QStringLiteral("ASM=(0:1) VSS")
           << QStringLiteral("ASM=(0:2) VDD") << QStringLiteral("ASM=(0:3) V33")
           << QStringLiteral("ASM=(0:4) ") + signalNets.join(QLatin1Char(' ')) << QStringLiteral("ASAPPLY")
           << QStringLiteral("WBPSA") << QStringLiteral("FSPA=") + out;
    writeText(work.filePath(QStringLiteral("tiers.vud")), (script.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun first = runScript(homeA.path(), QStringLiteral("tiers.vud"), work.path());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // The lower-case net names were found and are logged as spelt, in double quotes.
    QStringList quoted;
    for (const QString &net : signalNets)
        quoted << (net.toUpper() == net ? net : QLatin1Char('"') + net + QLatin1Char('"'));
    EXPECT_TRUE(first.log.contains(QStringLiteral("ASM>AssignMove=(0:4) ") + quoted.join(QLatin1Char(':'))));

    // Every pad has a tier; its bond pad lies outside the die, its inner edge on its tier
    // (beyond it on the arc tier). Die 0..12000 picture units for 5000 microns: scale 2.4.
    const QStringList saved = readLines(out);
    ASSERT_FALSE(saved.isEmpty());
    int pads = 0;
    const float scale = 2.4f;
    for (const QString &l : saved) {
        if (!l.startsWith(QLatin1String("Pad=")))
            continue;
        ++pads;
        const QStringList f = l.mid(4).split(QLatin1Char(','));
        const QString net = f[0], edge = f[8], tier = f[13];
        const int t = tier.toInt();
        ASSERT_FALSE(tier.isEmpty()) << l.toStdString();
        EXPECT_EQ(t, net == "VSS" ? 0 : net == "VDD" ? 1 : net == "V33" ? 2 : 3) << l.toStdString();
        const float x1 = f[14].toFloat(), x2 = f[15].toFloat(), y1 = f[16].toFloat(), y2 = f[17].toFloat();
        const float d = scale * (100 + 150 * t);
        // How far the bond pad's inner edge lies outside the die outline.
        const float inner = edge == "L" ? -x2 : edge == "R" ? x1 - 12000 : edge == "T" ? -y2 : y1 - 12000;
        ASSERT_TRUE(edge == "L" || edge == "R" || edge == "T" || edge == "B") << l.toStdString();
        if (t < 3)
            EXPECT_NEAR(inner, d, 0.05) << l.toStdString();
        else
            EXPECT_GE(inner, d - 0.05) << l.toStdString();
    }
    EXPECT_EQ(pads, 328);

    // The saved project opens to the same design.
    const QString again = work.filePath(QStringLiteral("Again.prj"));
    writeText(work.filePath(QStringLiteral("reopen.vud")), ("FLP=" + out + "\r\nFSPA=" + again + "\r\n").toLatin1());
    const ScriptRun reopen = runScript(homeB.path(), QStringLiteral("reopen.vud"), work.path());
    ASSERT_EQ(reopen.status, 0) << reopen.err.toStdString();
    EXPECT_EQ(withoutDates(readLines(again)), withoutDates(saved));

    // The run log of the first session replays on a fresh start to the same project file.
    QTemporaryDir homeC;
    makeHome(homeC.path());
    const QStringList logs = QDir(homeA.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    // A script's project load writes no line of its own, so the replay opens the sample
    // first; it ends with the session's exit (the lines after it are the shut-down's closes
    // of windows that other work builds).
    const QString replay = work.filePath(QStringLiteral("replay.vud"));
    QStringList replayLines = {QStringLiteral("FLP=") + sample};
    for (const QString &l : readLines(homeA.filePath(logs.first()))) {
        replayLines << l;
        if (l == QLatin1String("EXIT>Exit"))
            break;
    }
    writeText(replay, (replayLines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    ASSERT_TRUE(QFile::remove(out));
    const ScriptRun second = runScript(homeC.path(), replay, work.path());
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_EQ(withoutDates(readLines(out)), withoutDates(saved));
}
