#pragma once

// Running the estimator and the viewer of the suite on a KLD file, as the end-to-end runs that
// compare what every reader makes of two files do.
#include "e2e/ScriptRun.h"
#include "support/OwnDisplay.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tess::e2e {

// Copies the files of one folder into another.
inline void copyFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &f : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), to + QLatin1Char('/') + f));
}

// The sample design in `folder`, fanned out by its own script (Chip328_FanOut.prj).
inline void fanOutSample(const QString &home, const QString &folder)
{
    copyFiles(QStringLiteral(SOURCE_DIR "/examples/Chip328"), folder);
    const ScriptRun fanOut = runScript(home, QStringLiteral("FanOut.vud"), folder);
    ASSERT_EQ(fanOut.status, 0) << fanOut.err.toStdString();
}

// Runs the lines as a script `name` in `work`, in the program folder `home`.
inline ScriptRun runLines(const QString &home, const QString &work, const QString &name, const QStringList &lines)
{
    const QString file = work + QLatin1Char('/') + name;
    writeText(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return runScript(home, file, work);
}

// Reads KLD files in `work`, a copy of the fanned-out sample, by every reader of the designer:
// `kld` by FIKLD onto the fanned-out design (saved as Fikld.prj) and by SDL onto the sample
// (Sdl.prj), Apl.kld by FIKLDAPL into the sample, whose net list decides which pins become pads,
// Apla.kld by FIKLDAPLA into a new design. Each must read every row.
inline void readByEveryDesignerReader(const QString &work, const QString &kld)
{
    const QString w = work;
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
        const ScriptRun r = runLines(readerHome.path(), w, QStringLiteral("read.vud"), script);
        ASSERT_EQ(r.status, 0) << script.join(QLatin1Char('\n')).toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String("could not be read"))) << r.err.toStdString();
    }
}

// The projects readByEveryDesignerReader saved, their dates and `work` masked.
inline QMap<QString, QByteArray> projectsOfEveryDesignerReader(const QString &work)
{
    const QMap<QString, QByteArray> saved = savedProjects(work);
    QMap<QString, QByteArray> out;
    for (const char *name : {"Fikld.prj", "Sdl.prj", "Apl.prj", "Apla.prj"}) {
        EXPECT_TRUE(saved.contains(QLatin1String(name))) << name;
        out.insert(QLatin1String(name),
                   QString::fromUtf8(saved.value(QLatin1String(name))).replace(work, QStringLiteral("%WORK%")).toUtf8());
    }
    return out;
}

// The report zeph --process writes for the file `kld` in `work` (by a setup `<kld>.zeph` of the
// wire values these runs share), or an empty text and a failure of the test.
inline QByteArray zephReport(const QString &home, const QString &work, const QString &kld)
{
    const QString setup = work + QLatin1Char('/') + kld + QStringLiteral(".zeph");
    writeText(setup, "KLDFile=" + kld.toUtf8()
                         + "\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                           "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                           "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
    QProcess zeph;
    startProgram(zeph, "zeph", {QStringLiteral("--process"), setup}, home, work);
    if (!zeph.waitForFinished(-1) || zeph.exitCode() != 0) {
        ADD_FAILURE() << "zeph --process " << kld.toStdString() << ": " << zeph.readAllStandardError().toStdString();
        return {};
    }
    EXPECT_TRUE(zeph.readAllStandardError().isEmpty());
    return readBytes(setup + QStringLiteral(".doc"));
}

// Whether the viewer can be run here: it needs a display of its own with OpenGL (Xvfb).
inline QString xvfbRun() { return tess::test::ownDisplay(); }

// The picture vantrel --grab draws of `kld` on a display of its own into `png`, or a null picture
// and a failure of the test (saying what failed: the viewer's or the display's words).
inline QImage vantrelGrab(const QString &kld, const QString &png)
{
    QProcess vantrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    vantrel.setProcessEnvironment(env);
    vantrel.start(xvfbRun(), tess::test::onOwnDisplay(QStringLiteral(BIN_DIR "/vantrel"), {QStringLiteral("--grab"), png, kld}));
    if (!vantrel.waitForFinished(-1) || vantrel.exitCode() != 0) {
        ADD_FAILURE() << "vantrel --grab " << kld.toStdString() << ": " << vantrel.readAllStandardError().toStdString();
        return {};
    }
    const QImage picture(png);
    EXPECT_FALSE(picture.isNull()) << png.toStdString();
    return picture;
}

} // namespace tess::e2e
