// A command that writes several files, killed (SIGKILL) at many moments of a large load: the
// files beside the pin list are all the old ones, edited by hand, or all new ones, and the next
// such command finishes or undoes what the killed one left, says so, and leaves nothing hidden.
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace tess;

namespace {

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList blankDies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("Die_*.bmp")}, QDir::Files);
}

struct Command {
    const char *name;
    QString line;          // the script line, %1 the work folder
    QStringList written;   // the files it replaces, edited by hand before it runs
};

// The state of the folder as the test waits for it: the k-th staged file of the set seen (0:
// the set's record).
bool reached(const QString &folder, int k, QSet<QString> &staged)
{
    bool record = false;
    for (const QString &name : hidden(folder)) {
        if (name.endsWith(QLatin1String(".new")))
            staged << name;
        record = record || name.endsWith(QLatin1String(".set"));
    }
    return k == 0 ? record || !staged.isEmpty() : staged.size() >= k;
}

class KilledCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        e2e::makeHome(home.path());
        source = template_.filePath(QStringLiteral("big.PinList"));
        e2e::writeText(source, e2e::pinsAroundADie(32000));
    }
    // A work folder with the input and the command's files as a person edited them.
    void prepare(const QString &work, const Command &c, const QString &input, const QByteArray &bytes)
    {
        for (const QString &name : QDir(work).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(work).filePath(name));
        e2e::writeText(QDir(work).filePath(input), bytes);
        for (const QString &name : c.written)
            e2e::writeText(QDir(work).filePath(name), "edited by hand: " + name.toLatin1() + "\r\n");
    }

    QTemporaryDir home, template_;
    QString source;
};

void killedAtEveryState(const QString &home, const QString &work, const Command &c,
                        const std::function<void()> &prepare)
{
    const QString script = QDir(home).filePath(QStringLiteral("run.vud"));
    e2e::writeText(script, c.line.arg(work).toLocal8Bit() + "\r\n");
    int lastState = 0;
    int oldKills = 0;
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE(std::string(c.name) + " killed at state " + std::to_string(k));
        prepare();
        QProcess p;
        e2e::startScript(p, home, script, work);
        ASSERT_TRUE(p.waitForStarted(60000));
        // Polled until the state is there or the command has ended, with a bound.
        QSet<QString> staged;
        QDeadlineTimer bound(std::chrono::minutes(3));
        bool killed = false;
        while (!bound.hasExpired()) {
            if (reached(work, k, staged)) {
                ::kill(pid_t(p.processId()), SIGKILL);
                killed = true;
                break;
            }
            if (p.waitForFinished(0) || p.state() == QProcess::NotRunning)
                break;
            QThread::usleep(200);
        }
        ASSERT_FALSE(bound.hasExpired()) << "the state was never reached";
        p.waitForFinished(-1);
        if (killed)
            lastState = k;

        // All old or all new; in between only with the set's record completed.
        bool allOld = blankDies(work).isEmpty(), allNew = blankDies(work).size() == 1;
        for (const QString &name : c.written) {
            const QByteArray bytes = e2e::readBytes(QDir(work).filePath(name));
            const bool old = bytes == "edited by hand: " + name.toLatin1() + "\r\n";
            allOld = allOld && old;
            allNew = allNew && !old && !bytes.isEmpty();
        }
        bool completed = false;
        for (const QString &name : hidden(work))
            if (name.endsWith(QLatin1String(".set")))
                completed = completed || e2e::readBytes(QDir(work).filePath(name)).contains("\nend ");
        EXPECT_TRUE(allOld || allNew || completed) << hidden(work).join(' ').toStdString();
        oldKills += killed && allOld;
        // Staged files left, or a completed record: the next run has something to finish or
        // undo, or says that the killed set's new files are in place (a record alone of a set
        // not yet begun goes without a word).
        bool left = completed;
        for (const QString &name : hidden(work))
            left = left || name.endsWith(QLatin1String(".new"));

        const int diesBefore = int(blankDies(work).size());

        // The next run finishes or undoes it, and says so.
        const e2e::ScriptRun next = e2e::runScript(home, script, work);
        EXPECT_EQ(next.status, 0) << next.err.toStdString();
        EXPECT_EQ(next.err.contains(QStringLiteral("Files of a Command Cut Short")), left) << next.err.toStdString();
        if (left)
            EXPECT_TRUE(next.err.contains(QStringLiteral(" in %1 ").arg(QFileInfo(work).canonicalFilePath())))
                << next.err.toStdString();
        EXPECT_EQ(hidden(work), QStringList());
        // One blank die more, the one the project names: none of the killed run's is left unseen.
        const QStringList dies = blankDies(work);
        ASSERT_EQ(dies.size(), diesBefore + 1) << dies.join(' ').toStdString();
        for (const QString &name : c.written)
            EXPECT_NE(e2e::readBytes(QDir(work).filePath(name)), "edited by hand: " + name.toLatin1() + "\r\n") << name.toStdString();
        const QStringList projects = QDir(work).entryList({QStringLiteral("*.prj")}, QDir::Files);
        ASSERT_EQ(projects.size(), 1);
        EXPECT_TRUE(e2e::readBytes(QDir(work).filePath(projects.first())).contains(dies.last().toLatin1()));
        for (const QString &f : QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
            QFile::remove(QDir(home).filePath(f));
    }
    // The kills fell on the command's work, most of them before its files went in place.
    EXPECT_GE(lastState, 4);
    EXPECT_GE(oldKills, 3);
}

} // namespace

TEST_F(KilledCommand, APinListMadeIntoAProjectIsAllOldOrAllNew)
{
    QTemporaryDir work;
    const Command flpla{"FLPLA",
                        QStringLiteral("FLPLA=%1/big.PinList"),
                        {"big.wrl", "big.wrl_SBN", "big.wrl_SBR", "big.wrl_NLS", "big.wrl_SBT", "big.prj"}};
    const QByteArray pins = e2e::readBytes(source);
    killedAtEveryState(home.path(), work.path(), flpla, [&] { prepare(work.path(), flpla, "big.PinList", pins); });
}

TEST_F(KilledCommand, AKldImportedAsAProjectIsAllOldOrAllNew)
{
    // The KLD file of the large design, exported once.
    const QString make = template_.filePath(QStringLiteral("make.vud"));
    e2e::writeText(make, ("FLPLA=" + source + "\r\nFEKLDA=" + template_.filePath("big.kld") + "\r\n").toLocal8Bit());
    const e2e::ScriptRun made = e2e::runScript(home.path(), make, template_.path());
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QByteArray kld = e2e::readBytes(template_.filePath(QStringLiteral("big.kld")));
    for (const QString &f : QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(QDir(home.path()).filePath(f));

    QTemporaryDir work;
    const Command fikldapla{"FIKLDAPLA",
                            QStringLiteral("FIKLDAPLA=%1/imp.kld"),
                            {"imp.PinList", "imp.wrl", "imp.wrl_SBN", "imp.wrl_SBR", "imp.wrl_NLS", "imp.wrl_SBT", "imp.prj"}};
    killedAtEveryState(home.path(), work.path(), fikldapla, [&] { prepare(work.path(), fikldapla, "imp.kld", kld); });
}
