#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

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

} // namespace tess
