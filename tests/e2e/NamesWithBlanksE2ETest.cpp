// The fanned-out sample with the nets VDD (now VDD CORE) and reset_i (now A B C) renamed, exported
// as a KLD file and read back by every reader of the suite: the import (FIKLD), the import as a
// pin list (FIKLDAPL, FIKLDAPLA), the stacked device editor (SDL), the viewer and the estimator.
// Each reads it as it reads the same design with the nets VDD_CORE and A_B_C.
#include "e2e/ScriptRun.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

struct Variant {
    QString core, abc; // the two nets' new names
};
const Variant kBlanks{QStringLiteral("VDD CORE"), QStringLiteral("A B C")};
const Variant kUnderscores{QStringLiteral("VDD_CORE"), QStringLiteral("A_B_C")};

ScriptRun run(const QString &home, const QString &work, const QString &name, const QStringList &lines)
{
    const QString file = work + QLatin1Char('/') + name;
    writeText(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return runScript(home, file, work);
}

// A design name as a line of a script gives it.
QString arg(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A saved file with what differs between two runs in two folders masked, and the names of the
// variant with blanks written as the other variant's, so that the two compare byte for byte.
QByteArray comparable(const QString &path, const QString &folder, const Variant &v)
{
    QByteArray text = savedProjects(QFileInfo(path).path()).value(QFileInfo(path).fileName());
    if (text.isEmpty())
        text = readBytes(path);
    QString s = QString::fromUtf8(text);
    s.replace(folder, QStringLiteral("%WORK%"));
    s.replace(v.core, kUnderscores.core);
    s.replace(v.abc, kUnderscores.abc);
    return s.toUtf8();
}

QProcessEnvironment offscreen(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    return env;
}

} // namespace

TEST(NamesWithBlanksE2E, ExportedAndReadBackByEveryReader)
{
    QTemporaryDir home, sample;
    makeHome(home.path());
    const QDir examples(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &f : examples.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(examples.filePath(f), sample.filePath(f)));
    const ScriptRun fanOut = runScript(home.path(), QStringLiteral("FanOut.vud"), sample.path());
    ASSERT_EQ(fanOut.status, 0) << fanOut.err.toStdString();

    // The pads of the two nets, from the fanned-out project's pad rows.
    QStringList vdd, reset;
    for (const QString &l : tess::splitLinesAnyEol(readBytes(sample.filePath(QStringLiteral("Chip328_FanOut.prj"))))) {
        if (!l.startsWith(QLatin1String("Pad=")))
            continue;
        const QStringList f = l.mid(4).split(QLatin1Char(','));
        if (f.value(0) == QLatin1String("VDD"))
            vdd << f.value(1);
        else if (f.value(0) == QLatin1String("reset_i"))
            reset << f.value(1);
    }
    ASSERT_GT(vdd.size(), 10);
    ASSERT_EQ(reset.size(), 1);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    struct Outcome {
        QTemporaryDir work;
        QMap<QString, QByteArray> files;
        QImage picture;
    };
    Outcome outcomes[2];
    const Variant *variants[2] = {&kBlanks, &kUnderscores};
    for (int k = 0; k < 2; ++k) {
        const Variant &v = *variants[k];
        Outcome &o = outcomes[k];
        const QString w = o.work.path();
        for (const QString &f : QDir(sample.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sample.filePath(f), o.work.filePath(f)));
        QTemporaryDir runHome;
        makeHome(runHome.path());

        // The nets renamed by command, the design exported three times (one file a reader each).
        QStringList rename = {QStringLiteral("FLP=") + w + QStringLiteral("/Chip328_FanOut.prj")};
        for (const QString &pad : vdd)
            rename << QStringLiteral("DPN=%1 %2").arg(pad, arg(v.core));
        rename << QStringLiteral("DPN=%1 %2").arg(reset.first(), arg(v.abc));
        for (const char *name : {"Named", "Apl", "Apla"})
            rename << QStringLiteral("FEKLDA=%1/%2.kld").arg(w, QLatin1String(name));
        ScriptRun r = run(runHome.path(), w, QStringLiteral("rename.vud"), rename);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString kld = o.work.filePath(QStringLiteral("Named.kld"));
        if (k == 0) {
            const QByteArray bytes = readBytes(kld);
            EXPECT_TRUE(bytes.contains("  \"VDD CORE\"  ")) << "the name is written in double quotes";
            EXPECT_TRUE(bytes.contains("  \"A B C\"     ")) << "the name is written in double quotes";
        }

        // FIKLD onto the design before the renaming; SDL onto the sample; FIKLDAPL into the
        // sample, whose net list decides which pins become pads; FIKLDAPLA into a new design.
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
        for (const char *name : {"Fikld.prj", "Sdl.prj", "Apl.prj", "Apla.prj"})
            o.files.insert(QLatin1String(name), comparable(o.work.filePath(QLatin1String(name)), w, v));

        // The estimator's report of every wire.
        const QString setup = o.work.filePath(QStringLiteral("Named.zeph"));
        writeText(setup, "KLDFile=Named.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                         "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                         "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
        QProcess zeph;
        zeph.setProcessEnvironment(offscreen(home.path()));
        zeph.setWorkingDirectory(w);
        zeph.start(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), setup});
        ASSERT_TRUE(zeph.waitForFinished(-1));
        ASSERT_EQ(zeph.exitCode(), 0) << zeph.readAllStandardError().toStdString();
        EXPECT_TRUE(zeph.readAllStandardError().isEmpty());
        o.files.insert(QStringLiteral("Named.zeph.doc"), readBytes(setup + QStringLiteral(".doc")));

        // The viewer's picture of it.
        if (!xvfb.isEmpty()) {
            QProcess vantrel;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            vantrel.setProcessEnvironment(env);
            const QString png = o.work.filePath(QStringLiteral("Named.png"));
            vantrel.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                                 QStringLiteral(BIN_DIR "/vantrel"), QStringLiteral("--grab"), png, kld});
            ASSERT_TRUE(vantrel.waitForFinished(-1));
            ASSERT_EQ(vantrel.exitCode(), 0) << vantrel.readAllStandardError().toStdString();
            o.picture = QImage(png);
            ASSERT_FALSE(o.picture.isNull());
        }
    }

    // The nets came through whole, and each reader's result is the other variant's.
    EXPECT_TRUE(readBytes(outcomes[0].work.filePath(QStringLiteral("Fikld.prj"))).contains("\nPad=VDD CORE,"));
    EXPECT_TRUE(readBytes(outcomes[0].work.filePath(QStringLiteral("Sdl.prj"))).contains("\nPad=SDA B C,"));
    EXPECT_EQ(outcomes[0].files.keys(), outcomes[1].files.keys());
    for (const QString &name : outcomes[1].files.keys())
        EXPECT_TRUE(outcomes[0].files.value(name) == outcomes[1].files.value(name)) << name.toStdString();
    EXPECT_EQ(outcomes[1].files.value(QStringLiteral("Named.zeph.doc")).count("\nPad: "), 328);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (tools/deps.sh installs it): the viewer was not run";
    EXPECT_TRUE(outcomes[0].picture == outcomes[1].picture) << "the viewer draws both alike";
}
