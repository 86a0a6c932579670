#pragma once

// What a program does before it reads files that a command writing several files (a set,
// core/KeptFiles.h) may have written, so that it never acts on a set half in place: a set cut
// short is finished or undone first (core/FileSetRecovery.h), and a set that a running program
// has completed and is renaming into place is waited for, as its renames are quick. Qt Core
// alone: Tessaline, Vantrel and Zeph read such files.

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace tess {

class Prompter;

// Before files are read (all that the reader reads as one: a file and its pad-type list): every
// set cut short in their folders is finished or undone and the person told of it, and a set
// that another program is putting in place there with one of the files not yet in place is
// waited for, up to a bound; another user's set too. A set whose program has ended and that can
// be neither finished nor put back is not waited for. False: a file read was still half in
// place when the wait ended, or is of a set left half in place that no program is putting in
// place, or of a set this user cannot read; the person was told which files, why and what to
// do, and the reader reads none of the files.
bool ReadyToRead(Prompter &prompter, const QStringList &files);

// A set whose record is completed and whose files are not all renamed into place yet, held by
// a program that still runs (its own command, or its recovery of another's): the files not yet
// in place, by their whole paths. Ended: no program holds its record (the lock says it), and
// it is the recovery's to finish or to tell of.
struct FilesBeingPlaced {
    QString folder;
    QStringList files;
    bool ended = false;
};
std::vector<FilesBeingPlaced> SetsBeingPlaced(const QString &folder);

QString BeingPlacedMessage(const FilesBeingPlaced &placing);
inline const QString kBeingPlacedTitle = QStringLiteral("Files Being Put in Place");

// For tests: the longest a reader waits for a set being put in place, and what it does at each
// look that finds one still half in place, in place of a pause.
class ScopedReadWait {
public:
    ScopedReadWait(std::chrono::milliseconds bound, std::function<void()> atEachLook);
    ~ScopedReadWait();
    ScopedReadWait(const ScopedReadWait &) = delete;
    ScopedReadWait &operator=(const ScopedReadWait &) = delete;
};

} // namespace tess
