#pragma once

// What a command's set of files needs in a test: the program state it is found through, and a
// prompter that hears what a recovery says; and a look at what a folder holds.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include <QDir>
#include <QFile>

namespace tess::test {

struct Desk {
    ProgramState state;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{state, prompter, view};
};

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hidden files of a folder, sorted.
inline QStringList hiddenFiles(const QString &folder)
{
    QStringList out = QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

} // namespace tess::test
