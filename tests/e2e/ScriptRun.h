#pragma once

// Running the built tessaline with --run-script in a program folder of its own, and checking
// what it wrote.
#include "e2e/ScriptProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>


namespace tess::e2e {

inline void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The projects saved in a folder, with their date lines and a blank die's name masked: those
// differ from run to run.
inline QMap<QString, QByteArray> savedProjects(const QString &folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.prj")}, QDir::Files)) {
        QByteArray masked;
        for (QByteArray line : readBytes(f.filePath()).split('\n')) {
            if (line.contains("DateTime="))
                line.truncate(line.indexOf('=') + 1);
            // A blank die is named by its second, and by a suffix where that name was taken.
            static const QRegularExpression blankDie(QStringLiteral("Die_\\d{6}_\\d{6}(?:_\\d+(?=\\.bmp))?"));
            masked += QString::fromLatin1(line).replace(blankDie, QStringLiteral("Die_######_######")).toLatin1()
                + '\n';
        }
        out.insert(f.fileName(), masked);
    }
    return out;
}

// Replays a run log on a fresh start, from another current folder: the projects its session
// saved in `work` come out the same, byte for byte but for their dates.
inline void expectLogReplaysToTheSameProjects(const QString &runLog, const QString &work)
{
    const QMap<QString, QByteArray> first = savedProjects(work);
    QTemporaryDir freshHome, logDir;
    makeHome(freshHome.path());
    const QString log = logDir.filePath(QStringLiteral("replay.vud"));
    ASSERT_TRUE(QFile::copy(runLog, log));
    for (const QString &name : first.keys())
        ASSERT_TRUE(QFile::remove(QDir(work).filePath(name)));
    const ScriptRun again = runScript(freshHome.path(), log, logDir.path());
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    const QMap<QString, QByteArray> second = savedProjects(work);
    EXPECT_EQ(second.keys(), first.keys());
    for (const QString &name : first.keys())
        EXPECT_EQ(second.value(name), first.value(name)) << name.toStdString();
}

// The same for the one run log of the session that ran in `home`.
inline void expectReplaysToTheSameProjects(const QString &home, const QString &work)
{
    const QStringList logs = QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    expectLogReplaysToTheSameProjects(QDir(home).filePath(logs.first()), work);
}

} // namespace tess::e2e
