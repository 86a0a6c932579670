// The replay check itself: a session that replays passes, the program started with --run-script
// gives what the in-process run gives, the runs' program files do not change under a check, and
// the diff and the date masks show what they should.

#include "support/ReplayCheck.h"

#include "core/CommandLog.h"
#include "mainwin/ui/TessalineApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess::test;

namespace {

// A tier set, pads assigned to it by net and snapped, a pad moved.
const QStringList kTierSession = {
    QStringLiteral("FOTA=1 Yes"),   QStringLiteral("FOTT=1 Ground"), QStringLiteral("FOTD=1 300"),
    QStringLiteral("FOPW=1 60"),    QStringLiteral("FOPH=1 120"),    QStringLiteral("AS"),
    QStringLiteral("ASN"),          QStringLiteral("ASM=(0:1) VSS"), QStringLiteral("ASAPPLY"),
    QStringLiteral("ASCANCEL"),     QStringLiteral("WBPSA"),         QStringLiteral("DPMRX=7 12.5"),
};

TEST(ReplayCheck, ASessionOnTheSampleReplays)
{
    const ReplayResult r = checkReplay(kTierSession);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.sessionFailures.isEmpty()) << r.report().toStdString();
    EXPECT_TRUE(r.project.contains("Tier0Dist=300")) << r.report().toStdString();
    EXPECT_TRUE(r.kld.startsWith("Keldmap File Version")) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("DPMRX>DiePadMoveRelativeX=7 12.5"))) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("FSPA>FileSaveProjectAs=%WORK%/Replay.prj"))) << r.report().toStdString();
}

// The in-process run stands for the program: both log the same lines and write the same files.
TEST(ReplayCheck, InProcessRunsAsTheProgramDoes)
{
    const ReplayResult inProcess = checkReplay(kTierSession, ReplayDesign::sample(), {ReplayRunner::InProcess, false});
    const ReplayResult program = checkReplay(kTierSession, ReplayDesign::sample(), {ReplayRunner::Program, false});
    EXPECT_TRUE(program.passed) << program.report().toStdString();
    EXPECT_EQ(inProcess.diff.toStdString(), program.diff.toStdString());
    EXPECT_EQ(inProcess.runLog.join(QLatin1Char('\n')).toStdString(), program.runLog.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(inProcess.project.toStdString(), program.project.toStdString());
    EXPECT_EQ(inProcess.kld.toStdString(), program.kld.toStdString());
}

// A build beside a long run removes and writes again the program files the runs' program
// folders are copied from: for a moment a file is not there. Here the DXF template goes after
// the first run's lines: the replay still exports as the first run did.
TEST(ReplayCheck, ProgramFilesChangedDuringACheckDoNotReachTheReplay)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QDir resources(QStringLiteral(SOURCE_DIR "/resources"));
    for (const QString &name : resources.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(resources.filePath(name), QDir(files.path()).filePath(name))) << name.toStdString();
    const QString dxfTemplate = QDir(files.path()).filePath(QStringLiteral("R12.dxf"));
    ASSERT_TRUE(QFileInfo::exists(dxfTemplate));

    ReplayOptions options;
    options.shrink = false;
    options.programFiles = files.path();
    options.byHand = [&](tess::TessalineApp &) {
        ASSERT_TRUE(QFile::remove(dxfTemplate));
    };
    const ReplayResult r = checkReplay({QStringLiteral("FEDXFA=%WORK%/Out.dxf")}, ReplayDesign::sample(), options);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.sessionFailures.isEmpty()) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("FEDXFA>FileExportDXFAs=%WORK%/Out.dxf"))) << r.report().toStdString();
}

// The replay runs from another current folder than the first run: a logged line that names its
// file relative to the first run's folder (the work folder lies in it) fails there.
TEST(ReplayCheck, TheReplayRunsFromAnotherCurrentFolder)
{
    ReplayOptions options;
    options.shrink = false;
    options.byHand = [](tess::TessalineApp &app) {
        tess::LogCommand(app.services, QStringLiteral("FLP>FileLoadProject=work/Chip328.prj"));
    };
    const ReplayResult r = checkReplay({}, ReplayDesign::sample(), options);
    EXPECT_FALSE(r.passed);
    EXPECT_TRUE(r.diff.contains(QLatin1String("logged line failed on replay: FLP>FileLoadProject=work/Chip328.prj")))
        << r.report().toStdString();
}

TEST(ReplayCheck, LineDiffShowsChangesWithContext)
{
    struct Case {
        const char *first, *second, *diff;
    } cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", ""},
        {"a\nb\nc\nd\ne\nf\ng\n", "a\nb\nc\nD\ne\nf\ng\n", "  b\n  c\n- d\n+ D\n  e\n  f"},
        {"a\nb\n", "a\nb\nc\n", "  a\n  b\n+ c"},
        {"x\n1\n2\n3\n4\n5\n6\ny\n", "X\n1\n2\n3\n4\n5\n6\nY\n", "- x\n+ X\n  1\n  2\n...\n  5\n  6\n- y\n+ Y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineDiff(c.first, c.second).toStdString(), c.diff) << c.first << "|" << c.second;
}

TEST(ReplayCheck, DatesAndBlankDieTimesAreMasked)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"DieDateTime=12/13/2026 8:32:33 PM\r\nDieWidth=5000", "DieDateTime=(date)\r\nDieWidth=5000"},
        {"DieDateTime=\r\nNLDateTime=1/2/2026 1:02:03 AM", "DieDateTime=\r\nNLDateTime=(date)"},
        {"* Output KLD file = a.kld  (12/13/26 08:32 PM)", "* Output KLD file = a.kld  (date)"},
        {"DieFileName=/w/Die_261213_203233.bmp", "DieFileName=/w/Die_######_######.bmp"},
        {"Pad=VSS,1,Die_1", "Pad=VSS,1,Die_1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maskRunDates(c.in).toStdString(), c.out);
}

} // namespace
