#include "core/FileSetDesk.h"
#include "support/BlockedName.h"
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>

namespace tess::test {
namespace {

using RefusedRenameJourney = Journey;

// File > Save Project As writes the project and its net list's reports as one set. A report's
// rename is refused after another went in place (a folder stands at its name, as another user's
// file in a shared folder refuses it): the one in place goes back, the message names the refused
// file and says what is where, nothing is logged, and the design keeps its name.
TEST_F(RefusedRenameJourney, ASaveAsWhoseReportIsRefusedPutsTheOthersBackAndSaysSo)
{
    d.start();
    const QStringList logged = d.runLog();
    const QString refused = d.work("Chip328.wrl_SBR");
    const QByteArray report = contents(refused);
    QMap<QString, QByteArray> before;
    for (const char *name : {"Chip328.wrl_SBN", "Chip328.wrl_NLS", "Chip328.prj"})
        before[name] = contents(d.work(name));
    {
        BlockedName blocked(refused);
        d.answerFile(d.work("Renamed.prj"));
        d.onDialog("the message of the refused rename", [&](QWidget *box) {
            const QString text = JourneyDriver::dialogText(box);
            EXPECT_TRUE(text.contains("The file " + refused + " could not be put in place")) << text.toStdString();
            EXPECT_TRUE(text.contains("that had gone in place were put back") && text.contains("Chip328.wrl_SBN")
                        && text.contains("Not made: " + d.work("Renamed.prj")))
                << text.toStdString();
            EXPECT_FALSE(text.contains(".tessaline-")) << text.toStdString();
            d.screenshot(box, "refused");
            d.click(box, "OK");
        });
        d.menu({"File", "Save", "Save Project as"});
        d.expectDialogsAnswered();
        EXPECT_TRUE(blocked.blocked());
    }
    EXPECT_EQ(d.runLog(), logged);
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Chip328.prj"));
    EXPECT_FALSE(QFile::exists(d.work("Renamed.prj")));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(contents(d.work(it.key())), it.value()) << it.key().toStdString();
    EXPECT_EQ(hiddenFiles(d.work()), QStringList());

    // The other user's file gone again, the folder is as the replay finds it.
    ASSERT_TRUE(QDir().rmdir(refused));
    QFile back(refused);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    back.write(report);
    back.close();
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
