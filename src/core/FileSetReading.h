#pragma once

// What a program does before it reads files that a command writing several files (a set,
// core/KeptFiles.h) may have written, so that it never acts on a set half in place: a set cut
// short is finished or undone first (core/FileSetRecovery.h), and a set that a running program
// has completed and is renaming into place is waited for, as its renames are quick. Qt Core
// alone: Tessaline, Vantrel and Zeph read such files.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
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
    bool someInPlace = false; // a file of it was renamed into place already
};
std::vector<FilesBeingPlaced> SetsBeingPlaced(const QString &folder);

QString BeingPlacedMessage(const FilesBeingPlaced &placing);
inline const QString kBeingPlacedTitle = QStringLiteral("Files Being Put in Place");

// A file of a set as a reader found it: what stood at its name when the reader opened it.
struct FileRead {
    bool exists = false;  // a plain file stood there (through a link too), opened
    bool refused = false; // not opened: a set another program still puts in place covers it, and
                          // the person was told
    QDateTime modified;
    QString error;    // why it is not open ("No such file or directory" where nothing stood there)
    QByteArray bytes; // read at once (SetRead::read): what it held
    QString at;       // where it was opened (a command's own file, not yet in place, or the path)
};

// The files a reader reads as one set (a project and the net list, pin list and die picture it
// names; a KLD file and its pad-type list). Each is opened, and the reader reads it from the file
// it opened, whatever stands at its name since: another program's set puts new files in place by
// renames, so the files opened are the ones looked at, and stay as they were. Once all are open,
// one look tells whether they are one state of the folders: none was put in place since it was
// opened, and no set is half in place over them (SetRead::whole).
class SetRead {
public:
    // `where`: where the bytes of a path are now (a command's own file, not yet in place);
    // without it, the path itself.
    explicit SetRead(std::function<QString(const QString &)> where = {});
    ~SetRead();
    SetRead(const SetRead &) = delete;
    SetRead &operator=(const SetRead &) = delete;

    // Opens the file, made ready first (ReadyToRead): what stood there. A file opened already
    // (by any name of it) is not opened again.
    const FileRead &open(Prompter &prompter, const QString &path);
    // The same, and reads it whole at once into FileRead::bytes, handing each piece on as it
    // comes (the bytes so far, and whether that is all), so that a large file is cut into lines
    // while it is still in the processor's cache.
    using OnPiece = std::function<void(const char *data, qsizetype available, bool atEnd)>;
    const FileRead &read(Prompter &prompter, const QString &path, const OnPiece &onPiece);

    // What was found of path (by any name of it), or nullptr when it was not opened here.
    const FileRead *find(const QString &path) const;
    // Reads a file opened here whole, from its start: false with why when it is not open or
    // cannot be read.
    bool bytes(const QString &path, QByteArray &out, QString *error = nullptr) const;
    // A file opened here, at its start, for a reader that reads through a device (a picture);
    // nullptr when it is not open.
    std::unique_ptr<QFile> device(const QString &path) const;
    bool anyRefused() const;

    // One look: no file was put in place (or changed) since it was opened, and no set is half in
    // place over any of them. The files that were go into `changed`.
    bool whole(QStringList *changed = nullptr) const;
    // Lets go of the files opened.
    void clear();

private:
    struct Entry {
        QString path; // as the reader names it
        QString at;   // where its bytes were
        FileRead found;
        QByteArray identity; // of what was opened, or "absent"
        int fd = -1;
    };
    Entry *opened(Prompter &prompter, const QString &path);
    const Entry *entryOf(const QString &path) const;
    std::function<QString(const QString &)> where_;
    std::map<QString, Entry> files_; // by the whole path
};

// Reads the files of one set through `readAll`, which opens them with set.open or set.read (the
// first, then those it names), then looks once more (SetRead::whole): where another program put
// files in place meanwhile, or a set is half in place over them, they are all opened again, a
// few times at most. False: readAll said false (and told why), or the files never held still;
// then the person was told which files changed and to try again once the other program has
// ended. A file refused (a set stuck half in place over it) ends the reading: the person was
// told, and the rest are read as they were found.
bool ReadAsOneSet(Prompter &prompter, SetRead &set, const std::function<bool(SetRead &)> &readAll);

QString ChangingWhileReadMessage(const QStringList &files, int readings);
inline const QString kChangingWhileReadTitle = QStringLiteral("Files Changing While Read");

// For tests: the longest a reader waits for a set being put in place, and what it does at each
// look that finds one still half in place, in place of a pause.
class ScopedReadWait {
public:
    ScopedReadWait(std::chrono::milliseconds bound, std::function<void()> atEachLook);
    ~ScopedReadWait();
    ScopedReadWait(const ScopedReadWait &) = delete;
    ScopedReadWait &operator=(const ScopedReadWait &) = delete;
};

// For tests: what happens after a reader of a set has read each file whole (its path), before
// it reads the next: another program's command, between two reads.
class ScopedAfterEachRead {
public:
    explicit ScopedAfterEachRead(std::function<void(const QString &path)> afterEach);
    ~ScopedAfterEachRead();
    ScopedAfterEachRead(const ScopedAfterEachRead &) = delete;
    ScopedAfterEachRead &operator=(const ScopedAfterEachRead &) = delete;
};

} // namespace tess
