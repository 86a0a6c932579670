// Programs started side by side on one folder, as scripts run in parallel: one of them is
// stopped at a step of its set of files (by a shim on its file-system calls) while others run
// whole commands in that folder, then it goes on. Each program ends well with all its files
// new and in place, none finds anything of another to finish or undo, and nothing hidden is
// left.
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tess;

namespace {

// The two FIFOs through which the shim says where the program stopped and the test lets it go
// on. Both are held open here for reading and writing, so that neither side waits to open them.
class StepPause {
public:
    explicit StepPause(const QString &folder) : folder_(folder)
    {
        const QByteArray reached = QFile::encodeName(folder + QStringLiteral("/reached"));
        const QByteArray go = QFile::encodeName(folder + QStringLiteral("/go"));
        EXPECT_EQ(::mkfifo(reached.constData(), 0600), 0);
        EXPECT_EQ(::mkfifo(go.constData(), 0600), 0);
        reached_ = ::open(reached.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        go_ = ::open(go.constData(), O_RDWR | O_CLOEXEC);
    }
    ~StepPause()
    {
        ::close(reached_);
        ::close(go_);
    }

    void start(QProcess &p, const QString &home, const QString &script, const QString &work, const QString &steps)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FILE_STEP_PAUSE_LIB));
        env.insert(QStringLiteral("FILE_STEP_PAUSE"), steps);
        env.insert(QStringLiteral("FILE_STEP_PAUSE_DIR"), folder_);
        // A sanitized build: the shim is loaded ahead of the sanitizer's own library.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSALINE_HOME"), home);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(QStringLiteral(BIN_DIR "/tessaline"), {QStringLiteral("--run-script"), script});
    }

    // Waits until the program stops at its next step: the step's number, or -1 when it ended
    // first or the bound passed.
    int stopped(QProcess &p)
    {
        const QDeadlineTimer bound(std::chrono::minutes(2));
        while (!bound.hasExpired()) {
            pollfd ready{reached_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                char line[32] = {};
                const ssize_t n = ::read(reached_, line, sizeof line - 1);
                return n > 0 ? std::atoi(line) : -1;
            }
            if (p.waitForFinished(0) || p.state() == QProcess::NotRunning)
                return -1;
        }
        return -1;
    }

    void letGo() { EXPECT_EQ(::write(go_, "g", 1), 1); }

private:
    QString folder_;
    int reached_ = -1, go_ = -1;
};

// What FLPLA of a pin list NAME.PinList writes beside it.
const QStringList kWritten = {"%1.wrl", "%1.wrl_SBN", "%1.wrl_SBR", "%1.wrl_NLS", "%1.wrl_SBT", "%1.prj"};

} // namespace

TEST(TwoProgramsOneFolder, EachProgramsSetIsItsOwn)
{
    struct Row {
        const char *member;
        const char *steps; // where the first program stops; another program runs whole at each
    };
    const Row rows[] = {
        {"a record made and not yet held, then its first staged file",
         "after create .tessaline-*.set;after create .tessaline-*-1.new"},
        {"a staged file named in its record and not yet made", "before create .tessaline-*-2.new"},
        {"a set about to rename its files into place", "before rename .tessaline-*.new"},
    };
    QTemporaryDir home;
    e2e::makeHome(home.path());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        const QStringList names = {"first", "second", "third"};
        for (const QString &name : names) {
            e2e::writeText(work.filePath(name + ".PinList"), e2e::pinsAroundADie(400));
            e2e::writeText(home.filePath(name + ".vud"), ("FLPLA=" + work.filePath(name + ".PinList") + "\r\n").toLocal8Bit());
            for (const QString &written : kWritten)
                e2e::writeText(work.filePath(written.arg(name)), "edited by hand\r\n");
        }
        StepPause pause(fifos.path());
        QProcess first;
        pause.start(first, home.path(), home.filePath("first.vud"), work.path(), QString::fromLatin1(row.steps));
        ASSERT_TRUE(first.waitForStarted(60000));
        const int steps = int(QString::fromLatin1(row.steps).count(';')) + 1;
        QStringList others;
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(pause.stopped(first), step) << QString::fromLocal8Bit(first.readAllStandardError()).toStdString();
            // While the first program stands at that step, another one runs a whole command.
            const e2e::ScriptRun run = e2e::runScript(home.path(), home.filePath(names[1 + step] + ".vud"), work.path());
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            others << run.err;
            pause.letGo();
        }
        ASSERT_TRUE(first.waitForFinished(-1));
        EXPECT_EQ(first.exitCode(), 0);
        others << QString::fromLocal8Bit(first.readAllStandardError());
        for (const QString &err : std::as_const(others)) {
            EXPECT_FALSE(err.contains("Cut Short")) << err.toStdString();
            EXPECT_FALSE(err.contains("put in place")) << err.toStdString();
        }
        // Every program's files are new and in place, each project naming a blank die of its own.
        QStringList dies;
        for (int n = 0; n <= steps; ++n) {
            for (const QString &written : kWritten)
                EXPECT_NE(e2e::readBytes(work.filePath(written.arg(names[n]))).toStdString(), "edited by hand\r\n")
                    << written.arg(names[n]).toStdString();
            const QByteArray project = e2e::readBytes(work.filePath(names[n] + ".prj"));
            for (const QString &die : QDir(work.path()).entryList({"Die_*.bmp"}, QDir::Files))
                if (project.contains(die.toLatin1()))
                    dies << die;
        }
        dies.removeDuplicates();
        EXPECT_EQ(dies.size(), steps + 1) << dies.join(' ').toStdString();
        EXPECT_EQ(QDir(work.path()).entryList({"Die_*.bmp"}, QDir::Files).size(), steps + 1);
        EXPECT_EQ(QDir(work.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}
