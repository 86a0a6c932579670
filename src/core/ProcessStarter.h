#pragma once

#include "core/StartReport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tess {

// Starts another program as a separate process with an argument list (never a shell) and
// does not wait for it. False, with a reason, when it could not be started.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) = 0;

    // What a program that reports its start said (core/StartReport.h).
    using Word = std::function<void(const StartOutcome &outcome)>;
    // The same for a program of the suite that reports how its start went, without waiting for
    // it: `word` is called later, from the event loop, with what it said (its window is up, it
    // ended at once, or nothing within the bound). False, with why, when it could not be started.
    virtual bool startReported(const QString &program, const QStringList &arguments, QString *errorText,
                               Word word)
    {
        (void)word;
        return startDetached(program, arguments, errorText);
    }
    // Lets events through until every reported start has given its word (or its bound passed):
    // a script takes the words before its run ends.
    virtual void awaitWords() {}
};

// The message of a start that failed: "<what> could not be started.", the program and why.
QString NotStartedMessage(const QString &what, const QString &program, const QString &why);

// A bare name is looked for on the PATH; a path must name an executable file.
class QtProcessStarter : public ProcessStarter {
public:
    QtProcessStarter();
    ~QtProcessStarter() override;
    QtProcessStarter(const QtProcessStarter &) = delete;
    QtProcessStarter &operator=(const QtProcessStarter &) = delete;

    bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) override;
    bool startReported(const QString &program, const QStringList &arguments, QString *errorText,
                       Word word) override;
    void awaitWords() override;
    // The reported starts whose word has not come yet.
    int wordsAwaited() const { return int(watches_.size()); }
    // How long a reported start's word is awaited; past it, the program runs and is taken as
    // started. A starter that ends drops the words still awaited.
    int reportWaitMs = 60000;
    // Asked before each start: false, with why, keeps the program from starting (a helper
    // program that a command named is not started from a script).
    std::function<bool(const QString &program, QString *why)> mayStart;

private:
    struct Watch;
    // The program as it is started (a bare name found on the PATH), or false with why.
    bool startable(const QString &program, QString *resolved, QString *errorText) const;
    void heard(Watch *watch);
    void finish(Watch *watch, const StartOutcome &outcome);

    std::vector<std::unique_ptr<Watch>> watches_;
};

} // namespace tess
