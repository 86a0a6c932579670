// Sets of files where more than one user is at work: the record of a set may be read by whoever
// may read a file it names (never changed by anyone but its user), from before the file is
// named; and a set that writes over another user's files, cut short or put back, leaves them
// whole and nothing hidden, whoever's program finds it.
#include "core/FileSetDesk.h"
#include "core/FileSetRecovery.h"
#include "core/KeptFiles.h"
#include "core/SaveFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tess;
using namespace tess::test;
using sets::SetMoment;

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// The umask of a case, given back after it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// Runs `work` in a child process as user `uid` (the same group number), where the test runs as
// root; true when it ended well.
bool asUser(uid_t uid, const std::function<bool()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(2);
        ::_exit(work() ? 0 : 1);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// At the moment each file of a set is named in its record, whoever may read the file (as it
// stands, or as the set makes it under the umask) may read the record; nobody else may change it.
TEST(FileSetsAcrossUsers, TheRecordIsReadByWhoeverReadsItsFiles)
{
    const bool root = ::geteuid() == 0;
    const gid_t another = 65534;
    struct Target {
        const char *name;
        mode_t mode; // 0: the set makes it
        bool anotherGroup = false;
    };
    struct Row {
        const char *member;
        mode_t umask;
        std::vector<Target> targets;
        mode_t record; // once every file is named
        bool anotherGroup = false;
        bool rootOnly = false;
    };
    const Row rows[] = {
        {"new files, the usual umask", 022, {{"a.wrl", 0}, {"a.prj", 0}}, 0644},
        {"new files, a umask of a team", 002, {{"a.wrl", 0}}, 0644},
        {"new files, a private umask", 077, {{"a.wrl", 0}}, 0600},
        {"new files that everyone may change", 0, {{"a.wrl", 0}}, 0644},
        {"a private file, then one everyone reads", 077, {{"a.wrl", 0600}, {"a.prj", 0644}}, 0644},
        {"a file its group reads", 022, {{"a.wrl", 0640, true}}, 0640, true, true},
        {"files that two groups read", 077, {{"a.wrl", 0640, true}, {"a.prj", 0640}}, 0644, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        if (row.rootOnly && !root)
            continue;
        QTemporaryDir dir;
        const ScopedUmask mask(row.umask);
        for (const Target &t : row.targets) {
            if (!t.mode)
                continue;
            const QString path = dir.filePath(t.name);
            ASSERT_TRUE(SaveWholeFile(path, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), t.mode), 0);
            if (t.anotherGroup)
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), another), 0);
        }
        Desk d;
        QString record;
        int named = 0;
        const sets::ScopedSetMoments watch([&](SetMoment m, const QString &path) {
            if (m == SetMoment::RecordMade)
                record = path;
            if (m != SetMoment::StagedNamed)
                return;
            // The file named last: whoever reads it reads the record.
            const Target &t = row.targets[std::size_t(named++)];
            const mode_t readers = (t.mode ? t.mode : 0666 & ~row.umask) & 0044;
            const struct stat r = statOf(record);
            // The file's group reads it through the record's group where that is the file's, else
            // as everyone.
            mode_t need = readers & 0004;
            if (readers & 0040)
                need |= r.st_gid == (t.anotherGroup ? another : ::getegid()) ? 0040 : 0004;
            EXPECT_EQ(r.st_mode & need, need) << t.name << std::oct << " record " << r.st_mode;
            EXPECT_EQ(r.st_mode & 0022, 0u);
        });
        {
            KeptFiles command(d.sv);
            for (const Target &t : row.targets)
                ASSERT_TRUE(SaveWholeFile(d.state, dir.filePath(t.name), "new"));
            const struct stat r = statOf(record);
            EXPECT_EQ(r.st_mode & 0777, row.record) << std::oct << r.st_mode;
            EXPECT_EQ(r.st_gid == another, row.anotherGroup);
            EXPECT_EQ(r.st_uid, ::geteuid());
        }
        EXPECT_EQ(named, int(row.targets.size()));
        EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
    }
}

namespace {

// A set over files of another user (uid 65534), written by `writer` (root, or another user
// again), cut short at a moment (its n-th time) in a child, with the rename of the project
// refused where `refuseProject` says so, so that it is put back. The next look is `looker`'s.
struct OthersFiles {
    QTemporaryDir dir;
    const QStringList names = {"chip.wrl", "chip.wrl_SBN", "chip.prj"};
    QString file(int n) const { return dir.filePath(names[n]); }

    explicit OthersFiles(mode_t mode)
    {
        EXPECT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        for (const QString &name : names) {
            const QString path = dir.filePath(name);
            EXPECT_TRUE(SaveWholeFile(path, "old " + name.toLatin1()));
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        }
    }
    QString version() const
    {
        QStringList seen;
        for (const QString &name : names) {
            const QByteArray bytes = contents(dir.filePath(name));
            seen << QString::fromLatin1(bytes.left(bytes.indexOf(' ')));
        }
        seen.removeDuplicates();
        return seen.join('+');
    }
};

} // namespace

// Root's set over another user's files, or a user's over a file another user lets it change: the
// new files a privileged save gives that user, the second names of that user's old files. Cut
// short between its renames or while it put the set back, the next look (its own user's) finishes
// or puts it back whole, and nothing hidden is left.
TEST(FileSetsAcrossUsers, ASetOverAnotherUsersFilesIsFinishedOrPutBackWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other users";
    struct Row {
        const char *member;
        uid_t writer;
        SetMoment moment;
        int nth;
        bool refuseProject;
        const char *then; // every file old or new
    };
    const Row rows[] = {
        {"root's set, killed between its renames", 0, SetMoment::Placed, 1, false, "new"},
        {"root's set, killed while it put the set back", 0, SetMoment::PutBack, 1, true, "old"},
        {"another user's set, killed between its renames", 65533, SetMoment::Placed, 1, false, "new"},
        {"another user's set, killed while it put the set back", 65533, SetMoment::PutBack, 1, true, "old"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        OthersFiles f(0666);
        const auto write = [&] {
            Desk d;
            KeptFiles command(d.sv);
            const sets::ScopedSetMoments watch([&, n = 0](SetMoment m, const QString &) mutable {
                if (row.refuseProject && m == SetMoment::Completed) {
                    QFile::remove(f.file(2));
                    QDir().mkdir(f.file(2));
                }
                if (m == row.moment && ++n == row.nth)
                    ::_exit(0);
            });
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(SaveWholeFile(d.state, f.file(i), "new " + f.names[i].toLatin1()));
            command.commit();
            return false;
        };
        ASSERT_TRUE(asUser(row.writer, write)) << "the moment was never reached";
        if (row.refuseProject) {
            ASSERT_TRUE(QDir().rmdir(f.file(2)));
            ASSERT_TRUE(SaveWholeFile(f.file(2), "old chip.prj"));
        }
        ASSERT_FALSE(hiddenFiles(f.dir.path()).isEmpty());
        // The next look at the folder, by the set's own user.
        EXPECT_TRUE(asUser(row.writer, [&] {
            const std::vector<CutShortFiles> told = RecoverCutShortCommands(f.dir.path());
            return told.size() == 1 && told.front().lost.isEmpty() && told.front().stuck.isEmpty();
        }));
        EXPECT_EQ(f.version(), row.then);
        EXPECT_EQ(hiddenFiles(f.dir.path()), QStringList());
    }
}
