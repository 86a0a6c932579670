#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tess {

QString programFolder()
{
    QString home = qEnvironmentVariable("TESSALINE_HOME");
    if (home.isEmpty() && QCoreApplication::instance())
        home = QCoreApplication::applicationDirPath();
    if (home.isEmpty())
        home = QDir::currentPath();
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home;
}

QString programFile(const QString &name)
{
    return programFolder() + QLatin1Char('/') + name;
}

QString suiteProgramFile(const QString &name)
{
    const QString executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return suiteProgramFile(name, executableFolder, programFolder());
}

QString suiteProgramFile(const QString &name, const QString &executableFolder, const QString &programFolder)
{
    const auto in = [&name](const QString &folder) { return QDir(folder).filePath(name); };
    const auto isProgram = [](const QString &path) {
        const QFileInfo f(path);
        return f.isFile() && f.isExecutable();
    };
    if (!executableFolder.isEmpty() && isProgram(in(executableFolder)))
        return in(executableFolder);
    if (!programFolder.isEmpty() && isProgram(in(programFolder)))
        return in(programFolder);
    return in(executableFolder.isEmpty() ? programFolder : executableFolder);
}

} // namespace tess
