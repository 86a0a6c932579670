// What the net list controller's files share: the dialogs' filters and file times.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tess::netlistfiles {

inline const QString kNetListFilter = QStringLiteral("Net List (*.wrl);;All Files (*.*)");
inline const QString kPinListFilter = QStringLiteral("Pin List (*.PinList);;All Files (*.*)");

// The net list names FLNL and NLX add no extension to: a net list and an extracted one.
inline const QStringList kNetListExtensions{QStringLiteral(".wrl"), QStringLiteral(".xwrl")};

} // namespace tess::netlistfiles
