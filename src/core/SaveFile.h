#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace tess {

// A save file that only ever takes the place of a regular file. QSaveFile writes a temporary
// file beside the target and renames it over the target: for a device such as /dev/null (which
// root may write to), a pipe or a socket that would leave a plain file where the device was.
// Such a target, and a folder, fail to open with a reason in errorString().
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString &name) : QSaveFile(name) {}
    bool open(OpenMode mode) override;

    // Whether a save to path could be committed, without writing anything: the target is a
    // regular file or none, its folder exists and takes files, and its name is not too long.
    static bool canWrite(const QString &path);
};

// The one way every file of the programs is saved: the bytes go to a file beside the target,
// each write and the flush to disk are checked, and only a whole file takes the old one's
// place. QSaveFile alone is not enough: a write the disk takes only in part, or a buffered
// write that fails at the flush, still lets commit() rename the cut file over the old one.
// On a failure the old file stays as it was and why holds the system's reason ("No space
// left on device"). The new file takes the old one's mode bits (set-group-ID and the rest) and,
// where this process may give them, its owner and group, as editors do; a hard link to the old
// file keeps the old bytes.
bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// The first half of a save made in two steps (a command's set of files, core/KeptFiles.h):
// bytes written whole into fd, a new file open at staged beside target, and flushed to disk,
// with the mode bits and owner of target as the save path gives them. On a failure why holds
// the reason; the caller notes the file as not written and removes staged.
bool WriteStagedFile(int fd, const QString &staged, const QString &target, const QByteArray &bytes,
                     QString *why = nullptr);

// Appends bytes to a file open for writing (unbuffered) whole or not at all: what a disk took
// of a write that stopped short is cut off again, so no half line is left behind.
bool AppendWhole(QFile &file, const QByteArray &bytes, QString *why = nullptr);

// Creates a file no other file holds the name of: stem + extension, else stem + "_2" +
// extension, "_3", ... up to `numbers` names, each taken only by creating it, so two programs
// never share one. On success file is open for writing (unbuffered) under the name it got;
// otherwise why says what failed ("every name ... is taken" when all were).
bool CreateFreshFile(QFile &file, const QString &stem, const QString &extension, int numbers, QString *why);

// Every file this process meant to write and did not (the save path's failures, and those a
// writer notes itself), oldest first, once per failure: a script run tells those of its own
// at its end and fails.
void NoteUnwrittenFile(const QString &path);
QStringList UnwrittenFiles();

// For tests: a disk that fills up under the save path. While set, the save path's writes to
// files in folder (any file when it is empty) run out of room: the nthWrite-th (1 the next)
// writes half its bytes and fails with error, and every later one fails at once; with atFlush
// the writes go through and the flush to disk fails instead. Cleared by a default SaveFault.
struct SaveFault {
    QString folder;
    int nthWrite = 0;
    bool atFlush = false;
    int error = ENOSPC;
};
void SetSaveFault(const SaveFault &fault);

class ScopedSaveFault {
public:
    explicit ScopedSaveFault(const SaveFault &fault) { SetSaveFault(fault); }
    ~ScopedSaveFault() { SetSaveFault({}); }
    ScopedSaveFault(const ScopedSaveFault &) = delete;
    ScopedSaveFault &operator=(const ScopedSaveFault &) = delete;
};

} // namespace tess
