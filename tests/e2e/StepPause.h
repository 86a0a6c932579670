#pragma once

// A program under test stopped at chosen steps of its file-system calls, or refused some of
// them, by the shim tests/support/FileStepPause.cpp (LD_PRELOAD): by the state of its files,
// never by time.
#include "e2e/ScriptProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::e2e {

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
    StepPause(const StepPause &) = delete;
    StepPause &operator=(const StepPause &) = delete;

    // The run of a program that stops at `steps` ("before rename .tessaline-*.new;..."), and
    // whose calls matching `refusals` ("rename Big.wrl EPERM;...") fail, while the file
    // `refuseWhile` exists when one is named.
    ScriptOptions options(const QString &steps, const QString &refusals = {}, const QString &refuseWhile = {}) const
    {
        ScriptOptions o;
        o.env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FILE_STEP_PAUSE_LIB));
        if (!steps.isEmpty()) {
            o.env.insert(QStringLiteral("FILE_STEP_PAUSE"), steps);
            o.env.insert(QStringLiteral("FILE_STEP_PAUSE_DIR"), folder_);
        }
        if (!refusals.isEmpty())
            o.env.insert(QStringLiteral("FILE_STEP_REFUSE"), refusals);
        if (!refuseWhile.isEmpty())
            o.env.insert(QStringLiteral("FILE_STEP_REFUSE_WHILE"), refuseWhile);
        // A sanitized build: the shim is loaded ahead of the sanitizer's own library.
        o.env.insert(QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS")
                                                          + QStringLiteral(":verify_asan_link_order=0"));
        return o;
    }

    // tessaline --run-script, or `program` (another installed copy of it) with those arguments,
    // stopped at `steps`.
    void start(QProcess &p, const QString &home, const QString &script, const QString &work, const QString &steps,
               const QString &program = QStringLiteral(BIN_DIR "/tessaline"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSALINE_HOME"), home);
        env.insert(options(steps).env);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(program, {QStringLiteral("--run-script"), script});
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

} // namespace tess::e2e
