#include "core/SaveFile.h"
#include "core/KeptFiles.h"
#include "core/FileSetDesk.h"
#include "support/FullDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tess;
using test::contents;
using test::Desk;
using test::hiddenFiles;
using sets::SetMoment;
using sets::ScopedSetMoments;

namespace {

bool save(const QString &path, const QByteArray &bytes, QString *why = nullptr)
{
    return SaveWholeFile(path, bytes, why);
}

} // namespace

TEST(SaveFile, ReplacesRegularFilesAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("plain.txt"), link = dir.filePath("link.txt");
    const QString pipe = dir.filePath("pipe"), toPipe = dir.filePath("to-pipe"), folder = dir.filePath("folder");

    // A new file, an old one and a link to one are written (through the link).
    ASSERT_TRUE(save(plain, "one"));
    ASSERT_TRUE(save(plain, "two"));
    EXPECT_EQ(contents(plain), "two");
    ASSERT_TRUE(QFile::link(plain, link));
    ASSERT_TRUE(save(link, "three"));
    EXPECT_EQ(contents(plain), "three");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A pipe, a link to it and a folder stay what they are: a plain file put in a device's
    // place is what a rename over /dev/null would leave.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, toPipe));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &target : {pipe, toPipe, folder}) {
        SCOPED_TRACE(target.toStdString());
        QString why;
        EXPECT_FALSE(save(target, "x", &why));
        EXPECT_TRUE(why.contains(target)) << why.toStdString();
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo(toPipe).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 4);
}

