#pragma once

// What a command that wrote several files (core/KeptFiles.h) left when it was cut short (killed,
// a crash, a power cut): its set is finished (a completed record: the rest of the renames, but
// never over a file changed since), put back whole (a rename refused now, or a set its command
// was putting back: the files that went in place get their old ones back) or undone (the staged
// files go, the old files stay). Never left mixed. Qt Core alone, so that every program that
// reads files a set covers can do it before it reads.

#include <QString>
#include <QStringList>

#include <vector>

namespace tess {

class Prompter;

// What a command cut short left in a folder and what became of it.
// The files are named as the person knows them (by name in the folder, by whole path
// elsewhere), never by the hidden names of a set.
struct CutShortFiles {
    QString folder;
    QStringList finished; // the set's new files, in place now
    QStringList undone;   // new files never put in place, removed: the files are as they were
    QStringList putBack;  // the set put back whole: the files are as they were
    QStringList refused;  // "name: why" of a rename refused now, for which the set was put back
    QStringList changed;  // changed since by someone else: they stay as they are
    QStringList stuck;    // still new: going back was refused, the next look retries
    QString stuckWhy;
    QStringList lost;     // still new: their old bytes were never held
    int strays = 0;       // hidden files of a set whose record is gone, removed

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
// Tells the person of each, one information message a folder.
void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found);

} // namespace tess
