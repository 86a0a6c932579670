#include "core/FileSetDesk.h"
#include "core/FileSetReading.h"
#include "core/KeptFiles.h"
#include "support/JourneyDriver.h"

#include <QFileInfo>

namespace tess::test {
namespace {

using ReadAsOneSetJourney = Journey;

// Another program's command that writes the sample's project and net list anew, with the same
// bytes (so that the replay opens the same design), put in place whole.
void anotherProgramsSet(JourneyDriver &d)
{
    Desk other;
    KeptFiles command(other.sv);
    for (const char *name : {"Chip328.wrl", "Chip328.prj"})
        ASSERT_TRUE(SaveWholeFile(other.state, d.work(name), contents(d.work(name))));
}

// File > Open Project while another program puts the project and its net list in place between
// the open's read of the project and of its net list: the open reads them again, as one set, and
// says nothing of it.
TEST_F(ReadAsOneSetJourney, AProjectWhoseSetGoesInPlaceWhileItOpensIsReadWhole)
{
    d.start(QString());
    int opened = 0;
    {
        const ScopedAfterEachRead between([&](const QString &path) {
            if (opened++ == 0 && QFileInfo(path).fileName() == "Chip328.prj")
                anotherProgramsSet(d);
        });
        d.answerFile(d.work("Chip328.prj"));
        d.menu({"File", "Open Project"});
        d.expectDialogsAnswered();
    }
    EXPECT_GT(opened, 2);
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_FALSE(d.state().NetNodes.empty());
    EXPECT_EQ(hiddenFiles(d.work()), QStringList());
    d.finishAndReplay();
}

// Where another program puts its set in place at every reading, the open reads nothing and says
// which files changed and what to do; the next open, with that program ended, opens the project.
TEST_F(ReadAsOneSetJourney, FilesThatChangeAtEveryReadingAreNotOpened)
{
    d.start(QString());
    const QStringList logged = d.runLog();
    {
        const ScopedAfterEachRead between([&](const QString &path) {
            if (QFileInfo(path).fileName() == "Chip328.prj")
                anotherProgramsSet(d);
        });
        d.answerFile(d.work("Chip328.prj"));
        d.onDialog("the message of the files changing while read", [&](QWidget *box) {
            EXPECT_EQ(box->windowTitle(), kChangingWhileReadTitle);
            const QString text = JourneyDriver::dialogText(box);
            EXPECT_TRUE(text.contains(d.work("Chip328.prj")) && text.contains("try again once that program has ended"))
                << text.toStdString();
            d.screenshot(box, "changing-while-read");
            d.click(box, "OK");
        });
        d.menu({"File", "Open Project"});
        d.expectDialogsAnswered();
    }
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_EQ(d.runLog(), logged);

    d.answerFile(d.work("Chip328.prj"));
    d.menu({"File", "Open Project"});
    d.expectDialogsAnswered();
    EXPECT_EQ(d.state().Pads.size(), 328u);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
