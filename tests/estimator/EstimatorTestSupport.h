#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zephtest {

inline QString fixture(const char *name)
{
    return QStringLiteral(TEST_DATA_DIR "/estimator/") + QString::fromLatin1(name);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Copies the small design and its setup into dir; returns the setup path.
inline QString copySmall(const QTemporaryDir &dir)
{
    for (const char *name : {"small.kld", "small.zeph"})
        QFile::copy(fixture(name), dir.filePath(QString::fromLatin1(name)));
    return dir.filePath(QStringLiteral("small.zeph"));
}

} // namespace zephtest
