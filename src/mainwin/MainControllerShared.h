#pragma once

// Small helpers that several of the main controller's files share.

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace tess::mainctl {

inline const QString kTitle = QStringLiteral("Tessaline - ");

inline bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

inline QString fileNameOnly(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// A helper program's path from the settings: empty or "NONE" when none is set.
inline bool helperSet(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("NONE");
}

} // namespace tess::mainctl
