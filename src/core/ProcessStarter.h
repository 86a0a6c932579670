#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tess {

// Starts another program as a separate process with an argument list (never a shell) and
// does not wait for it. False, with a reason, when it could not be started.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) = 0;
    // The same for a program of the suite that reports how its start went (core/StartReport.h):
    // waits until it says its window is up, or ends. False, with why, when it could not be
    // started or ended at once.
    virtual bool startReported(const QString &program, const QStringList &arguments, QString *errorText)
    {
        return startDetached(program, arguments, errorText);
    }
};

// The message of a start that failed: "<what> could not be started.", the program and why.
QString NotStartedMessage(const QString &what, const QString &program, const QString &why);

// A bare name is looked for on the PATH; a path must name an executable file.
class QtProcessStarter : public ProcessStarter {
public:
    bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) override;
    bool startReported(const QString &program, const QStringList &arguments, QString *errorText) override;
    // How long a reported start is waited for; past it, the program runs and is taken as started.
    int reportWaitMs = 60000;
    // Asked before each start: false, with why, keeps the program from starting (a helper
    // program that a command named is not started from a script).
    std::function<bool(const QString &program, QString *why)> mayStart;

private:
    // The program as it is started (a bare name found on the PATH), or false with why.
    bool startable(const QString &program, QString *resolved, QString *errorText) const;
};

} // namespace tess
