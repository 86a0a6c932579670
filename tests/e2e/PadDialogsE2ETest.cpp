// The sample design through the four pad dialogs by script: quick edit, split ring editor,
// split and join, step and repeat; saved, and the run log replayed on a fresh start saves the
// same project.
#include "ScriptRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

QStringList padRows(const QString &project)
{
    QStringList rows;
    for (const QByteArray &l : readBytes(project).split('\n'))
        if (l.startsWith("Pad="))
            rows << QString::fromLatin1(l.trimmed());
    return rows;
}

} // namespace

TEST(PadDialogsE2E, SampleDesignEditedThroughTheFourDialogsAndReplayed)
{
    // The sample in a folder of its own: the work folder holds only what the session saves.
    QTemporaryDir home, design, work;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), design.filePath(f.fileName()));
    const QString out = work.filePath(QStringLiteral("Edited.prj"));
    const QStringList script = {
        QStringLiteral("FLP=") + design.filePath(QStringLiteral("Chip328.prj")),
        QStringLiteral("FOTA=1"), QStringLiteral("FOTD=1 100"), QStringLiteral("FOTST=1 Ring"), QStringLiteral("T3"),
        // Quick edit: two pads get a type, a tier and a side; the pads split below get their side.
        QStringLiteral("QE=5 6"), QStringLiteral("QEV=Signal"), QStringLiteral("QET=1"), QStringLiteral("QEE=Right 5"),
        QStringLiteral("QEE=Left 12 20"), QStringLiteral("QECANCEL"),
        // Split ring editor: a gap on tier 1's top side, moved right, resized.
        QStringLiteral("SRE"), QStringLiteral("SREA=1:T:30"), QStringLiteral("SRELS=All"), QStringLiteral("SREMR=50"),
        QStringLiteral("SREG=15"), QStringLiteral("SRECANCEL"),
        // Split and join: pad 12 in three merged segments, pad 20 in two and back.
        QStringLiteral("SJ"), QStringLiteral("SJS=12:3:M"), QStringLiteral("SJS=20:2"), QStringLiteral("SJJ=20"),
        QStringLiteral("SJCANCEL"),
        // Step and repeat: in one line, and through the dialog, closed by OK and by its close box.
        QStringLiteral("SR=3 2 (100:0)"), QStringLiteral("SR=7"), QStringLiteral("SRX=50"), QStringLiteral("SRS=2"),
        QStringLiteral("SROK"), QStringLiteral("SR=9"), QStringLiteral("SRY=40"), QStringLiteral("SRS=1"),
        QStringLiteral("SRAPPLY"), QStringLiteral("SREND"),
        QStringLiteral("FSPA=") + out};
    writeText(work.filePath(QStringLiteral("pads.vud")), (script.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun first = runScript(home.path(), QStringLiteral("pads.vud"), work.path());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();

    const QStringList rows = padRows(out);
    // 328 pads, pad 12 in three, five copies.
    ASSERT_EQ(rows.size(), 328 + 2 + 5);
    EXPECT_TRUE(first.log.contains(QStringLiteral("SJS>SplitJoinSplit=12:3:M")));
    EXPECT_TRUE(first.log.contains(QStringLiteral("QEE>QuickEditEdge=Right 5")));
    EXPECT_TRUE(first.log.contains(QStringLiteral("SR>StepRepeat=3 2 (100:0)")));
    const qsizetype ok = first.log.indexOf(QStringLiteral("SROK>StepRepOK"));
    ASSERT_GE(ok, 0);
    EXPECT_EQ(first.log.value(ok + 1), QStringLiteral("SRCANCEL>StepRepCancel"));
    // The close lines of both windows are commands: the replay below runs them.
    const qsizetype end = first.log.indexOf(QStringLiteral("SREND>StepRepeatEnd"));
    ASSERT_GE(end, 0);
    EXPECT_EQ(first.log.value(end + 1), QStringLiteral("SRCANCEL>StepRepCancel"));
    EXPECT_TRUE(first.log.contains(QStringLiteral("SJCANCEL>SplitJoinCancel")));
    const QByteArray saved = readBytes(out);
    EXPECT_TRUE(saved.contains("SRing=T,15,0,"));
    EXPECT_EQ(rows.filter(QStringLiteral(",12a,")).size(), 1);
    EXPECT_EQ(rows.filter(QStringLiteral(",20a,")).size(), 0);

    expectReplaysToTheSameProjects(home.path(), work.path());
}

// A run log in which Quick Edit opens after Step and Repeat was closed: it replays to its end
// and saves both projects.
TEST(PadDialogsE2E, QuickEditAfterStepAndRepeatReplays)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    const QStringList log = {
        QStringLiteral("FLP>FileLoadProject=") + work.filePath(QStringLiteral("Chip328.prj")),
        QStringLiteral("SR>StepRepeat=7"), QStringLiteral("SRX>StepAndRepeatX=10"),
        QStringLiteral("SRS>StepAndRepeatStep=1"), QStringLiteral("SROK>StepRepOK"),
        QStringLiteral("SRCANCEL>StepRepCancel"), QStringLiteral("FSPA=a.prj"),
        QStringLiteral("QEE>QuickEditEdge=Top 7"), QStringLiteral("FSPA=b.prj"), QStringLiteral("QECANCEL>QuickEditCancel")};
    writeText(work.filePath(QStringLiteral("log.vud")), (log.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun run = runScript(home.path(), QStringLiteral("log.vud"), work.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(padRows(work.filePath(QStringLiteral("a.prj"))).size(), 329);
    EXPECT_EQ(padRows(work.filePath(QStringLiteral("b.prj"))).size(), 329);
}