TEST(SaveFile, CanWriteAnswersWithoutWriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(save(dir.filePath("old.txt"), "kept"));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder")));
    const struct {
        QString path;
        bool writable;
    } cases[] = {
        {dir.filePath("new.txt"), true},
        {dir.filePath("old.txt"), true},
        {dir.filePath("folder"), false},
        {dir.filePath("missing/new.txt"), false},
        {dir.filePath(QString(300, QLatin1Char('n'))), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveFile::canWrite(c.path), c.writable) << c.path.left(80).toStdString();
    EXPECT_EQ(contents(dir.filePath("old.txt")), "kept");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.txt")));
}

// A save puts a new file in the old one's place, and the new file is the old one but for its
// bytes: every mode bit, set-group-ID among them, and the owner and group where this process
// may give them (root may give any; others keep their own).
TEST(SaveFile, TheNewFileKeepsTheOldOnesModeAndOwner)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        mode_t mode;
        bool anotherOwner;
        bool rootOnly; // a read-only file is no one else's to save over
    } cases[] = {
        {"read-only", 0444, false, true},
        {"set-group-ID", 02750, false, false},
        {"owned by another user and group", 0604, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !root)
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.txt");
        ASSERT_TRUE(save(path, "old"));
        const QByteArray native = QFile::encodeName(path);
        if (c.anotherOwner)
            ASSERT_EQ(::chown(native.constData(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(native.constData(), &before), 0);

        QString why;
        ASSERT_TRUE(save(path, "new", &why)) << why.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        EXPECT_EQ(contents(path), "new");
        EXPECT_NE(after.st_ino, before.st_ino); // a new file took the old one's place
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
}

// Every save that fails is noted by its whole path, for a run that must say which of its files
// were not written.
TEST(SaveFile, FailedSavesAreNotedByPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder")));
    const qsizetype before = UnwrittenFiles().size();
    EXPECT_TRUE(save(dir.filePath("fine.txt"), "x"));
    EXPECT_FALSE(save(dir.filePath("folder"), "x"));
    {
        const ScopedSaveFault full({dir.path(), 1});
        EXPECT_FALSE(save(dir.filePath("full.txt"), "x"));
    }
    EXPECT_EQ(UnwrittenFiles().mid(before), QStringList({dir.filePath("folder"), dir.filePath("full.txt")}));
}

namespace {

// The files of a folder, hidden ones too, sorted.
QStringList allFiles(const QString &folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

} // namespace

// A command's files: until it ends every file stays as it was, while the command's own reads see
// its new bytes; put back, none of its new files is left and the old ones are untouched (the
// other name of a hard link too); ended well, all are in place (a save through a link writes
// its target) and nothing hidden is left.
TEST(KeptFiles, PutInPlaceTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString net = dir.filePath("chip.wrl"), report = dir.filePath("chip.wrl_SBN"),
                  linked = dir.filePath("other-name.wrl");
    ASSERT_TRUE(save(net, "edited by hand\r\n"));
    ASSERT_TRUE(save(report, "old report\r\n"));
    ASSERT_TRUE(QFile::link(net, dir.filePath("link.wrl")));
    ASSERT_EQ(::link(QFile::encodeName(net).constData(), QFile::encodeName(linked).constData()), 0);
    const QStringList before = allFiles(dir.path());

    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed" : "ended well");
        Desk d;
        QString die;
        {
            KeptFiles command(d.sv);
            ASSERT_TRUE(SaveWholeFile(d.state, dir.filePath("link.wrl"), "made from the pins\r\n")); // chip.wrl
            {
                KeptFiles step(d.sv);
                ASSERT_TRUE(SaveWholeFile(d.state, report, "new report\r\n"));
                ASSERT_TRUE(SaveWholeFile(d.state, net, "made again\r\n"));
            }
            QString why;
            ASSERT_TRUE(SaveFreshFile(d.sv, die, dir.filePath("Die"), ".bmp", 1, "picture", &why)) << why.toStdString();
            EXPECT_EQ(die, dir.filePath("Die.bmp"));
            // Nothing in place yet; the command reads what it wrote.
            EXPECT_EQ(contents(net), "edited by hand\r\n");
            EXPECT_EQ(contents(report), "old report\r\n");
            EXPECT_FALSE(QFileInfo::exists(die));
            EXPECT_EQ(contents(FileNow(d.state, net)), "made again\r\n");
            EXPECT_EQ(contents(FileNow(d.state, dir.filePath("link.wrl"))), "made again\r\n");
            EXPECT_EQ(contents(FileNow(d.state, die)), "picture");
            if (fails)
                command.putBack();
        }
        EXPECT_EQ(d.state.CommandFiles, nullptr);
        EXPECT_TRUE(d.prompter.shown.empty()) << d.prompter.messages().join('\n').toStdString();
        if (fails) {
            EXPECT_EQ(contents(net), "edited by hand\r\n");
            EXPECT_EQ(contents(report), "old report\r\n");
            EXPECT_EQ(contents(linked), "edited by hand\r\n");
            EXPECT_TRUE(QFileInfo(dir.filePath("link.wrl")).isSymLink());
            EXPECT_EQ(allFiles(dir.path()), before);
        } else {
            EXPECT_EQ(contents(net), "made again\r\n");
            EXPECT_EQ(contents(report), "new report\r\n");
            EXPECT_EQ(contents(die), "picture");
            EXPECT_EQ(contents(linked), "edited by hand\r\n"); // a save breaks a hard link
            EXPECT_TRUE(QFileInfo(dir.filePath("link.wrl")).isSymLink());
            QStringList after = QStringList(before) << "Die.bmp";
            after.sort();
            EXPECT_EQ(allFiles(dir.path()), after);
        }
    }
}

// A step that fails inside a command takes back only its own files: what the command wrote
// before it (of the same name too) is what the command's reads and its end see.
TEST(KeptFiles, AStepPutBackLeavesTheCommandsEarlierFiles)
{
    QTemporaryDir dir;
    const QString net = dir.filePath("chip.wrl"), report = dir.filePath("chip.wrl_SBN");
    ASSERT_TRUE(save(net, "old"));
    Desk d;
    {
        KeptFiles command(d.sv);
        ASSERT_TRUE(SaveWholeFile(d.state, net, "the command's"));
        {
            KeptFiles step(d.sv);
            ASSERT_TRUE(SaveWholeFile(d.state, net, "the step's"));
            ASSERT_TRUE(SaveWholeFile(d.state, report, "the step's report"));
            EXPECT_EQ(contents(FileNow(d.state, net)), "the step's");
            step.putBack();
        }
        EXPECT_EQ(contents(FileNow(d.state, net)), "the command's");
        EXPECT_EQ(FileNow(d.state, report), report);
    }
    EXPECT_EQ(contents(net), "the command's");
    EXPECT_FALSE(QFileInfo::exists(report));
    EXPECT_EQ(allFiles(dir.path()), QStringList{"chip.wrl"});
}

// What stands at a name but is no plain file (a pipe, a folder) fails the save and stays what
// it is when the command is put back.
TEST(KeptFiles, LeaveWhatIsNoPlainFile)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("chip.wrl"), folder = dir.filePath("chip.prj");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    Desk d;
    {
        KeptFiles command(d.sv);
        for (const QString &target : {pipe, folder}) {
            QString why;
            EXPECT_FALSE(SaveWholeFile(d.state, target, "x", &why));
            EXPECT_TRUE(why.contains(target)) << why.toStdString();
        }
        command.putBack();
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
}

namespace {

// A set in two folders, as a pin list load whose net list lies elsewhere writes it: a net list
// report beside the net list, a new project and a made blank die beside the pin list.
struct TwoFolders {
    QTemporaryDir here, there;
    QString prj() const { return here.filePath("chip.prj"); }
    QString report() const { return there.filePath("old.wrl_SBN"); }
    QString die() const { return here.filePath("Die_1.bmp"); }

    TwoFolders()
    {
        EXPECT_TRUE(SaveWholeFile(prj(), "old project"));
        EXPECT_TRUE(SaveWholeFile(report(), "old report"));
    }
    // Writes the set and cuts it short at that step (none: it ends well).
    void write(Desk &d, int step)
    {
        KeptFiles command(d.sv);
        if (step >= 0)
            command.cutShortAt(step);
        QString die;
        EXPECT_TRUE(SaveWholeFile(d.state, report(), "new report"));
        EXPECT_TRUE(SaveFreshFile(d.sv, die, here.filePath("Die_1"), ".bmp", 5, "new picture"));
        EXPECT_TRUE(SaveWholeFile(d.state, prj(), "new project"));
    }
    bool allOld() const
    {
        return contents(prj()) == "old project" && contents(report()) == "old report" && !QFileInfo::exists(die());
    }
    bool allNew() const
    {
        return contents(prj()) == "new project" && contents(report()) == "new report" && contents(die()) == "new picture";
    }
};

} // namespace

// A command cut short at any step leaves the set all old, or completed: the next set that
// writes in either folder finishes it there and in the other folder, or takes its new files
// away, says so naming the folder, and leaves nothing hidden.
TEST(KeptFiles, ACommandCutShortIsFinishedOrUndoneByTheNextOne)
{
    for (const bool fromThere : {false, true}) {
        for (int step = 0; step <= 3; ++step) {
            SCOPED_TRACE((fromThere ? "found beside the report, cut at step " : "found beside the project, cut at step ")
                         + std::to_string(step));
            TwoFolders f;
            Desk killed;
            f.write(killed, step);
            EXPECT_EQ(killed.state.CommandFiles, nullptr);
            if (step == 0)
                EXPECT_TRUE(f.allOld());
            EXPECT_FALSE(hiddenFiles(f.here.path()).isEmpty());

            Desk next;
            {
                KeptFiles command(next.sv);
                EXPECT_TRUE(SaveWholeFile(next.state, fromThere ? f.there.filePath("x") : f.here.filePath("x"), "x"));
                command.putBack();
            }
            if (step == 0)
                EXPECT_TRUE(f.allOld());
            else
                EXPECT_TRUE(f.allNew()) << step;
            for (const QTemporaryDir *d : {&f.here, &f.there})
                EXPECT_EQ(hiddenFiles(d->path()), QStringList()) << d->path().toStdString();
            ASSERT_EQ(next.prompter.count("message"), 1) << next.prompter.messages().join('\n').toStdString();
            const ScriptedPrompter::Shown &told = next.prompter.shown.front();
            EXPECT_EQ(told.title, kCutShortTitle);
            const QString folder = fromThere ? f.there.path() : f.here.path();
            EXPECT_TRUE(told.text.contains(" in " + folder + " ")) << told.text.toStdString();
            if (step == 0) {
                EXPECT_TRUE(told.text.contains("before it put them in place")) << told.text.toStdString();
                EXPECT_TRUE(told.text.contains("Die_1.bmp") && told.text.contains("chip.prj")
                            && told.text.contains("old.wrl_SBN"))
                    << told.text.toStdString();
            } else {
                EXPECT_TRUE(told.text.contains("its new files are in place now")) << told.text.toStdString();
                EXPECT_TRUE(told.text.contains("chip.prj")) << told.text.toStdString(); // renamed last
            }
            // Told once: a second look finds nothing.
            EXPECT_TRUE(RecoverCutShortCommands(f.here.path()).empty());
            EXPECT_TRUE(RecoverCutShortCommands(f.there.path()).empty());
        }
    }
}

namespace {

// The set of TwoFolders, written by a command whose put-in-place meets what `at` does at the
// moments of the set (the n-th time each is reached). Gives what commit gave.
bool writeMeeting(TwoFolders &f, Desk &d, const std::function<void(SetMoment, const QString &, int)> &at)
{
    std::map<SetMoment, int> reached;
    ScopedSetMoments watch([&](SetMoment m, const QString &path) { at(m, path, ++reached[m]); });
    KeptFiles command(d.sv);
    QString die;
    EXPECT_TRUE(SaveWholeFile(d.state, f.report(), "new report"));
    EXPECT_TRUE(SaveFreshFile(d.sv, die, f.here.filePath("Die_1"), ".bmp", 5, "new picture"));
    EXPECT_TRUE(SaveWholeFile(d.state, f.prj(), "new project"));
    return command.commit();
}

// A file that no rename may take the place of any more: a folder stands at its name.
void blockName(const QString &path)
{
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
}

} // namespace

// A rename refused half way (the first, a middle or the last of the set): what went in place
// goes back, the command fails naming the file refused and saying where every file stands,
// and nothing hidden is left.
TEST(KeptFiles, ARefusedRenamePutsTheSetBackWhole)
{
    struct Row {
        const char *member;
        int refused; // the rename refused: 0 the report, 1 the blank die, 2 the project
    };
    for (const Row row : {Row{"the first", 0}, Row{"a middle one", 1}, Row{"the last", 2}}) {
        SCOPED_TRACE(row.member);
        TwoFolders f;
        Desk d;
        const QString blocked = row.refused == 0 ? f.report() : row.refused == 1 ? f.die() : f.prj();
        const qsizetype unwritten = UnwrittenFiles().size();
        const bool placed = writeMeeting(f, d, [&](SetMoment m, const QString &, int) {
            if (m == SetMoment::Completed)
                blockName(blocked);
        });
        EXPECT_FALSE(placed);
        EXPECT_EQ(UnwrittenFiles().size(), unwritten + 3);
        // As it was, but for the folder the test put in the way.
        EXPECT_EQ(contents(f.prj()), row.refused == 2 ? "" : "old project");
        EXPECT_EQ(contents(f.report()), row.refused == 0 ? "" : "old report");
        EXPECT_EQ(QFileInfo(f.die()).isFile(), false);
        EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());
        EXPECT_EQ(hiddenFiles(f.there.path()), QStringList());
        ASSERT_EQ(d.prompter.count("message"), 1);
        const QString told = d.prompter.shown.front().text;
        // A name the set made for a file of its own, taken meanwhile, is never replaced.
        const char *why = row.refused == 1 ? "File exists" : "Is a directory";
        EXPECT_TRUE(told.startsWith(QStringLiteral("The file %1 could not be put in place: %2\r\n").arg(blocked, why)))
            << told.toStdString();
        // What went in place before the refused one said to have gone back.
        EXPECT_TRUE(told.contains(row.refused == 0 ? "None of the files written with it went in place; the files on "
                                                     "disk are as they were: "
                                                   : "The files written with it that had gone in place were put back; "
                                                     "the files on disk are as they were: "))
            << told.toStdString();
        // The blank die's name, taken by the folder put there since the command began, is no file
        // the command found or did not make.
        EXPECT_TRUE(told.contains(row.refused == 1 ? QStringLiteral("Written by another program since the command "
                                                                    "began, these are as it left them: %1.")
                                                         .arg(f.die())
                                                   : QStringLiteral("Not made: %1.").arg(f.die())))
            << told.toStdString();
        EXPECT_FALSE(told.contains(".tessaline-")) << told.toStdString();
    }
}

// A program killed at any step of its put-in-place, or of the put-back after a refused rename:
// the next look at the folders leaves the set whole old or whole new, never mixed, says which
// naming the visible files only, and leaves nothing hidden.
TEST(KeptFiles, KilledAtAnyStepOfThePutInPlaceOrThePutBackTheSetIsWhole)
{
    struct Row {
        SetMoment moment;
        int nth;
        bool refuseLast; // the project's rename is refused, and the set goes back
        bool whollyNew;
        const char *told;
    };
    const char *removed = "before it put them in place; its new files were removed, and the files there are as it found them";
    const char *inPlace = "was cut short; its new files are in place now";
    const char *putBack = "failed and did not finish putting them back; they are put back now, and the files there are as "
                          "it found them";
    const Row rows[] = {
        {SetMoment::OldHeld, 1, false, false, removed},     {SetMoment::OldHeld, 2, false, false, removed},
        {SetMoment::Completed, 1, false, true, inPlace},    {SetMoment::Placed, 1, false, true, inPlace},
        {SetMoment::Placed, 2, false, true, inPlace},       {SetMoment::Placed, 3, false, true, inPlace},
        {SetMoment::PuttingBack, 1, true, false, putBack},  {SetMoment::PutBack, 1, true, false, putBack},
        {SetMoment::PutBack, 2, true, false, putBack},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(int(row.moment)) + " #" + std::to_string(row.nth));
        TwoFolders f;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Desk d;
            writeMeeting(f, d, [&](SetMoment m, const QString &, int n) {
                if (row.refuseLast && m == SetMoment::Completed)
                    blockName(f.prj());
                if (m == row.moment && n == row.nth)
                    ::_exit(0);
            });
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the moment was never reached";
        if (row.refuseLast)
            ASSERT_TRUE(QDir().rmdir(f.prj()));

        Desk next;
        {
            KeptFiles command(next.sv);
            EXPECT_TRUE(SaveWholeFile(next.state, f.there.filePath("x"), "x"));
            command.putBack();
        }
        if (row.whollyNew)
            EXPECT_TRUE(f.allNew());
        else
            EXPECT_EQ(contents(f.report()), "old report");
        if (!row.whollyNew && !row.refuseLast)
            EXPECT_TRUE(f.allOld());
        if (row.refuseLast)
            EXPECT_FALSE(QFileInfo::exists(f.die()));
        EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());
        EXPECT_EQ(hiddenFiles(f.there.path()), QStringList());
        ASSERT_EQ(next.prompter.count("message"), 1) << next.prompter.messages().join('\n').toStdString();
        const QString told = next.prompter.shown.front().text;
        EXPECT_TRUE(told.contains(QLatin1String(row.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(" in " + f.there.path() + " ")) << told.toStdString();
        EXPECT_TRUE(told.contains("old.wrl_SBN")) << told.toStdString();
        EXPECT_FALSE(told.contains(".tessaline-")) << told.toStdString();
    }
}

// The set of a program that still runs is its own: another program's look at the folder
// leaves it whole, and it goes in place as it would.
TEST(KeptFiles, ASetThatStillRunsIsLeftAlone)
{
    TwoFolders f;
    Desk running, other;
    {
        KeptFiles command(running.sv);
        QString die;
        ASSERT_TRUE(SaveWholeFile(running.state, f.report(), "new report"));
        ASSERT_TRUE(SaveFreshFile(running.sv, die, f.here.filePath("Die_1"), ".bmp", 5, "new picture"));
        ASSERT_TRUE(SaveWholeFile(running.state, f.prj(), "new project"));
        const QStringList hidden = hiddenFiles(f.here.path());
        EXPECT_TRUE(RecoverCutShortCommands(f.here.path()).empty());
        EXPECT_TRUE(RecoverCutShortCommands(f.there.path()).empty());
        EXPECT_EQ(hiddenFiles(f.here.path()), hidden);
        // Another program's blank die of the same second takes the next name.
        {
            KeptFiles another(other.sv);
            QString second;
            ASSERT_TRUE(SaveFreshFile(other.sv, second, f.here.filePath("Die_1"), ".bmp", 5, "other picture"));
            EXPECT_EQ(second, f.here.filePath("Die_1_2.bmp"));
        }
        EXPECT_TRUE(f.allOld());
    }
    EXPECT_TRUE(f.allNew());
    EXPECT_EQ(contents(f.here.filePath("Die_1_2.bmp")), "other picture");
    EXPECT_TRUE(other.prompter.shown.empty());
    EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());
    EXPECT_EQ(hiddenFiles(f.there.path()), QStringList());
}

