// The sample design with two pads made while the edges are kept, so without a side, exported
// as a KLD file and read back by every reader of the designer: the import (FIKLD), the import
// as a pin list (FIKLDAPL, FIKLDAPLA), the stacked device editor (SDL), and by the estimator.
#include "e2e/SideLessPads.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

QStringList linesOf(const QString &path) { return tess::splitLinesAnyEol(readBytes(path)); }

// The words of the rows of a kind ("CBP", "SBP"), by pad name.
QMap<QString, QStringList> rowsOf(const QStringList &kld, const QString &kind)
{
    QMap<QString, QStringList> rows;
    for (const QString &l : kld) {
        const QStringList w = l.simplified().split(QLatin1Char(' '));
        if (w.size() > 1 && w[0] == kind)
            rows.insert(w[1], w);
    }
    return rows;
}

// The fields of the project's pad rows, by pad name.
QMap<QString, QStringList> padsOf(const QString &project)
{
    QMap<QString, QStringList> pads;
    for (const QString &l : linesOf(project))
        if (l.startsWith(QLatin1String("Pad="))) {
            const QStringList f = l.mid(4).split(QLatin1Char(','));
            pads.insert(f.value(1), f);
        }
    return pads;
}

ScriptRun run(const QString &work, const QString &name, const QStringList &lines)
{
    QTemporaryDir home;
    makeHome(home.path());
    const QString file = work + QLatin1Char('/') + name;
    writeText(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return runScript(home.path(), file, work);
}

} // namespace

TEST(SideLessPadE2E, ExportedAndReadBackByEveryReader)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    exportSampleWithSideLessPads(home.path(), work.path());
    const QString kld = work.filePath(QStringLiteral("Sided.kld")), sided = work.filePath(QStringLiteral("Sided.prj"));

    // The writer keeps its columns: ten words a pad row, eleven a bond pad row, but for the pads
    // without a side, whose edge is blank and whose bond pad has no Rot.
    const QStringList lines = linesOf(kld);
    const QMap<QString, QStringList> cbp = rowsOf(lines, QStringLiteral("CBP")), sbp = rowsOf(lines, QStringLiteral("SBP"));
    ASSERT_EQ(cbp.size(), 330);
    for (auto it = cbp.cbegin(); it != cbp.cend(); ++it)
        EXPECT_EQ(it->size(), it.key() == QLatin1String("329") || it.key() == QLatin1String("330") ? 9 : 10)
            << it->join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(sbp.size(), 329);
    for (auto it = sbp.cbegin(); it != sbp.cend(); ++it)
        EXPECT_EQ(it->size(), it.key() == QLatin1String("330") ? 10 : 11) << it->join(QLatin1Char(' ')).toStdString();

    // FIKLD reads every row onto the design it came from: nothing skipped, the boxes as they were.
    ScriptRun r = run(work.path(), QStringLiteral("fikld.vud"),
                      {QStringLiteral("FLP=") + sided, QStringLiteral("FIKLD=") + kld,
                       QStringLiteral("FSPA=") + work.filePath(QStringLiteral("Fikld.prj"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("could not be read"))) << r.err.toStdString();
    const QMap<QString, QStringList> before = padsOf(sided), after = padsOf(work.filePath(QStringLiteral("Fikld.prj")));
    ASSERT_EQ(after.size(), 330);
    for (const char *name : {"329", "330"}) {
        const QStringList &a = before[QLatin1String(name)], &b = after[QLatin1String(name)];
        EXPECT_EQ(b.mid(4, 4), a.mid(4, 4)) << name; // the pad box
        EXPECT_EQ(b[0], QStringLiteral("NET") + QLatin1String(name)) << "the net the row names";
    }

    // SDL stacks the whole die: 330 stacked-die pads beside the sample's own.
    r = run(work.path(), QStringLiteral("sdl.vud"),
            {QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj")), QStringLiteral("SDE"),
             QStringLiteral("SDL=") + kld, QStringLiteral("FSPA=") + work.filePath(QStringLiteral("Sdl.prj"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    int stacked = 0;
    for (const QString &name : padsOf(work.filePath(QStringLiteral("Sdl.prj"))).keys())
        stacked += name.startsWith(QLatin1String("SD"));
    EXPECT_EQ(stacked, 330) << r.err.toStdString();

    // FIKLDAPLA starts a design of all 330 pads.
    const QString apla = work.filePath(QStringLiteral("apla"));
    ASSERT_TRUE(QDir().mkpath(apla));
    ASSERT_TRUE(QFile::copy(kld, apla + QStringLiteral("/Sided.kld")));
    r = run(apla, QStringLiteral("apla.vud"), {QStringLiteral("FIKLDAPLA=") + apla + QStringLiteral("/Sided.kld")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(padsOf(apla + QStringLiteral("/Sided.prj")).size(), 330);

    // FIKLDAPL into the sample: its net list has no pins 329 and 330, so they are not made into
    // pads, and the message names them.
    const QString apl = work.filePath(QStringLiteral("apl"));
    ASSERT_TRUE(QDir().mkpath(apl));
    copySampleInto(apl);
    ASSERT_TRUE(QFile::copy(kld, apl + QStringLiteral("/Sided.kld")));
    r = run(apl, QStringLiteral("apl.vud"),
            {QStringLiteral("FLP=") + apl + QStringLiteral("/Chip328.prj"),
             QStringLiteral("FIKLDAPL=") + apl + QStringLiteral("/Sided.kld")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(padsOf(apl + QStringLiteral("/Sided.prj")).size(), 328);
    EXPECT_TRUE(r.err.contains(QLatin1String("2 pin(s) of the pin list ")) && r.err.contains(QLatin1String(": 329, 330")))
        << r.err.toStdString();

    // The estimator reports every wire, that of the pad without a side too.
    const QString setup = work.filePath(QStringLiteral("Sided.zeph"));
    writeText(setup, "KLDFile=Sided.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                     "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                     "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
    QProcess zeph;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home.path());
    zeph.setProcessEnvironment(env);
    zeph.setWorkingDirectory(work.path());
    zeph.start(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), setup});
    ASSERT_TRUE(zeph.waitForFinished(-1));
    ASSERT_EQ(zeph.exitCode(), 0) << zeph.readAllStandardError().toStdString();
    const QByteArray report = readBytes(setup + QStringLiteral(".doc"));
    EXPECT_EQ(report.count("\nPad: "), 329);
    EXPECT_TRUE(report.contains("\nPad: 330\r\n"));
}
