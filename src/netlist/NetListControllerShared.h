// What the net list controller's files share: the dialogs' filters and file times.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace tess::netlistfiles {

inline const QString kNetListFilter = QStringLiteral("Net List (*.wrl);;All Files (*.*)");
inline const QString kPinListFilter = QStringLiteral("Pin List (*.PinList);;All Files (*.*)");

inline QDateTime fileTime(const QString &path)
{
    return QFileInfo(path).lastModified();
}

} // namespace tess::netlistfiles
