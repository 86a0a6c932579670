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
// staged there. Ended well, the record is completed and flushed to disk, then each staged file
// is renamed onto its target and the record removed; a command that fails removes its staged
// files, so every file stays as it was. The save path of the command (SaveWholeFile with the
// program state) writes into the innermost set open; the command's own reads see the new bytes
// through FileNow. One set inside another hands its files to the outer one when it ends well.
//
// The parts: the record of the set and its lock (core/FileSetRecord.h); the staging of the
// files and the save path (here, KeptFiles.cpp); the put-in-place (KeptFilesPlace.cpp); the
// early put-in-place of a hand-off, which holds the old files until the set ends
// (KeptFilesHandOff.cpp); the recovery (core/FileSetRecovery.h). A set whose program was killed
// is finished or undone by the next set that writes into its folder: a completed record means
// "finish the renames", anything else "remove the staged files". Either is told to the person,
// naming the folder.
class KeptFiles {
public:
    explicit KeptFiles(const Services &services);
    ~KeptFiles(); // ended well: commit()
    KeptFiles(const KeptFiles &) = delete;
    KeptFiles &operator=(const KeptFiles &) = delete;

    // Puts the files in place (the outermost set) or hands them to the outer set. False when
    // the record could not be completed: nothing was put in place, the set is put back and the
    // person was told why. A file that could not be renamed after that is noted as not written
    // and left for the next set in its folder to finish.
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
    };
    struct Kept {
        QString target;
        QString aside; // the old file's second name; empty: the set made the file
    };
    KeptFiles &root();
    // A put-in-place that could not be done: the staged files go, their targets noted as not
    // written, and the records with them.
    void dropUnplaced();
    Entry *find(const QString &target);
    const Entry *findHere(const QString &target) const;
    bool stage(const QString &target, bool made, const QByteArray &bytes, QString *why);
    sets::HeldRecord *recordFor(const QString &folder, QString *why);
    bool putInPlace(bool letGo = true);
    void putBackPlaced();
    bool cutShort(int step);
    void close();
    void letGoRecords(bool remove);

    Services sv_;
    KeptFiles *outer_ = nullptr;
    bool open_ = true;
    std::vector<Entry> entries_;
    std::vector<Kept> kept_;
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
