// A die loaded after the pin list load's die question was cancelled: the pin list's net list
// gave its component's pads names and nets only; the die loaded later places them as the load
// would have with that die at once, and the later line replays to the same pads.
#include "ScriptRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

void copySample(const QString &to)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
}

// The project's pad lines: net, name, package pin, type, box, ...
QList<QByteArray> padLines(const QString &project)
{
    QList<QByteArray> out;
    for (const QByteArray &line : readBytes(project).split('\n'))
        if (line.startsWith("Pad="))
            out << line.trimmed();
    return out;
}

ScriptRun run(const QString &home, const QString &work, const QString &script)
{
    const QString path = work + QStringLiteral("/session.vud");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QString(script).replace(QStringLiteral("%WORK%"), work).toUtf8());
    f.close();
    const ScriptRun r = runScript(home, path, work);
    QFile::remove(path);
    return r;
}

} // namespace

TEST(DieAfterCancelledDieE2E, TheLaterDiePlacesThePadsAsTheLoadWithItWouldHave)
{
    QTemporaryDir atOnceHome, laterHome, work;
    makeHome(atOnceHome.path());
    makeHome(laterHome.path());
    copySample(work.path());
    const QString w = work.path();
    QFile::remove(w + QStringLiteral("/Chip328.prj")); // the sessions make their own

    // The die given to the pin list load itself.
    const ScriptRun atOnce = run(atOnceHome.path(), w,
                                 "FLPL=\"%WORK%/Chip328.PinList\" NetList=Keep Die=\"%WORK%/Die_261213_203233.bmp\" "
                                 "DieSize=4000.000:4500.000:LLC Save=No\r\n"
                                 "FSPA=%WORK%/AtOnce.prj\r\n");
    ASSERT_EQ(atOnce.status, 0) << atOnce.err.toStdString();

    // The die question cancelled, the die loaded from the menu's line afterwards.
    const ScriptRun later = run(laterHome.path(), w,
                                "FLPL=\"%WORK%/Chip328.PinList\" NetList=Keep Die=None Save=No\r\n"
                                "FSPA=%WORK%/Cancelled.prj\r\n"
                                "FLDP=\"%WORK%/Die_261213_203233.bmp\" DieSize=4000.000:4500.000:LLC\r\n"
                                "FSPA=%WORK%/Later.prj\r\n");
    ASSERT_EQ(later.status, 0) << later.err.toStdString();

    // Cancelled: 328 pads with their names and nets, nowhere yet.
    const QList<QByteArray> cancelled = padLines(w + QStringLiteral("/Cancelled.prj"));
    ASSERT_EQ(cancelled.size(), 328);
    EXPECT_TRUE(cancelled.first().startsWith("Pad=VSS,1,,,0,0,0,0,")) << cancelled.first().toStdString();

    // Later: each pad where the die at once put it, with its package pin and type.
    const QList<QByteArray> placed = padLines(w + QStringLiteral("/Later.prj"));
    const QList<QByteArray> expected = padLines(w + QStringLiteral("/AtOnce.prj"));
    ASSERT_EQ(expected.size(), 328);
    EXPECT_EQ(placed.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(placed.first().startsWith("Pad=VSS,1,VSS_L_0_PAD,GROUND,")) << placed.first().toStdString();
    EXPECT_FALSE(placed.first().startsWith("Pad=VSS,1,VSS_L_0_PAD,GROUND,0,0,0,0,")) << placed.first().toStdString();

    // The later line replays to the same pads, in another program folder.
    QFile::remove(w + QStringLiteral("/AtOnce.prj"));
    expectReplaysToTheSameProjects(laterHome.path(), w);
}
