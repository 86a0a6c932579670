/*
 * Carries one short report from a started program to its starter over an open socket. The started
 * side takes the descriptor's number from the environment, and its first report closes the
 * descriptor, so a later one does nothing. The starter's side reads until the shown line, the end
 * of the stream or the deadline, and turns the text into an outcome.
 */
#include "core/StartReport.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tess {

StartReport StartReport::take()
{
    const QByteArray name = qgetenv(kStartReportVariable);
    // Removed so that programs started from here do not take the number for their own.
    qunsetenv(kStartReportVariable);
    bool ok = false;
    const int fd = name.toInt(&ok);
    // An unset variable fails the conversion, and 0 to 2 are the standard streams, which must not
    // be closed as a report.
    if (!ok || fd < 3)
        return StartReport();
    // This fails for a number that is no open descriptor. Close-on-exec keeps a child program from
    // holding the socket open, which would hide its end from the reader.
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0)
        return StartReport();
    ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    return StartReport(fd);
}

StartReport::StartReport(StartReport &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StartReport &StartReport::operator=(StartReport &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

StartReport::~StartReport()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void StartReport::shown() { send("shown\n"); }

void StartReport::ended(int status, const QString &message)
{
    send("ended " + QByteArray::number(status) + '\n' + message.toUtf8());
}

void StartReport::send(const QByteArray &text)
{
    if (fd_ < 0)
        return;
    // A starter that stopped waiting has closed its end: the report is dropped, and the program
    // is not ended by a broken pipe (the report goes through a socket, which can say so).
    qsizetype sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd_, text.constData() + sent, size_t(text.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        sent += n;
    }
    ::close(fd_);
    fd_ = -1;
}

QString StartOutcome::why() const
{
    switch (kind) {
    case Ended:
        return QStringLiteral("It ended at once with status %1.").arg(status) +
               (message.isEmpty() ? QString() : QLatin1Char('\n') + message);
    case Silent:
        return QStringLiteral("It ended at once without saying why.");
    default:
        return QString();
    }
}

StartOutcome ReadStartReport(int fd, int waitMs)
{
    QByteArray text;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (text.startsWith("shown\n"))
            return {StartOutcome::Shown, 0, QString()};
        if (deadline.hasExpired())
            return {StartOutcome::NoWord, 0, QString()};
        pollfd p{fd, POLLIN, 0};
        // The deadline covers the whole exchange, so each poll waits only for the time left.
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {StartOutcome::NoWord, 0, QString()};
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            // A report is a line and a message: what goes past a screenful is dropped.
            if (text.size() < 65536)
                text.append(buffer, n);
            continue;
        }
        break; // closed: the report is whole
    }
    return ParseStartReport(text);
}

StartOutcome ParseStartReport(const QByteArray &text)
{
    if (text.startsWith("shown\n"))
        return {StartOutcome::Shown, 0, QString()};
    if (text.startsWith("ended ")) {
        const qsizetype eol = text.indexOf('\n');
        // In "ended 3\nNo display" the line break is at 7, so one character from 6 is the status
        // and the message starts at 8.
        const QByteArray first = text.mid(6, eol < 0 ? -1 : eol - 6);
        bool ok = false;
        const int status = first.trimmed().toInt(&ok);
        if (ok)
            return {StartOutcome::Ended, status, eol < 0 ? QString() : QString::fromUtf8(text.mid(eol + 1)).trimmed()};
    }
    // Reached for an empty report or a status that is not a number.
    return {StartOutcome::Silent, 0, QString()};
}

} // namespace tess