// A file changed after the set was completed and before it was finished (saved by hand, by
// another program) is not overwritten by the finish: it stays and the person is told.
TEST(KeptFiles, TheFinishKeepsAFileChangedSince)
{
    TwoFolders f;
    Desk killed;
    f.write(killed, 1); // completed, nothing renamed
    ASSERT_TRUE(SaveWholeFile(f.prj(), "saved by hand since"));
    const std::vector<CutShortFiles> told = RecoverCutShortCommands(f.here.path());
    EXPECT_EQ(contents(f.prj()), "saved by hand since");
    EXPECT_EQ(contents(f.report()), "new report");
    EXPECT_EQ(contents(f.die()), "new picture");
    ASSERT_FALSE(told.empty());
    const auto here = std::find_if(told.begin(), told.end(), [&](const CutShortFiles &c) { return c.folder == f.here.path(); });
    ASSERT_NE(here, told.end());
    EXPECT_EQ(here->changed, QStringList{"chip.prj"});
    EXPECT_TRUE(CutShortMessage(*here).contains("chip.prj"));
    EXPECT_EQ(hiddenFiles(f.here.path()), QStringList());
}

// A set put in place early (a helper program opens its files next) holds the old files until it
// ends: put back, each is the very file it was (its time too) and the made ones go; ended well,
// or killed meanwhile and found by the next look, the new ones stay. Nothing hidden is left.
TEST(KeptFiles, PlacedEarlyTheOldFilesGoBackOrGo)
{
    enum class End { PutBack, Commit, Killed };
    for (const End end : {End::PutBack, End::Commit, End::Killed}) {
        SCOPED_TRACE(int(end));
        QTemporaryDir dir;
        const QString earlier = dir.filePath("DieData.csv"), made = dir.filePath("DieData.tsv");
        ASSERT_TRUE(save(earlier, "earlier hand-off"));
        const QDateTime time = QFileInfo(earlier).lastModified();
        auto place = [&](Desk &d, KeptFiles &set) {
            EXPECT_TRUE(SaveWholeFile(d.state, earlier, "new hand-off"));
            EXPECT_TRUE(SaveWholeFile(d.state, made, "made"));
            QString why;
            EXPECT_TRUE(set.placeNow(&why)) << why.toStdString();
            EXPECT_EQ(d.state.CommandFiles, nullptr); // later saves go straight to disk
            EXPECT_EQ(contents(earlier), "new hand-off");
            EXPECT_EQ(contents(made), "made");
        };
        if (end == End::Killed) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Desk d;
                auto *set = new KeptFiles(d.sv); // never ended: the program is gone
                place(d, *set);
                ::_exit(::testing::Test::HasFailure() ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_EQ(status, 0);
            EXPECT_FALSE(hiddenFiles(dir.path()).isEmpty());
            const std::vector<CutShortFiles> told = RecoverCutShortCommands(dir.path());
            ASSERT_EQ(told.size(), 1u);
            // Both are the set's new files, in place: so the message says.
            EXPECT_EQ(told.front().finished, (QStringList{"DieData.csv", "DieData.tsv"}));
            EXPECT_TRUE(told.front().undone.isEmpty());
        } else {
            Desk d;
            KeptFiles set(d.sv);
            place(d, set);
            if (end == End::PutBack)
                set.putBack();
            else
                EXPECT_TRUE(set.commit());
            EXPECT_TRUE(d.prompter.shown.empty()) << d.prompter.messages().join('\n').toStdString();
        }
        if (end == End::PutBack) {
            EXPECT_EQ(contents(earlier), "earlier hand-off");
            EXPECT_EQ(QFileInfo(earlier).lastModified(), time);
            EXPECT_FALSE(QFileInfo::exists(made));
        } else {
            EXPECT_EQ(contents(earlier), "new hand-off");
            EXPECT_EQ(contents(made), "made");
        }
        EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
    }
}

