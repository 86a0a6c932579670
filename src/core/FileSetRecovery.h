#pragma once

// What a command that wrote several files (core/KeptFiles.h) left when it was cut short (killed,
// a crash, a power cut): its set is finished (a completed record: the rest of the renames, but
// never over a file changed since), put back whole (a rename refused now, or a set its command
// was putting back: the files that went in place get their old ones back) or undone (the staged
// files go, the old files stay). Never left mixed by it. Another user's set is dealt with as its
// own program would, as far as this user may; what neither may be finished nor put back is told
// as it stands, and read by no reader. Qt Core alone, so that every program that reads files a
// set covers can do it before it reads.

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tess {

class Prompter;

// What commands cut short left in a folder and what became of it, the commands of one user.
// The files are named as the person knows them (by name in the folder, by whole path
// elsewhere), never by the hidden names of a set. A file is named as being as the command
// found it only when it is what stood there when the command began.
struct CutShortFiles {
    QString folder;
    QStringList finished; // the set's new files, in place now
    QStringList undone;   // new files never put in place, removed: the files are as it found them
    QStringList putBack;  // the set put back whole: the files are as it found them
    QStringList refused;  // "name: why" of a rename refused now, for which the set was put back
    QStringList changed;  // changed since by someone else: they stay as they are
    QStringList stuck;    // still new: the set can be neither finished nor put back now
    QString stuckWhy;     // "name: why" of what stops it
    QStringList lost;     // still new: their old bytes were never held
    int strays = 0;       // hidden files of a set whose record is gone, removed
    QString user;         // whose commands they were, when another user's
    QStringList notMade;  // files the set was to make, or that were not there when it began, not there now
    QStringList stuckOld; // of a set that can be neither finished nor put back, the files not new
    QStringList pending;  // of a completed set that cannot be put in place now, none in place yet
    bool stuckByRights = false; // what stops it is that this user may not change that user's files
    bool removedNew = false;    // an undo removed new files
    bool wentBack = false;      // a put-back put files back or removed staged ones
    // Whole paths of the files of a set left half in place: no reader reads them.
    QStringList halfPlaced;
    // Whole paths of the files of every set that can be neither finished nor put back now, half
    // in place or none in place yet: a reader does not wait for them.
    QStringList standing;
    // A record of that user's here this user may not read, while it may read a file of its set:
    // no reader reads a file of the folder.
    bool unreadable = false;

    bool empty() const;
    // Takes in what another look at the same folder found.
    void add(const CutShortFiles &other);
};

// Finishes or undoes every set of files whose program is gone, found in folder (a set with
// files in other folders too is finished or undone there as well). The set of a program that
// still runs is left alone. Empty when nothing was found.
std::vector<CutShortFiles> RecoverCutShortCommands(const QString &folder);

// Before files are read: every set cut short that may have written one of them is finished or
// undone, so that the reader never sees one file of a set new and another old. A set has a
// record in each folder it writes in, so the folder of each file is looked at once.
std::vector<CutShortFiles> RecoverBeforeReading(const QStringList &files);
// The folders a reader of files looks at: the folder of each file and the folder its link
// leads to, each once.
QStringList FoldersOfFiles(const QStringList &files);

// The message that tells the person, naming the folder and the files.
QString CutShortMessage(const CutShortFiles &files);
inline const QString kCutShortTitle = QStringLiteral("Files of a Command Cut Short");
// Tells the person of each, one message a folder (and user): information, or a warning where
// files are left half in place or cannot be accounted for.
void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found);
// Of the files a reader reads (whole paths, a link's target too), those it may not read after
// what was found: the files of a set left half in place, and every file of a folder holding a
// set it cannot read.
QStringList NotToBeRead(const CutShortFiles &files, const QSet<QString> &read);
// Tells each as TellCutShort does, naming in the message of its folder the files a reader does
// not read for it.
void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found, const QSet<QString> &read);

} // namespace tess
