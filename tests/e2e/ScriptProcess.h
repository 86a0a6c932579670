#pragma once

// Running the built tessaline with --run-script in a program folder of its own. Free of the
// test framework, so that the fuzzing harnesses can use it too.
#include "core/LineReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tess::e2e {

struct ScriptRun {
    int status = -1;
    QString err;
    QStringList log; // the run log's lines after its "*Date=" line
};

// A fresh program folder: the resources beside the built programs (or those of `from`), no
// settings, no logs.
inline void makeHome(const QString &home, const QString &from = QStringLiteral(BIN_DIR))
{
    const QDir bin(from);
    for (const QFileInfo &f : bin.entryInfoList(QDir::Files)) {
        if (f.isExecutable() || f.fileName().startsWith(QLatin1String("RunLog"))
            || f.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0
                && f.fileName() != QLatin1String("English.ini"))
            continue;
        QFile::copy(f.filePath(), home + QLatin1Char('/') + f.fileName());
    }
}

// What a run may add: variables of its environment, and a program that starts the suite's
// program in its stead (its program and the arguments before the suite program's, as another
// user, say).
struct ScriptOptions {
    QProcessEnvironment env;
    QStringList startedBy;
    QString program; // run in place of the built program (a link of it in another folder)
};

// Starts a built program of the suite ("tessaline", "zeph") offscreen in the program folder `home`.
inline void startProgram(QProcess &p, const char *program, const QStringList &args, const QString &home,
                         const QString &workDir, const ScriptOptions &options = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    env.insert(options.env);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    const QString built = options.program.isEmpty() ? QStringLiteral(BIN_DIR "/") + QLatin1String(program) : options.program;
    if (options.startedBy.isEmpty())
        p.start(built, args);
    else
        p.start(options.startedBy.first(), options.startedBy.mid(1) + QStringList{built} + args);
}

// Starts tessaline --run-script on `script` in the program folder `home`.
inline void startScript(QProcess &p, const QString &home, const QString &script, const QString &workDir,
                        const ScriptOptions &options = {})
{
    startProgram(p, "tessaline", {QStringLiteral("--run-script"), script}, home, workDir, options);
}

// What a run that ended left: its status, its standard error and its run log.
inline ScriptRun endedRun(QProcess &p, const QString &home)
{
    ScriptRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    const QStringList logs = QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    if (logs.size() == 1) {
        QFile f(home + QLatin1Char('/') + logs.first());
        if (f.open(QIODevice::ReadOnly)) {
            r.log = tess::splitLinesAnyEol(f.readAll());
            if (!r.log.isEmpty() && r.log.first().startsWith(QLatin1String("*Date=")))
                r.log.removeFirst();
        }
    }
    return r;
}

inline ScriptRun runScript(const QString &home, const QString &script, const QString &workDir,
                           const ScriptOptions &options = {})
{
    QProcess p;
    startScript(p, home, script, workDir, options);
    // No time limit of its own: on a busy machine a long script takes what it takes, and the
    // test runner's limit stops one that hangs.
    if (!p.waitForFinished(-1)) {
        p.kill();
        return {};
    }
    return endedRun(p, home);
}

} // namespace tess::e2e
