// A reader of files that a set of files covers, while another program stands between the
// completion of its set and its last rename (the record completed, some files renamed, the rest
// staged, the record held by the program): the reader waits for a file it reads that is not yet
// in place, and reads the set whole once the program has put it in place or was killed and the
// reader finished it; past the bound it reads nothing and says what to do.
#include "core/FileSetDesk.h"
#include "core/FileSetReading.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "core/SaveFile.h"
#include "support/ImmutableFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

using namespace tess;
using namespace tess::test;

namespace {

const QStringList kNames = {"chip.wrl", "chip.wrl_SBN", "chip.prj"};

// A set of three files whose program stopped at `step` of its put-in-place (1: completed,
// nothing renamed; 2: the first file renamed) and still runs: the test holds its record.
struct HalfPlaced {
    QTemporaryDir dir;
    int held = -1;

    explicit HalfPlaced(int step)
    {
        for (const QString &name : kNames)
            EXPECT_TRUE(SaveWholeFile(dir.filePath(name), "old " + name.toLatin1()));
        Desk program;
        {
            KeptFiles command(program.sv);
            command.cutShortAt(step);
            for (const QString &name : kNames)
                EXPECT_TRUE(SaveWholeFile(program.state, dir.filePath(name), "new " + name.toLatin1()));
        }
        const QStringList records = QDir(dir.path()).entryList({".tessaline-*.set"}, QDir::Hidden | QDir::Files);
        EXPECT_EQ(records.size(), 1);
        held = ::open(QFile::encodeName(dir.filePath(records.value(0))).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    }
    ~HalfPlaced() { letGo(); }

    // The program ends: killed, or having put the rest in place (its records gone).
    void letGo()
    {
        if (held >= 0)
            ::close(held);
        held = -1;
    }
    void putTheRestInPlace()
    {
        letGo();
        EXPECT_FALSE(RecoverCutShortCommands(dir.path()).empty());
    }
    QString file(int n) const { return dir.filePath(kNames[n]); }
    // Every file old, or every file new.
    QString version() const
    {
        QStringList seen;
        for (const QString &name : kNames) {
            const QByteArray bytes = contents(dir.filePath(name));
            seen << QString::fromLatin1(bytes.left(bytes.indexOf(' ')));
        }
        seen.removeDuplicates();
        return seen.join('+');
    }
};

} // namespace

TEST(FileSetReading, AReaderWaitsForTheFilesItReadsToBeInPlace)
{
    enum class Meanwhile { PutInPlace, Killed, StillHalfPlaced };
    struct Row {
        const char *member;
        int step;
        Meanwhile meanwhile;
        bool ready;
        const char *title; // what the reader says, or nothing
    };
    const Row rows[] = {
        {"the program puts the rest in place while the reader waits", 1, Meanwhile::PutInPlace, true, nullptr},
        {"the same, after its first rename", 2, Meanwhile::PutInPlace, true, nullptr},
        {"the program is killed while the reader waits", 2, Meanwhile::Killed, true, "Files of a Command Cut Short"},
        {"the program is stopped past the bound", 2, Meanwhile::StillHalfPlaced, false, "Files Being Put in Place"},
        {"the same before its first rename", 1, Meanwhile::StillHalfPlaced, false, "Files Being Put in Place"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        HalfPlaced set(row.step);
        ASSERT_EQ(set.version(), row.step == 1 ? "old" : "new+old");
        int looks = 0;
        const ScopedReadWait wait(std::chrono::milliseconds(row.meanwhile == Meanwhile::StillHalfPlaced ? 0 : 60000),
                                  [&] {
                                      if (looks++ > 0)
                                          return;
                                      if (row.meanwhile == Meanwhile::PutInPlace)
                                          set.putTheRestInPlace();
                                      else if (row.meanwhile == Meanwhile::Killed)
                                          set.letGo();
                                  });
        ScriptedPrompter reader;
        // The project, renamed last: not in place at either step.
        EXPECT_EQ(ReadyToRead(reader, {set.file(2)}), row.ready);
        EXPECT_EQ(looks, row.meanwhile == Meanwhile::StillHalfPlaced ? 0 : 1);
        EXPECT_EQ(set.version(), row.ready ? "new" : row.step == 1 ? "old" : "new+old");
        ASSERT_EQ(reader.shown.size(), row.title ? 1u : 0u) << reader.messages().join('\n').toStdString();
        if (!row.title)
            continue;
        const ScriptedPrompter::Shown &said = reader.shown.front();
        EXPECT_EQ(said.title, row.title);
        EXPECT_TRUE(said.text.contains(" in " + sets::WholeFolder(set.dir.path()))) << said.text.toStdString();
        if (row.meanwhile == Meanwhile::Killed) {
            EXPECT_EQ(said.text.toStdString(),
                      CutShortMessage({sets::WholeFolder(set.dir.path()), {"chip.wrl", "chip.wrl_SBN", "chip.prj"}, {}, {}})
                          .toStdString());
        } else {
            // The files not yet in place, by name, and what to do.
            const QString notYet = row.step == 1 ? "chip.wrl, chip.wrl_SBN, chip.prj" : "chip.wrl_SBN, chip.prj";
            EXPECT_TRUE(said.text.contains(": " + notYet + ".")) << said.text.toStdString();
            EXPECT_TRUE(said.text.contains("try again once that program has ended")) << said.text.toStdString();
            EXPECT_EQ(said.icon, MsgIcon::Warning);
        }
    }
}

// A file the set has already put in place, or one it does not cover, is read at once: the
// program's set is its own, and the reader says nothing of it.
TEST(FileSetReading, AFileInPlaceOrOutsideTheSetIsReadAtOnce)
{
    HalfPlaced set(2);
    ASSERT_TRUE(SaveWholeFile(set.dir.filePath("other.txt"), "other"));
    int looks = 0;
    const ScopedReadWait wait(std::chrono::milliseconds(60000), [&] { ++looks; });
    for (const QString &file : {set.file(0), set.dir.filePath("other.txt")}) {
        ScriptedPrompter reader;
        EXPECT_TRUE(ReadyToRead(reader, {file})) << file.toStdString();
        EXPECT_TRUE(reader.shown.empty());
    }
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(set.version(), "new+old");
    // A reader of the file and one not yet in place waits for both.
    ScriptedPrompter reader;
    const ScopedReadWait bounded(std::chrono::milliseconds(0), {});
    EXPECT_FALSE(ReadyToRead(reader, {set.dir.filePath("other.txt"), set.file(1)}));
    EXPECT_EQ(reader.count("message"), 1);
}

// A set whose program has ended and that can be neither finished nor put back (its folder takes
// no change): the lock says that no program is putting it in place, so the reader does not wait,
// reads nothing of it while it is half in place, and says which files hold the new bytes, which
// the old, and what stops it. Once the folder takes changes, the reader puts it back and reads.
TEST(FileSetReading, ASetNoProgramIsPuttingInPlaceIsNotWaitedFor)
{
    HalfPlaced set(2);
    set.letGo();
    const std::vector<FilesBeingPlaced> placing = SetsBeingPlaced(set.dir.path());
    ASSERT_EQ(placing.size(), 1u);
    EXPECT_TRUE(placing.front().ended);
    ImmutableFolder stuck(set.dir.path());
    if (!stuck.why().isEmpty())
        GTEST_SKIP() << "a folder that takes no change cannot be had: " << stuck.why().toStdString();
    int looks = 0;
    const ScopedReadWait wait(std::chrono::milliseconds(60000), [&] { ++looks; });
    for (int reader = 0; reader < 2; ++reader) {
        ScriptedPrompter prompter;
        EXPECT_FALSE(ReadyToRead(prompter, {set.file(2)}));
        ASSERT_EQ(prompter.shown.size(), 1u) << prompter.messages().join('\n').toStdString();
        const ScriptedPrompter::Shown &said = prompter.shown.front();
        EXPECT_EQ(said.title, kCutShortTitle);
        EXPECT_EQ(said.icon, MsgIcon::Warning);
        EXPECT_TRUE(said.text.contains("left them half in place, and they can be neither put in place nor put back now "
                                       "(chip.wrl: Operation not permitted): these hold its new bytes: chip.wrl; these "
                                       "hold what they held before it: chip.wrl_SBN, chip.prj."))
            << said.text.toStdString();
        EXPECT_TRUE(said.text.endsWith("These files were not read: chip.prj.")) << said.text.toStdString();
    }
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(set.version(), "new+old");
    // A file of the folder outside the set is read.
    ScriptedPrompter other;
    EXPECT_TRUE(ReadyToRead(other, {set.dir.filePath("another.txt")}));
    stuck.lift();
    ScriptedPrompter reader;
    EXPECT_TRUE(ReadyToRead(reader, {set.file(2)}));
    EXPECT_EQ(set.version(), "old");
    EXPECT_EQ(hiddenFiles(set.dir.path()), QStringList());
}
