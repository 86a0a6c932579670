#pragma once

#include <QString>
#include <QStringList>

namespace tess {

// A hand-off file in a folder that several programs share (DieData.csv, DieData_2.csv, ...).
// The program that takes a name holds a lock on a record beside the file (".DieData.csv.lock"),
// which the system lets go when that program ends, however it ends; the record holds the file's
// size and time as its program last wrote or read it. So a run tells a file that a running
// program holds from one that a killed run left, and whether the person changed that one since.
class HandOffFile {
public:
    HandOffFile() = default;
    ~HandOffFile(); // lets the name go; the file stays
    HandOffFile(const HandOffFile &) = delete;
    HandOffFile &operator=(const HandOffFile &) = delete;

    // The files of killed runs a take came upon: an unchanged one taken over or removed; one
    // changed since its run last wrote or read it stays, as the person's work.
    struct Leftovers {
        QStringList takenOver, removed, kept;
        bool empty() const { return takenOver.isEmpty() && removed.isEmpty() && kept.isEmpty(); }
    };

    // Takes the first of the names stem + extension, stem + "_2" + extension, ... (up to
    // `numbers`) that no running program holds: a free one is made new, an unchanged one of a
    // killed run is taken over as it is. A file that no record speaks for (kept for its changes
    // by a run that ended) is passed over, unless it is empty. Then the other unchanged files of
    // killed runs go.
    // False, with why, when no name could be taken; the file is noted as made when it was.
    bool take(const QString &stem, const QString &extension, int numbers, Leftovers *found, QString *why);
    bool held() const { return lock_ >= 0; }
    const QString &path() const { return path_; }

    // The file's size and time now; empty when it is not there.
    QString stamp() const;
    // The file as this run last wrote or read it.
    const QString &recorded() const { return recorded_; }
    // Records the file as it is now, or as `stamp` says.
    void record();
    void record(const QString &stamp);

    // Lets the name go: the record goes, and the file too with removeFile.
    void release(bool removeFile);

private:
    int lock_ = -1;
    QString path_, lockPath_, recorded_;
};

// The record beside a hand-off file.
QString HandOffLockPath(const QString &handOff);

} // namespace tess
