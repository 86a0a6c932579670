/*
 * Starts other programs detached and, if asked, passes on their word about how the start went.
 * Both ways of starting first have startable find and check the program. For a reported start the
 * program inherits one end of a socket pair, and a Watch holds the notifier on the other end and
 * the timer that bounds the wait. Text gathers in heard until the outcome is known, and heard or
 * the timer ends the watch through finish, which calls the word. All of this needs a running event
 * loop; without an application object the report is read directly.
 */
#include "core/ProcessStarter.h"

#include "core/StartReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tess {

QString NotStartedMessage(const QString &what, const QString &program, const QString &why)
{
    // One arg call with all three fills the places in a single pass, so a "%1" inside a path or
    // reason is left as it is.
    return QStringLiteral("%1 could not be started.\n%2\n%3").arg(what, program, why);
}

// A name with a slash is taken as a path, any other is looked up among the executables. On success
// resolved holds what to start; errorText is written only on refusal.
bool QtProcessStarter::startable(const QString &program, QString *resolved, QString *errorText) const
{
    *resolved = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(*resolved);
    // Tested before isFile, which is false for a folder too and would report it as not found.
    if (!resolved->isEmpty() && info.isDir()) {
        if (errorText)
            *errorText = QStringLiteral("It is a folder, not a program.");
        return false;
    }
    if (resolved->isEmpty() || !info.isFile()) {
        if (errorText)
            *errorText = QStringLiteral("The program was not found.");
        return false;
    }
    if (!info.isExecutable()) {
        if (errorText)
            *errorText = QStringLiteral("The file is not an executable program.");
        return false;
    }
    // Asked last, so only about a file that could run, and with the name as the caller gave it,
    // not the resolved path.
    if (mayStart) {
        QString refused;
        if (!mayStart(program, &refused)) {
            if (errorText)
                *errorText = refused;
            return false;
        }
    }
    return true;
}

namespace {

// Its result is always false, so that callers can write "started || refused(errorText)".
bool refused(QString *errorText)
{
    if (errorText)
        *errorText = QStringLiteral("The system refused to start it.");
    return false;
}

} // namespace

bool QtProcessStarter::startDetached(const QString &program, const QStringList &arguments, QString *errorText)
{
    QString resolved;
    if (!startable(program, &resolved, errorText))
        return false;
    return QProcess::startDetached(resolved, arguments) || refused(errorText);
}

// One program whose word is awaited. The watches_ list owns it, and the signal handlers hold plain
// pointers to it.
struct QtProcessStarter::Watch {
    QByteArray text;
    Word word;
    // Deleted later (a watch ends inside their signals); the notifier closes the socket then.
    QSocketNotifier *notifier = nullptr;
    QTimer *bound = nullptr;
};

QtProcessStarter::QtProcessStarter() = default;

QtProcessStarter::~QtProcessStarter()
{
    // Deleting the notifier also closes its socket. Words still awaited are not called.
    for (const std::unique_ptr<Watch> &w : watches_) {
        delete w->notifier;
        delete w->bound;
    }
}

bool QtProcessStarter::startReported(const QString &program, const QStringList &arguments, QString *errorText,
                                     Word word)
{
    QString resolved;
    if (!startable(program, &resolved, errorText))
        return false;
    // The program inherits its end of the report and nothing else of this one: its end loses
    // its close-on-exec mark only for the start.
    int ends[2];
    // Without a socket pair the program is still started, but no word will come.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return QProcess::startDetached(resolved, arguments) || refused(errorText);
    ::fcntl(ends[1], F_SETFD, 0);
    QProcess process;
    process.setProgram(resolved);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program learns from this variable which descriptor to report on: descriptor 12 is passed
    // as the text "12".
    environment.insert(QLatin1String(kStartReportVariable), QString::number(ends[1]));
    process.setProcessEnvironment(environment);
    // This process closes its copy of ends[1] right afterwards, started or not. While it stayed
    // open, the reading end would not see the stream close when the program is done with it.
    const bool started = process.startDetached();
    ::close(ends[1]);
    if (!started) {
        ::close(ends[0]);
        return refused(errorText);
    }
    if (!QCoreApplication::instance()) {
        // Without an event loop the word is taken at once.
        const StartOutcome outcome = ReadStartReport(ends[0], reportWaitMs);
        ::close(ends[0]);
        // Here the word is called before startReported returns, otherwise later from the event
        // loop.
        if (word)
            word(outcome);
        return true;
    }
    // The word comes through the event loop: the program that started it goes on meanwhile.
    const int fd = ends[0];
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto watch = std::make_unique<Watch>();
    Watch *w = watch.get();
    w->word = std::move(word);
    w->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
    // Tied to the notifier's end, so the descriptor is not closed, and its number not reused,
    // while the notifier still watches it.
    QObject::connect(w->notifier, &QObject::destroyed, [fd] { ::close(fd); });
    QObject::connect(w->notifier, &QSocketNotifier::activated, w->notifier, [this, w] { heard(w); });
    w->bound = new QTimer;
    w->bound->setSingleShot(true);
    QObject::connect(w->bound, &QTimer::timeout, w->bound, [this, w] { finish(w, {StartOutcome::NoWord, 0, {}}); });
    // Moving the pointer does not move the Watch, so the w held by the handlers stays valid, also
    // when the vector grows.
    watches_.push_back(std::move(watch));
    w->bound->start(reportWaitMs);
    return true;
}

void QtProcessStarter::heard(Watch *w)
{
    const int fd = int(w->notifier->socket());
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // A report is a line and a message: what goes past a screenful is dropped.
            if (w->text.size() < 65536)
                w->text.append(buffer, n);
            // Tested on the text gathered so far, as "sho" and "wn\n" may come in separate reads.
            // This outcome does not wait for the stream to close; other text does.
            if (w->text.startsWith("shown\n"))
                return finish(w, {StartOutcome::Shown, 0, {}});
            // Reading goes on after the text is full, so that a program with much to say is not
            // held up by a full socket. The last append may pass the limit, to 65535 + 4096 =
            // 69631 bytes at most.
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest comes later
        return finish(w, ParseStartReport(w->text)); // closed: the report is whole
    }
}

void QtProcessStarter::finish(Watch *w, const StartOutcome &outcome)
{
    // Looked up by address without touching w, so a watch that has already ended is left alone.
    const auto it = std::find_if(watches_.begin(), watches_.end(), [w](const auto &p) { return p.get() == w; });
    if (it == watches_.end())
        return;
    // Taken out of the list before the word is called, as the word may start another program and
    // so change watches_. This pointer keeps the watch alive until the word returns; afterwards w
    // is gone, so callers must not use it.
    const std::unique_ptr<Watch> done = std::move(*it);
    watches_.erase(it);
    done->notifier->setEnabled(false);
    done->notifier->deleteLater();
    done->bound->stop();
    done->bound->deleteLater();
    if (done->word)
        done->word(outcome);
}

// Waits until the list is empty, which includes programs started from within a word meanwhile.
// User input is held back until then.
void QtProcessStarter::awaitWords()
{
    // Each word has its bound, so this ends; the windows repaint meanwhile.
    while (!watches_.empty())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace tess
