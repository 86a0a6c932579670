// Target of the record a command that writes several files leaves beside them: read by the next
// command that writes in the folder, which finishes or undoes what a killed one left, and by
// every reader of files there, which first looks whether a running program is putting them in
// place.
#include "FuzzTargets.h"

#include "core/FileSetReading.h"
#include "core/FileSetRecovery.h"
#include "core/Prompter.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace tess::fuzz {

namespace {
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
} // namespace

// "FOLDER" in the input stands for the folder the record lies in, as its paths name it. An
// input of odd length is another user's record (where the harness may give files away), as a
// program of a second user of a shared folder reads it.
void runFileSetRecord(const QByteArray &data)
{
    if (NamesOtherPlaces(data))
        return;
    const QString folder = FuzzFolder() + QStringLiteral("sets");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString whole = QDir(folder).canonicalPath();
    QByteArray record = data;
    record.replace("FOLDER", QFile::encodeName(whole).toPercentEncoding());
    put(whole + QStringLiteral("/.tessaline-0badc0de.set"), record);
    put(whole + QStringLiteral("/.tessaline-0badc0de-1.new"), "staged one");
    put(whole + QStringLiteral("/.tessaline-0badc0de-2.new"), "staged two");
    put(whole + QStringLiteral("/.tessaline-0badc0de-3.old"), "old one held");
    put(whole + QStringLiteral("/.tessaline-0badc0de-1.set"), "tessaline files 1\n");
    put(whole + QStringLiteral("/chip.prj"), "old");
    if (data.size() % 2 == 1 && ::geteuid() == 0)
        for (const QString &name : QDir(whole).entryList(QDir::Files | QDir::Hidden))
            if (name != QLatin1String("chip.prj") && ::chown(QFile::encodeName(whole + QLatin1Char('/') + name).constData(), 65534, 65534) != 0) {
                // Left this user's: the input is read as one of its own.
            }
    // As a reader sees it while the set's program may still run, then as the recovery does.
    for (const FilesBeingPlaced &placing : SetsBeingPlaced(folder))
        BeingPlacedMessage(placing);
    for (const CutShortFiles &left : RecoverCutShortCommands(folder))
        CutShortMessage(left);
    const ScopedReadWait noWait(std::chrono::milliseconds(0), {});
    ScriptedPrompter reader;
    ReadyToRead(reader, {whole + QStringLiteral("/chip.prj")});
    // A reader of two files of a set, which looks at the records again once both are open.
    SetRead set;
    ReadAsOneSet(reader, set, [&](SetRead &files) {
        files.open(reader, whole + QStringLiteral("/chip.prj"));
        files.open(reader, whole + QStringLiteral("/chip.wrl"));
        return true;
    });
    QByteArray bytes;
    set.bytes(whole + QStringLiteral("/chip.prj"), bytes);
}

} // namespace tess::fuzz
