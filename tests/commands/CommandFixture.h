#pragma once

#include "commands/CommandBoxController.h"
#include "commands/CommandInterpreter.h"
#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tess::test {

// Counts event hand-overs as well as the recorded calls.
class CountingViewHooks : public RecordingViewHooks {
public:
    void processEvents() override { ++eventRounds; }
    int eventRounds = 0;
    int beeps() const { return int(calls.count(QStringLiteral("Beep"))); }
};

// A fresh program state with the interpreter, every registered executor, a stand-in ZA
// (the zoom-all of the die view) and a run log in a temporary folder.
class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        registerAllExecutors(interp.registry());
        interp.registry().registerExecutor("ZA", [](CommandContext &ctx, const CommandSplit &) {
            ctx.log(QStringLiteral("ZA>ZoomAll"));
            return true;
        });
        interp.scriptEventIntervalMs = 0;
        ASSERT_TRUE(CreateRunLog(state, dir.path()));
    }

    void TearDown() override
    {
        if (!folderBefore_.isEmpty())
            QDir::setCurrent(folderBefore_);
    }

    bool run(const QString &line) { return interp.ExecuteCommand(line); }

    // Makes the test's folder the current one until the test ends; false when it cannot.
    bool enterTestFolder()
    {
        if (folderBefore_.isEmpty())
            folderBefore_ = QDir::currentPath();
        return QDir::setCurrent(dir.path());
    }

    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &e : state.CommandHistory)
            out << e.Command;
        return out;
    }
    // The run log's lines after its "*Date=" line.
    QStringList runLog() const
    {
        QFile f(runLogPath(state));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = splitLinesAnyEol(f.readAll());
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    CountingViewHooks view;
    CommandInterpreter interp{state, prompter, view};
    CommandBoxController box{interp};

private:
    QString folderBefore_;
};

} // namespace tess::test
