#pragma once

#include <QString>
#include <QStringList>

#include <string>

// Texts as std::string so that failure messages show them readably.
inline std::string S(const QString &s)
{
    return s.toStdString();
}
inline std::string S(const QStringList &l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}
