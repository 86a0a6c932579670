#pragma once

#include "estimator/EstimatorTypes.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zephtest {

// The setup values of small.zeph.
inline zeph::SetupValues smallSetup()
{
    zeph::SetupValues s;
    s.Material = QStringLiteral("Au");
    s.WireDiameter = 1.0f;
    s.Frequency = 1e6f;
    s.WireDistance = 300;
    s.BaseLoopHeight = 200;
    s.BaseExtension = 200;
    s.StackLoopHeight = 100;
    s.StackExtension = -1;
    s.StichExtension = 50;
    return s;
}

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
