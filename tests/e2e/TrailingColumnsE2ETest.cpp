// The fanned-out sample exported as a KLD file, and the same file as another tool writes it: pad
// rows without the shape of a rectangle (CBP 12 760 -40 CBP-NS 80 60 VDD R), and for the estimator
// bond pad rows that end after their centre. Every reader of the suite reads both alike: the import
// (FIKLD), the import as a pin list (FIKLDAPL, FIKLDAPLA), the stacked device editor (SDL) in
// tessaline --run-script, the estimator's zeph --process and the viewer's vantrel --grab.
#include "e2e/ScriptRun.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

ScriptRun run(const QString &home, const QString &work, const QString &name, const QStringList &lines)
{
    const QString file = work + QLatin1Char('/') + name;
    writeText(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return runScript(home, file, work);
}

// The file with the rows of `kinds` cut: pad rows without a last word "Rectangle", bond pad rows
// after their Y. `count` gets the rows cut.
QByteArray withoutTrailingColumns(const QByteArray &kld, const QList<QByteArray> &kinds, int *count)
{
    QByteArray out;
    for (QByteArray line : kld.split('\n')) {
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        const QList<QByteArray> w = line.simplified().split(' ');
        if (kinds.contains(w.first()) && w.first() == "SBP" && w.size() > 4 && w[2] != "NC") {
            line = w.mid(0, 4).join(' ');
            ++*count;
        } else if (kinds.contains(w.first()) && w.first() != "SBP" && w.last() == "Rectangle") {
            line = line.left(line.lastIndexOf("Rectangle")).trimmed();
            ++*count;
        }
        out += line + (cr ? "\r\n" : "\n");
    }
    out.chop(1); // the split gave an empty text after the last line end
    return out;
}

QProcessEnvironment offscreen(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    return env;
}

} // namespace

TEST(TrailingColumnsE2E, EveryReaderReadsRowsWithoutTheColumnsItDoesNotReadAsTheWholeRows)
{
    QTemporaryDir home, sample;
    makeHome(home.path());
    const QDir examples(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &f : examples.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(examples.filePath(f), sample.filePath(f)));
    ScriptRun r = runScript(home.path(), QStringLiteral("FanOut.vud"), sample.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run(home.path(), sample.path(), QStringLiteral("export.vud"),
            {QStringLiteral("FLP=") + sample.filePath(QStringLiteral("Chip328_FanOut.prj")),
             QStringLiteral("FEKLDA=") + sample.filePath(QStringLiteral("Whole.kld"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray whole = readBytes(sample.filePath(QStringLiteral("Whole.kld")));
    ASSERT_TRUE(QFile::remove(sample.filePath(QStringLiteral("Whole.kld"))));

    int padRows = 0, bondPadRows = 0;
    const QByteArray cut = withoutTrailingColumns(whole, {"CBP", "SD_CBP"}, &padRows);
    const QByteArray estimatorCut = withoutTrailingColumns(cut, {"SBP"}, &bondPadRows);
    ASSERT_EQ(padRows, 328);
    ASSERT_GT(bondPadRows, 300);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    struct Outcome {
        QTemporaryDir work;
        QMap<QString, QByteArray> files;
        QImage picture;
    };
    Outcome outcomes[2];
    for (int k = 0; k < 2; ++k) {
        Outcome &o = outcomes[k];
        const QString w = o.work.path();
        for (const QString &f : QDir(sample.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sample.filePath(f), o.work.filePath(f)));
        for (const char *name : {"Chip.kld", "Apl.kld", "Apla.kld"})
            writeText(o.work.filePath(QLatin1String(name)), k == 0 ? whole : cut);
        writeText(o.work.filePath(QStringLiteral("Zeph.kld")), k == 0 ? whole : estimatorCut);
        const QString kld = o.work.filePath(QStringLiteral("Chip.kld"));

        const QStringList scripts[] = {
            {QStringLiteral("FLP=") + w + QStringLiteral("/Chip328_FanOut.prj"), QStringLiteral("FIKLD=") + kld,
             QStringLiteral("FSPA=") + w + QStringLiteral("/Fikld.prj")},
            {QStringLiteral("FLP=") + w + QStringLiteral("/Chip328.prj"), QStringLiteral("SDE"),
             QStringLiteral("SDL=") + kld, QStringLiteral("FSPA=") + w + QStringLiteral("/Sdl.prj")},
            {QStringLiteral("FLP=") + w + QStringLiteral("/Chip328.prj"),
             QStringLiteral("FIKLDAPL=") + w + QStringLiteral("/Apl.kld")},
            {QStringLiteral("FIKLDAPLA=") + w + QStringLiteral("/Apla.kld")},
        };
        for (const QStringList &script : scripts) {
            QTemporaryDir readerHome;
            makeHome(readerHome.path());
            r = run(readerHome.path(), w, QStringLiteral("read.vud"), script);
            ASSERT_EQ(r.status, 0) << script.join(QLatin1Char('\n')).toStdString() << "\n" << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QLatin1String("could not be read"))) << r.err.toStdString();
        }
        const QMap<QString, QByteArray> saved = savedProjects(w);
        for (const char *name : {"Fikld.prj", "Sdl.prj", "Apl.prj", "Apla.prj"}) {
            ASSERT_TRUE(saved.contains(QLatin1String(name))) << name;
            o.files.insert(QLatin1String(name), QString::fromUtf8(saved.value(QLatin1String(name)))
                                                    .replace(w, QStringLiteral("%WORK%"))
                                                    .toUtf8());
        }

        const QString setup = o.work.filePath(QStringLiteral("Zeph.zeph"));
        writeText(setup, "KLDFile=Zeph.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                         "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                         "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
        QProcess zeph;
        zeph.setProcessEnvironment(offscreen(home.path()));
        zeph.setWorkingDirectory(w);
        zeph.start(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), setup});
        ASSERT_TRUE(zeph.waitForFinished(-1));
        ASSERT_EQ(zeph.exitCode(), 0) << zeph.readAllStandardError().toStdString();
        EXPECT_TRUE(zeph.readAllStandardError().isEmpty());
        o.files.insert(QStringLiteral("Zeph.zeph.doc"), readBytes(setup + QStringLiteral(".doc")));

        if (!xvfb.isEmpty()) {
            QProcess vantrel;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            vantrel.setProcessEnvironment(env);
            const QString png = o.work.filePath(QStringLiteral("Chip.png"));
            vantrel.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                                 QStringLiteral(BIN_DIR "/vantrel"), QStringLiteral("--grab"), png, kld});
            ASSERT_TRUE(vantrel.waitForFinished(-1));
            ASSERT_EQ(vantrel.exitCode(), 0) << vantrel.readAllStandardError().toStdString();
            o.picture = QImage(png);
            ASSERT_FALSE(o.picture.isNull());
        }
    }

    EXPECT_EQ(outcomes[0].files.keys(), outcomes[1].files.keys());
    for (const QString &name : outcomes[0].files.keys())
        EXPECT_TRUE(outcomes[0].files.value(name) == outcomes[1].files.value(name)) << name.toStdString();
    EXPECT_EQ(outcomes[1].files.value(QStringLiteral("Zeph.zeph.doc")).count("\nPad: "), 328);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (tools/deps.sh installs it): the viewer was not run";
    EXPECT_TRUE(outcomes[0].picture == outcomes[1].picture) << "the viewer draws both alike";
}
