#include "core/Prompter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

// Where the choice of a helper program opens: the folder of the program set now, found on
// PATH for a bare name; /usr/bin when there is none or its folder is gone.
TEST(ProgramChoiceFolder, OpensWhereThePresentProgramIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tools")));
    const QString tools = QDir::cleanPath(dir.filePath(QStringLiteral("tools")));
    QFile viewer(tools + QStringLiteral("/viewer"));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.close();
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());

    struct Case {
        QString present;
        QString folder;
    };
    const Case cases[] = {
        {tools + QStringLiteral("/viewer"), tools},
        {tools + QStringLiteral("/gone"), tools},        // the program went, its folder stays
        {tools, tools},                                   // a folder given as such
        {dir.filePath(QStringLiteral("none/viewer")), QStringLiteral("/usr/bin")},
        {QStringLiteral("sh"), QFileInfo(sh).absolutePath()},
        {QStringLiteral("no-such-program-anywhere"), QStringLiteral("/usr/bin")},
        {QString(), QStringLiteral("/usr/bin")},
        {QStringLiteral("  "), QStringLiteral("/usr/bin")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgramChoiceFolder(c.present), c.folder) << c.present.toStdString();
}
