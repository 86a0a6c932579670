#pragma once

#include "core/FileSetRecord.h"
#include "core/FileSetRecovery.h"
#include "core/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class QImage;

namespace tess {

struct ProgramState;

// The files a command that writes several of them replaces or makes, put in place together: a
// kill at any moment leaves them all old or all new. Until the command ends, each new file is
// written whole beside its target under a hidden name of its own (".tessaline-T-n.new"), and a
// record of the set (".tessaline-T.set", held locked while the program lives) names the files
// staged there. Ended well, each old file is held under a second name (".tessaline-T-n.old"),
// the record is completed and flushed to disk, then each staged file is renamed onto its target
// and the record and the held files removed. A rename refused half way puts back what went in
// place from the held files, so the command fails with every file as it found it; a command
// that fails earlier removes its staged files. The save path of the command (SaveWholeFile with
// the program state) writes into the innermost set open; the command's own reads see the new
// bytes through FileNow. One set inside another hands its files to the outer one when it ends
// well.
//
// The parts: the record of the set and its lock (core/FileSetRecord.h); the staging of the
// files and the save path (here, KeptFiles.cpp); the put-in-place and the put-back
// (KeptFilesPlace.cpp); the early put-in-place of a hand-off, which keeps the old files held
// until the set ends (KeptFilesHandOff.cpp); the recovery (core/FileSetRecovery.h). A set whose
// program was killed is finished, put back or undone by the next set that writes into its
// folder: a completed record means "finish the renames" (put back when one is refused), one
// marked "back" "put back", anything else "remove the staged files". Each is told to the
// person, naming the folder and the visible files.
class KeptFiles {
public:
    explicit KeptFiles(const Services &services);
    ~KeptFiles(); // ended well: commit()
    KeptFiles(const KeptFiles &) = delete;
    KeptFiles &operator=(const KeptFiles &) = delete;

    // Puts the files in place (the outermost set) or hands them to the outer set. False when
    // they could not all be put in place: the person was told which file was refused and why,
    // and every file is as the command found it (where even a file that went in place could
    // not be put back, the message says which files hold the new bytes and which the old).
    bool commit();
    // The command failed: its staged files go, and every file stays as the command found it.
    // After placeNow, the old files go back in place and the ones the set made go.
    void putBack();
    // For a command whose later step needs its files where they belong (a helper program
    // opens them) and may still fail: the outermost set's files go in place now, together, and
    // the set holds each old file under a second name of its own, named in its record, until it
    // ends: putBack puts them back, commit lets them go. Later saves go straight to disk. A set
    // cut short meanwhile is whole new; what it held goes at the recovery. False: nothing was
    // put in place, the staged files went, and why says why unless the person was told.
    bool placeNow(QString *why = nullptr);

    // For the save path, on the innermost set open.
    bool save(const QString &path, const QByteArray &bytes, QString *why);
    bool saveFresh(QString &path, const QString &stem, const QString &extension, int numbers, const QByteArray &bytes,
                   QString *why);
    QString now(const QString &path) const;
    bool drop(const QString &path);

    // For tests: the put-in-place stops as a killed program leaves it (the records and the
    // staged files stay, their locks let go), at step 0 before the record is completed, at step
    // n after the completion and n - 1 renames.
    void cutShortAt(int step) { cutShortAt_ = step; }

private:
    struct Entry {
        QString target;
        QString staged;
        bool made = false;
        // At the put-in-place: the target was there (old), and the second name that holds it
        // until the set is done with (empty: none could be made).
        bool old = false;
        QString aside;
        // What stood at the target when the set first staged it (kAbsent: nothing), and whether
        // it stood there still when the old file was held: only then is a file put back what
        // the command found.
        QByteArray found;
        bool foundAtHold = true;
    };
    // What a put-back left where.
    struct PutBackResult {
        QStringList asWere;  // the files there, as the command found them
        QStringList notMade; // the files that were not there, and are not
        QStringList changed; // written by another program since the command began: as it left them
        QStringList stuck;   // still new: going back was refused (the next recovery retries)
        QString stuckWhy;
        QStringList lost;    // still new: their old bytes were never held
        bool wentBack = false; // a file that had gone in place went back
    };
    KeptFiles &root();
    // A put-in-place that could not be begun: the staged files go, their targets noted as not
    // written, and the records with them.
    void dropUnplaced();
    Entry *find(const QString &target);
    const Entry *findHere(const QString &target) const;
    bool stage(const QString &target, bool made, const QByteArray &bytes, QString *why);
    sets::HeldRecord *recordFor(const QString &folder, QString *why);
    // False: nothing is in place, the set is put back and the person was told why.
    bool putInPlace(bool letGo = true);
    bool holdOldFiles(QString *why);
    bool complete(QString *why);
    void refused(std::size_t placed, const QString &target, int error);
    // What a put-back left where, told file by file.
    static QStringList whereNow(const PutBackResult &r);
    // The first `placed` files go back (the old ones into their places, the made ones away), the
    // staged files of the rest go, and the records with them unless a file could not go back.
    PutBackResult putBackFiles(std::size_t placed);
    bool cutShort(int step);
    void close();
    void letGoRecords(bool remove);

    Services sv_;
    KeptFiles *outer_ = nullptr;
    bool open_ = true;
    // Staged; once placed early, the files in place with the old ones they hold.
    std::vector<Entry> entries_;
    bool placed_ = false;
    // The outermost set's own: the token of its names, its records (the first one the home of
    // the set, which the completion goes into), the number of the next staged name.
    QString token_;
    std::vector<sets::HeldRecord> records_;
    int next_ = 1;
    int cutShortAt_ = -1;
};

// The save path of a command: into the set of the command that runs, when one is open, else
// straight into place (SaveWholeFile of core/SaveFile.h).
bool SaveWholeFile(ProgramState &state, const QString &path, const QByteArray &bytes, QString *why = nullptr);
bool SaveImageFile(ProgramState &state, const QString &path, const QImage &image, const char *format,
                   QString *why = nullptr);
// A file under a name no other file holds (stem + extension, else stem + "_2" + extension, ...
// up to `numbers` names), written whole; path gets the name. In a set the name is held for it
// in the set's record until the set ends, so that no other program takes it meanwhile.
bool SaveFreshFile(const Services &services, QString &path, const QString &stem, const QString &extension,
                   int numbers, const QByteArray &bytes, QString *why = nullptr);
// A file the command made that it takes away again.
void RemoveMadeFile(ProgramState &state, const QString &path);
// Where the bytes of path are for the command that runs: the file its set holds for it, not yet
// in place, else path itself.
QString FileNow(const ProgramState &state, const QString &path);

} // namespace tess
