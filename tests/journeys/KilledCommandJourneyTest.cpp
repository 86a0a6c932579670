#include "core/FileSetDesk.h"
#include "core/FileSetReading.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "support/ImmutableFolder.h"
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>

#include <sys/file.h>
#include <unistd.h>

namespace tess::test {
namespace {

using KilledCommandJourney = Journey;

// A command that rewrote the sample's net list and project (with the same bytes, so that the
// replay of the journey opens the same design), stopped at `step` of its put-in-place as a
// kill leaves it: 1 completed, nothing renamed; 2 the net list renamed.
void commandCutShort(JourneyDriver &d, int step)
{
    Desk killed;
    KeptFiles command(killed.sv);
    command.cutShortAt(step);
    for (const char *name : {"Chip328.wrl", "Chip328.prj"})
        ASSERT_TRUE(SaveWholeFile(killed.state, d.work(name), contents(d.work(name))));
}

// A command that wrote the project and its net list anew was killed between its renames: File >
// Open Project first puts the rest of its files in place and says so in a message naming the
// folder and the project, then opens the project whole.
TEST_F(KilledCommandJourney, OpeningTheProjectFinishesTheCommandFirstAndSaysSo)
{
    d.start(QString());
    commandCutShort(d, 2);
    ASSERT_FALSE(hiddenFiles(d.work()).isEmpty());

    d.answerFile(d.work("Chip328.prj"));
    d.onDialog("the message of the command cut short", [&](QWidget *box) {
        EXPECT_EQ(box->windowTitle(), kCutShortTitle);
        const QString text = JourneyDriver::dialogText(box);
        EXPECT_TRUE(text.contains(" in " + QDir(d.work()).canonicalPath() + " ") && text.contains("Chip328.prj"))
            << text.toStdString();
        // Said before the project was read.
        EXPECT_TRUE(d.state().Pads.empty());
        d.screenshot(box, "cut-short");
        d.click(box, "OK");
    });
    d.menu({"File", "Open Project"});
    d.expectDialogsAnswered();
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(hiddenFiles(d.work()), QStringList());
    d.finishAndReplay();
}

// Another program stands between the completion of its set and its renames (its record held):
// the open waits for it, then reads nothing and says what to do; once that program has ended
// (killed here), the open finishes its set and opens the project.
TEST_F(KilledCommandJourney, AProjectAnotherProgramIsPuttingInPlaceIsNotOpenedHalfPlaced)
{
    d.start(QString());
    const QStringList logged = d.runLog();
    // Its program alive: the journey holds the record.
    commandCutShort(d, 1);
    const QStringList records = QDir(d.work()).entryList({".tessaline-*.set"}, QDir::Hidden | QDir::Files);
    ASSERT_EQ(records.size(), 1);
    int held = ::open(QFile::encodeName(d.work(records.first())).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        // The journey does not sit out the wait.
        const ScopedReadWait noWait(std::chrono::milliseconds(0), {});
        d.answerFile(d.work("Chip328.prj"));
        d.onDialog("the message of the files being put in place", [&](QWidget *box) {
            EXPECT_EQ(box->windowTitle(), kBeingPlacedTitle);
            const QString text = JourneyDriver::dialogText(box);
            EXPECT_TRUE(text.contains("Chip328.wrl, Chip328.prj") && text.contains("try again once that program has ended"))
                << text.toStdString();
            d.screenshot(box, "being-put-in-place");
            d.click(box, "OK");
        });
        d.menu({"File", "Open Project"});
        d.expectDialogsAnswered();
    }
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_EQ(d.runLog(), logged);

    ::close(held);
    d.answerFile(d.work("Chip328.prj"));
    d.answerMessage("Chip328.wrl, Chip328.prj");
    d.menu({"File", "Open Project"});
    d.expectDialogsAnswered();
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(hiddenFiles(d.work()), QStringList());
    d.finishAndReplay();
}

// A command that wrote the project and its net list anew was killed between its renames, and
// its folder takes no change since: File > Open Project does not wait for a program that is
// not running; it says which file holds the new bytes and which the old, what stops the set,
// and opens nothing. Once the folder takes changes again, the open puts the set back (it was
// being put back when the folder refused it) and opens the project.
TEST_F(KilledCommandJourney, AProjectHalfInPlaceThatNoProgramCanFinishIsNotOpened)
{
    d.start(QString());
    const QStringList logged = d.runLog();
    commandCutShort(d, 2);
    ImmutableFolder stuck(d.work());
    if (!stuck.why().isEmpty())
        GTEST_SKIP() << "a folder that takes no change cannot be had: " << stuck.why().toStdString();
    {
        // Were it waited for, the journey would sit out the whole bound.
        const ScopedReadWait longWait(std::chrono::minutes(10), [] { FAIL() << "waited for a program that has ended"; });
        d.answerFile(d.work("Chip328.prj"));
        d.onDialog("the message of the set half in place", [&](QWidget *box) {
            EXPECT_EQ(box->windowTitle(), kCutShortTitle);
            const QString text = JourneyDriver::dialogText(box);
            EXPECT_TRUE(text.contains("left them half in place, and they can be neither put in place nor put back now "
                                      "(Chip328.wrl: Operation not permitted): these hold its new bytes: Chip328.wrl; "
                                      "these hold what they held before it: Chip328.prj.")
                        && text.contains("These files were not read: Chip328.prj."))
                << text.toStdString();
            d.screenshot(box, "half-in-place");
            d.click(box, "OK");
        });
        d.menu({"File", "Open Project"});
        d.expectDialogsAnswered();
    }
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_EQ(d.runLog(), logged);

    stuck.lift();
    d.answerFile(d.work("Chip328.prj"));
    d.answerMessage("they are put back now");
    d.menu({"File", "Open Project"});
    d.expectDialogsAnswered();
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(hiddenFiles(d.work()), QStringList());
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