// A record is read from a folder others may write: one that names files outside the set's
// own hidden names or another folder's files moves and removes none of them.
TEST(KeptFiles, AForeignRecordTouchesNoOtherFile)
{
    QTemporaryDir dir, elsewhere;
    const QString kept = dir.filePath("kept.txt"), far = elsewhere.filePath("far.txt");
    ASSERT_TRUE(save(kept, "mine"));
    ASSERT_TRUE(save(far, "mine too"));
    const QString staged = dir.filePath(".tessaline-0badc0de-1.new");
    ASSERT_TRUE(save(staged, "planted"));
    auto pct = [](const QString &p) { return QFile::encodeName(p).toPercentEncoding(); };
    const QByteArray record = "tessaline files 1\nfile " + pct(kept) + " " + pct(kept) + "\nfile " + pct(far) + " "
        + pct(far) + "\nput " + pct(staged) + " " + pct(far) + " absent\nput " + pct(kept) + " " + pct(far)
        + " absent\nend 2\n";
    ASSERT_TRUE(save(dir.filePath(".tessaline-0badc0de.set"), record));
    RecoverCutShortCommands(dir.path());
    EXPECT_EQ(contents(kept), "mine");
    EXPECT_EQ(contents(far), "mine too");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".tessaline-0badc0de.set")));
}

