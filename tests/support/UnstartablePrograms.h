#pragma once

// The ways a helper program can be unable to start, each with the reason the program gives for
// it: a program path made so in a folder of the test's own.

#include <QDir>
#include <QFile>
#include <QString>

namespace tess::test {

struct UnstartableWay {
    const char *name;
    QString (*make)(const QString &folder, const QString &program); // the path to give as the program
    const char *why;
};

inline const UnstartableWay kUnstartableWays[] = {
    {"missing", [](const QString &folder, const QString &program) { return folder + '/' + program; },
     "The program was not found."},
    {"a folder",
     [](const QString &folder, const QString &program) {
         QDir(folder).mkpath(program);
         return folder + '/' + program;
     },
     "It is a folder, not a program."},
    {"not executable",
     [](const QString &folder, const QString &program) {
         QFile f(folder + '/' + program);
         if (f.open(QIODevice::WriteOnly))
             f.write("#!/bin/sh\n");
         return f.fileName();
     },
     "The file is not an executable program."},
};

} // namespace tess::test
