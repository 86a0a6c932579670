#include "core/ProcessStarter.h"

#include "core/StartReport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tess {

QString NotStartedMessage(const QString &what, const QString &program, const QString &why)
{
    return QStringLiteral("%1 could not be started.\n%2\n%3").arg(what, program, why);
}

bool QtProcessStarter::startable(const QString &program, QString *resolved, QString *errorText) const
{
    *resolved = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(*resolved);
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

bool QtProcessStarter::startReported(const QString &program, const QStringList &arguments, QString *errorText)
{
    QString resolved;
    if (!startable(program, &resolved, errorText))
        return false;
    // The program inherits its end of the report and nothing else of this one: its end loses
    // its close-on-exec mark only for the start.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return QProcess::startDetached(resolved, arguments) || refused(errorText);
    ::fcntl(ends[1], F_SETFD, 0);
    QProcess process;
    process.setProgram(resolved);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kStartReportVariable), QString::number(ends[1]));
    process.setProcessEnvironment(environment);
    const bool started = process.startDetached();
    ::close(ends[1]);
    if (!started) {
        ::close(ends[0]);
        return refused(errorText);
    }
    const StartOutcome outcome = ReadStartReport(ends[0], reportWaitMs);
    ::close(ends[0]);
    if (outcome.kind == StartOutcome::Ended || outcome.kind == StartOutcome::Silent) {
        if (errorText)
            *errorText = outcome.why();
        return false;
    }
    return true;
}

} // namespace tess