namespace {

class SaveOnAFullDisk : public ::testing::TestWithParam<test::DiskKind> {};

} // namespace

// A small file fits Qt's write buffer and fails only at its flush; a large one is taken in part
// by write(2), which reports no error for the part. Neither may take the old file's place.
TEST_P(SaveOnAFullDisk, KeepsTheOldFileWholeAndSaysWhy)
{
    QByteArray old = "kept as it was\r\n";
    while (old.size() < 9000)
        old += "an older line\r\n";
    const struct {
        const char *name;
        qsizetype size;
        bool atFlush;
    } cases[] = {
        {"small", 100, false},
        {"large", 170568, false},
        {"flushed", 5000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FullDisk disk(GetParam());
        if (!disk.unusable().isEmpty())
            GTEST_SKIP() << disk.unusable().toStdString();
        if (c.atFlush && GetParam() != test::DiskKind::Seam)
            continue; // a tmpfs fails at the write
        ASSERT_TRUE(disk.put("old.txt", old));
        disk.fill(c.atFlush);
        for (const char *name : {"old.txt", "new.txt"}) {
            QString why;
            EXPECT_FALSE(save(disk.filePath(name), QByteArray(c.size, 'n'), &why)) << name;
            EXPECT_EQ(why, "No space left on device") << name;
        }
        disk.empty();
        EXPECT_EQ(contents(disk.filePath("old.txt")), old);
        EXPECT_EQ(disk.files(), QStringList{"old.txt"}); // nothing new, no temporary file
        // With room again the same save goes through.
        EXPECT_TRUE(save(disk.filePath("old.txt"), QByteArray(c.size, 'n')));
        EXPECT_EQ(contents(disk.filePath("old.txt")), QByteArray(c.size, 'n'));
    }
}

// An append is whole or not there: what the disk took of a line is cut off again.
TEST_P(SaveOnAFullDisk, AppendsWholeOrNotAtAll)
{
    test::FullDisk disk(GetParam());
    if (!disk.unusable().isEmpty())
        GTEST_SKIP() << disk.unusable().toStdString();
    const QByteArray first = "first line\r\n";
    ASSERT_TRUE(disk.put("log.txt", first));
    disk.fill();
    QFile f(disk.filePath("log.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    QString why;
    EXPECT_FALSE(AppendWhole(f, QByteArray(20000, 'x') + "\r\n", &why));
    EXPECT_EQ(why, "No space left on device");
    f.close();
    disk.empty();
    EXPECT_EQ(contents(disk.filePath("log.txt")), first);
}

INSTANTIATE_TEST_SUITE_P(, SaveOnAFullDisk, ::testing::Values(test::DiskKind::Seam, test::DiskKind::Tmpfs),
                         [](const ::testing::TestParamInfo<test::DiskKind> &i) { return test::diskName(i.param); });
