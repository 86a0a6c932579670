#include "core/ProcessStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tess {

QString NotStartedMessage(const QString &what, const QString &program, const QString &why)
{
    return QStringLiteral("%1 could not be started.\n%2\n%3").arg(what, program, why);
}

bool QtProcessStarter::startDetached(const QString &program, const QStringList &arguments, QString *errorText)
{
    const QString resolved = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(resolved);
    if (!resolved.isEmpty() && info.isDir()) {
        if (errorText)
            *errorText = QStringLiteral("It is a folder, not a program.");
        return false;
    }
    if (resolved.isEmpty() || !info.isFile()) {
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
    if (!QProcess::startDetached(resolved, arguments)) {
        if (errorText)
            *errorText = QStringLiteral("The system refused to start it.");
        return false;
    }
    return true;
}

} // namespace tess
