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

#include <optional>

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

    // Step 0: the old files alone, until placeHalf.
    explicit HalfPlaced(int step)
    {
        for (const QString &name : kNames)
            EXPECT_TRUE(SaveWholeFile(dir.filePath(name), "old " + name.toLatin1()));
        if (step > 0)
            placeHalf(step);
    }
    void placeHalf(int step)
    {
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

namespace {

// Another program's whole command: every file of the set new, renamed into place together.
void anotherWholeSet(const QString &folder, const QByteArray &version)
{
    Desk other;
    KeptFiles command(other.sv);
    for (const QString &name : kNames)
        EXPECT_TRUE(SaveWholeFile(other.state, folder + '/' + name, version + ' ' + name.toLatin1()));
}

// The versions a reader read of the files it opened, "old", or "new+old" where it read a mix.
QString versionsRead(const SetRead &set, const QStringList &files)
{
    QStringList seen;
    for (const QString &file : files) {
        QByteArray bytes;
        EXPECT_TRUE(set.bytes(file, bytes)) << file.toStdString();
        seen << QString::fromLatin1(bytes.left(bytes.indexOf(' ')));
    }
    seen.removeDuplicates();
    return seen.join('+');
}

} // namespace

// A reader of two files of a set, while another program puts its set in place between its
// reads: it reads them as one set, all old or all new, never the one from before and the other
// from after; where they change at every reading it reads nothing and says so.
TEST(FileSetReading, FilesReadAsOneSetAreOneStateOfTheFolder)
{
    enum class Meanwhile { WholeSet, HalfPlaced, AtEveryReading };
    struct Row {
        const char *member;
        int after;            // the file opened (0, 1) after which the other program works
        Meanwhile meanwhile;
        const char *read;     // the versions read, or nothing
        int readings;
    };
    const Row rows[] = {
        {"another program's set goes in place between the two reads", 0, Meanwhile::WholeSet, "new", 2},
        {"the same after the last read, before the look", 1, Meanwhile::WholeSet, "new", 2},
        // Its first rename made, the project not yet in place: the files read are unchanged, but
        // the set is half in place over them; the next reading waits for it.
        {"a set half in place after the first read, its program alive", 0, Meanwhile::HalfPlaced, "new", 2},
        {"another program's set going in place at every reading", 0, Meanwhile::AtEveryReading, nullptr, 10},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        HalfPlaced folder(0);
        // The project first, then the net list, which that set renames first.
        const QStringList files = {folder.file(2), folder.file(0)};
        int opened = 0, readings = 0, sets = 0;
        const ScopedAfterEachRead between([&](const QString &path) {
            const bool spoils = row.meanwhile == Meanwhile::AtEveryReading || sets == 0;
            if (opened++ % 2 != row.after || !spoils)
                return;
            ++sets;
            if (row.meanwhile == Meanwhile::HalfPlaced)
                folder.placeHalf(2);
            else
                anotherWholeSet(folder.dir.path(), "new");
            EXPECT_EQ(path, files[row.after]);
        });
        const ScopedReadWait wait(std::chrono::milliseconds(60000), [&] {
            if (folder.held >= 0)
                folder.putTheRestInPlace();
        });
        ScriptedPrompter reader;
        SetRead set;
        const bool read = ReadAsOneSet(reader, set, [&](SetRead &s) {
            ++readings;
            for (const QString &file : files)
                EXPECT_TRUE(s.open(reader, file).exists);
            return true;
        });
        EXPECT_EQ(readings, row.readings);
        EXPECT_EQ(read, row.read != nullptr);
        if (!row.read) {
            ASSERT_EQ(reader.shown.size(), 1u) << reader.messages().join('\n').toStdString();
            EXPECT_EQ(reader.shown.front().title, kChangingWhileReadTitle);
            // The project, which changed after it was opened; not the net list, opened after.
            EXPECT_EQ(reader.shown.front().text.toStdString(),
                      ChangingWhileReadMessage({folder.file(2)}, 10).toStdString());
            EXPECT_EQ(set.find(folder.file(2)), nullptr);
            continue;
        }
        EXPECT_TRUE(reader.shown.empty()) << reader.messages().join('\n').toStdString();
        EXPECT_EQ(versionsRead(set, files), row.read);
        EXPECT_EQ(folder.version(), "new");
    }
}

// The files a reader opened stay what it read, whatever goes in place at their names since.
TEST(FileSetReading, AFileOpenedWithItsSetIsReadAsItWasOpened)
{
    HalfPlaced folder(0);
    ScriptedPrompter reader;
    SetRead set;
    ASSERT_TRUE(ReadAsOneSet(reader, set, [&](SetRead &s) { return s.open(reader, folder.file(2)).exists; }));
    anotherWholeSet(folder.dir.path(), "new");
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(versionsRead(set, {folder.file(2)}), "old");
    // By another name of it, and not a file it did not open.
    EXPECT_NE(set.find(folder.dir.path() + "/./" + kNames[2]), nullptr);
    EXPECT_EQ(set.find(folder.file(0)), nullptr);
    const auto device = set.device(folder.file(2));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->readAll(), "old chip.prj");
    EXPECT_FALSE(set.whole());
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

// A set that stands still with none of its files in place (its program ended, its folder takes no
// change): its files are whole, the old ones, and a reader of two of them reads them as they
// stand, at once; one killed with a file in place is finished first, then read.
TEST(FileSetReading, ASetThatStandsStillIsReadAsOneSetAsItStands)
{
    for (const int step : {1, 2}) {
        SCOPED_TRACE(step == 1 ? "none of its files in place" : "its first file in place, then killed");
        HalfPlaced set(step);
        set.letGo();
        std::optional<ImmutableFolder> stuck;
        if (step == 1) {
            stuck.emplace(set.dir.path());
            if (!stuck->why().isEmpty())
                GTEST_SKIP() << "a folder that takes no change cannot be had: " << stuck->why().toStdString();
        }
        ScriptedPrompter reader;
        SetRead files;
        int readings = 0;
        EXPECT_TRUE(ReadAsOneSet(reader, files, [&](SetRead &s) {
            ++readings;
            return s.open(reader, set.file(2)).exists && s.open(reader, set.file(0)).exists;
        }));
        EXPECT_EQ(readings, 1);
        EXPECT_EQ(versionsRead(files, {set.file(2), set.file(0)}), step == 1 ? "old" : "new");
        EXPECT_EQ(reader.shown.size(), 1u) << reader.messages().join('\n').toStdString();
        EXPECT_NE(reader.shown.front().title, kChangingWhileReadTitle);
    }
}
