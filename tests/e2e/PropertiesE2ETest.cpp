// The sample design's die data, options and tier values set by script and saved: the project
// holds them, and the run log replays on a fresh start to the same project file.
#include "ScriptRun.h"

#include "core/LineReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

QStringList projectLines(const QString &path)
{
    return tess::splitLinesAnyEol(readBytes(path));
}

} // namespace

TEST(PropertiesE2E, DieDataOptionsAndPadValuesByScriptSavedAndReplayed)
{
    QTemporaryDir home, design, work;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), design.filePath(f.fileName()));
    const QString out = work.filePath(QStringLiteral("Props.prj"));
    const QStringList script = {
        QStringLiteral("FLP=") + design.filePath(QStringLiteral("Chip328.prj")),
        QStringLiteral("PROP"),
        QStringLiteral("DIW=4800"),
        QStringLiteral("DIT=250"),
        QStringLiteral("DIBB=VSS"),
        QStringLiteral("OP=2"),
        QStringLiteral("PROPFS=10"),
        QStringLiteral("FOTA=2 No"),
        QStringLiteral("FOTD=1 150"),
        QStringLiteral("FOPW=1 45"),
        QStringLiteral("PROPCANCEL"),
        QStringLiteral("FSPA=") + out,
    };
    writeText(work.filePath(QStringLiteral("props.vud")), (script.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun run = runScript(home.path(), QStringLiteral("props.vud"), work.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    for (const char *line : {"PROP>Properties", "DIW>DieWidth=4800.000", "DIT>DieThickness=250.000", "DIBB>DieBackBias=VSS",
                             "PROPFS>PropertiesFontSize=10", "FOTD>FanOutTierDistance=1 150.00",
                             "PROPCANCEL>PropertiesCancel"})
        EXPECT_TRUE(run.log.contains(QLatin1String(line))) << line << "\n" << run.log.join('\n').toStdString();

    const QStringList saved = projectLines(out);
    for (const char *line : {"DieThickness=250.000", "DieFontSize=10"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(saved.filter(QStringLiteral("Bias=VSS")).size() == 1);
    EXPECT_TRUE(saved.filter(QStringLiteral("DieWidth=4800")).size() == 1);

    expectReplaysToTheSameProjects(home.path(), work.path());
}

// Names typed in the window in lower case or with blanks, and the lines the window logs for a
// tier's net name: the run log replays to the same project.
TEST(PropertiesE2E, WindowLinesWithNamesAsTypedReplayToTheSameProject)
{
    QTemporaryDir home, design, work;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), design.filePath(f.fileName()));
    const QString out = work.filePath(QStringLiteral("Names.prj"));
    const QStringList script = {
        QStringLiteral("FLP=") + design.filePath(QStringLiteral("Chip328.prj")),
        QStringLiteral("PROP"),
        QStringLiteral("DIBB>DieBackBias=vss core"),
        QStringLiteral("DPN>DiePadNet=7:net a"),
        QStringLiteral("DPPP>DiePadPkgPin=7:p7b"),
        QStringLiteral("FOTA>FanOutTierActive=1 Yes"), // only active tiers are saved
        QStringLiteral("FOTN>FanOutTierNet=1 vdd core"),
        QStringLiteral("PROPCANCEL"),
        QStringLiteral("FSPA=") + out,
    };
    writeText(work.filePath(QStringLiteral("names.vud")), (script.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun run = runScript(home.path(), QStringLiteral("names.vud"), work.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList saved = projectLines(out);
    EXPECT_EQ(saved.filter(QStringLiteral("Bias=vss core")).size(), 1) << saved.join('\n').toStdString();
    EXPECT_EQ(saved.filter(QStringLiteral("Pad=net a,7,p7b,")).size(), 1); // net, name, package pin
    EXPECT_EQ(saved.filter(QStringLiteral("vdd core")).size(), 1);
    expectReplaysToTheSameProjects(home.path(), work.path());
}

// A script cannot plant a helper program for a later script: the path a command set is kept
// in the settings with the mark that a command set it, and a later run's script does not
// start it (the person starts it from the menus, or sets it in the Properties window first).
TEST(PropertiesE2E, AHelperProgramAScriptNamedIsNotStartedByALaterScript)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    const QString tool = work.filePath(QStringLiteral("writer"));
    const QString started = work.filePath(QStringLiteral("writer-started"));
    writeText(tool, "#!/bin/sh\ntouch \"$0-started\"\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
    const QString document = work.filePath(QStringLiteral("notes.doc"));
    writeText(document, "notes\r\n");

    writeText(work.filePath(QStringLiteral("name.vud")), ("PROPWP=" + tool + "\r\n").toLocal8Bit());
    const ScriptRun named = runScript(home.path(), QStringLiteral("name.vud"), work.path());
    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    const QStringList settings = tess::splitLinesAnyEol(readBytes(home.filePath(QStringLiteral("Tessaline.ini"))));
    EXPECT_TRUE(settings.contains("WordPath=" + tool)) << settings.join('\n').toStdString();
    EXPECT_TRUE(settings.contains("WordPathSetByCommand=" + tool)) << settings.join('\n').toStdString();

    for (const QString &log : QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(home.filePath(log));
    writeText(work.filePath(QStringLiteral("preview.vud")), ("PREVIEW=" + document + "\r\n").toLocal8Bit());
    const ScriptRun preview = runScript(home.path(), QStringLiteral("preview.vud"), work.path());
    EXPECT_EQ(preview.status, 1) << preview.err.toStdString();
    EXPECT_TRUE(preview.err.contains(QStringLiteral("PREVIEW="))) << preview.err.toStdString();
    EXPECT_FALSE(preview.log.contains("PREVIEW=" + document)) << preview.log.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(started));
    // The mark stays for the next run.
    EXPECT_TRUE(tess::splitLinesAnyEol(readBytes(home.filePath(QStringLiteral("Tessaline.ini"))))
                    .contains("WordPathSetByCommand=" + tool));
}

// A word processor from the settings that cannot be started (here a folder) fails the preview:
// the script says why, logs no line for it and ends with 1.
TEST(PropertiesE2E, APreviewWhoseWordProcessorCannotStartFailsTheScript)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    const QString folder = work.filePath(QStringLiteral("writer"));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("writer")));
    writeText(home.filePath(QStringLiteral("Tessaline.ini")), ("WordPath=" + folder + "\r\n").toLocal8Bit());
    const QString document = work.filePath(QStringLiteral("notes.doc"));
    writeText(document, "notes\r\n");
    writeText(work.filePath(QStringLiteral("preview.vud")), ("PREVIEW=" + document + "\r\n").toLocal8Bit());

    const ScriptRun run = runScript(home.path(), QStringLiteral("preview.vud"), work.path());
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("The word processor could not be started.\n" + folder)) << run.err.toStdString();
    EXPECT_FALSE(run.log.contains("PREVIEW=" + document)) << run.log.join('\n').toStdString();
}
