/*
 * Works out where the program's own files and its sister programs lie, and copies a given file
 * into the program folder. That folder comes from the environment, else the executable, else the
 * current directory. The short form of the sister-program search only gathers the two folders; the
 * long form tests them in order.
 */
#include "core/ProgramFolder.h"

#include "core/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tess {

QString programFolder()
{
    QString home = qEnvironmentVariable("TESSALINE_HOME");
    if (home.isEmpty() && QCoreApplication::instance())
        home = QCoreApplication::applicationDirPath();
    if (home.isEmpty())
        home = QDir::currentPath();
    // Callers add their own "/", so trailing ones go: "/opt/x//" becomes "/opt/x", while the root
    // "/" stays as it is.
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
    // An empty folder is passed over, because QDir would take it as the current directory.
    if (!executableFolder.isEmpty() && isProgram(in(executableFolder)))
        return in(executableFolder);
    if (!programFolder.isEmpty() && isProgram(in(programFolder)))
        return in(programFolder);
    return in(executableFolder.isEmpty() ? programFolder : executableFolder);
}

QString CopyToProgramFolder(const QString &source, const QString &folder, QString *why, const FileSaver &save)
{
    // Its name after the last "/" or "\\", as the start takes it.
    const qsizetype cut = std::max(source.lastIndexOf(QLatin1Char('/')), source.lastIndexOf(QLatin1Char('\\')));
    const QString target = folder + QLatin1Char('/') + source.mid(cut + 1);
    // The same file named another way is not copied onto itself, which would empty it.
    if (target == source || QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return source;
    QFile in(source);
    QString reason;
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
    } else {
        const QByteArray bytes = in.readAll();
        // readAll gives back the bytes it got even when reading fails midway, so the error is
        // checked before a cut-off copy could be saved over the target.
        if (in.error() != QFileDevice::NoError)
            reason = in.errorString();
        else if (save ? save(target, bytes, &reason) : SaveWholeFile(target, bytes, &reason))
            return target;
    }
    if (why)
        *why = reason;
    return QString();
}

} // namespace tess
