#pragma once

// A built program run on an X display of its own, as ctest runs the tests that need one: through
// on_own_display (support/OnOwnDisplay.cpp), whose Xvfb chooses a free display number itself, so
// that two runs side by side never share one. Its exit status is the program's; a server that
// cannot start fails the run with the server's own words on standard error.

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tess::test {

// The helper's path, or empty where Xvfb (or the helper) is missing.
inline QString ownDisplay()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || !QFileInfo(QStringLiteral(ON_OWN_DISPLAY)).isExecutable())
        return {};
    return QStringLiteral(ON_OWN_DISPLAY);
}

// The helper's arguments that run `program` with `arguments` on a screen of `size` (WxHxD).
inline QStringList onOwnDisplay(const QString &program, const QStringList &arguments,
                                const QString &size = QStringLiteral("1024x768x24"))
{
    return QStringList{QStringLiteral("--screen"), size, QStringLiteral("--"), program} + arguments;
}

} // namespace tess::test
