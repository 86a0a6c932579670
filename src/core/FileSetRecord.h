#pragma once

// The record of a set of files (core/KeptFiles.h) and its lock: what a command that writes
// several files leaves beside them, so that a kill at any moment can be finished or undone, and
// the hidden names it gives them. Qt Core alone: every program that reads files a set covers
// can finish or undo a set cut short (core/FileSetRecovery.h), whoever's set it is: a record
// may be read by whoever may read the files it names.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <initializer_list>
#include <vector>

#include <sys/types.h>

namespace tess::sets {

// A record: its first line, then one line a step. "folder F": the set has a record in F too
// (the home's lines); "home H": the set's home record (the other records' lines); "file S T I":
// S is staged for T, which was I when the set first staged it (written before S is made; a
// record of an earlier version leaves I out); "made T": T is held for a file the set makes;
// "kept K T": K holds the old T under a second name (made after the line) until the set is
// done with, so that a set that cannot be put in place whole can be put back; "put S T I N": at
// completion, S goes onto T, which was I then, and is N itself; "end N": the completion of N
// puts, flushed to disk before the first rename; "back": the set is being put back (a rename
// was refused, or its command failed after it was put in place early), flushed before the
// first file goes back. Paths are whole and percent-encoded.
extern const QByteArray kRecordHead;
// What a "put" line says of a target that was not there.
extern const QByteArray kAbsent;

// One line of a record: the key, the paths, and a last word when there is one.
QByteArray RecordLine(const char *key, std::initializer_list<QString> paths, const QByteArray &last = {});

struct RecordText {
    bool valid = false;
    QString home;
    QStringList folders;
    std::vector<std::pair<QString, QString>> files; // staged, target
    // What stood at each target when the set first staged it (kAbsent: nothing); a target
    // without one was named by an earlier version, which did not say.
    QHash<QString, QByteArray> found;
    std::vector<std::pair<QString, QString>> kept;  // the old file's second name, target
    QStringList made;
    struct Put {
        QString staged;
        QString target;
        QByteArray was;
        QByteArray is; // the staged file's identity; empty in a record that does not say it
    };
    std::vector<Put> puts;
    bool complete = false;
    bool back = false;
};
// Only whole lines count: a line cut short by a kill is no line.
RecordText ParseRecord(const QByteArray &bytes);

// The hidden names of the set with token T in a folder: its record ".tessaline-T.set", each
// file it stages ".tessaline-T-n.new" and each old file it holds ".tessaline-T-n.old".
QString RecordName(const QString &token);
QString StagedName(const QString &token, int number);
QString HeldOldName(const QString &token, int number);
// The token a record's name carries, or a staged or held file's name; empty for another name.
QString TokenOfRecord(const QString &name);
QString TokenOfStaged(const QString &name);
// The hidden files of sets in folder, by name.
QStringList HiddenSetFiles(const QString &folder);
// A token for a new set: eight hexadecimal digits, at random.
QString NewSetToken();

// Paths as a record names them.
QByteArray NativePath(const QString &path);
QString PathIn(const QString &folder, const QString &name);
QString FolderOfPath(const QString &path);
QString LeafOfPath(const QString &path);
// The folder as every name of it reaches it, so that two ways to one file meet.
QString WholeFolder(const QString &folder);

// What stands at path now (kAbsent: nothing), to tell later whether anything changed it.
QByteArray FileIdentity(const QString &path);
// Anything at path, a link too.
bool PathTaken(const QString &path);
// A plain file of this user's.
bool OwnPlainFile(const QString &path);
// A plain file that a set of user `owner` may have left: that user's, this user's, or (a file
// given the owner of the file it stands for, as a privileged save gives it) the owner's of
// `target`. Only such a file is renamed or removed for a set found on disk.
bool PlainFileOfSet(const QString &path, uid_t owner, const QString &target = {});
// Whether user `owner` may remove or replace what stands at path: a folder with the sticky
// bit lets only the file's owner, the folder's and the administrator do it. A set of another
// user is finished or put back only as far as its own program could.
bool UserMayReplace(uid_t owner, const QString &path);
// A user's name, or the number when it has none.
QString UserName(uid_t uid);
void SyncFolder(const QString &folder);
bool RenameOnto(const QString &from, const QString &to);
// A rename that never takes the place of a file: for a file the set made, whose name another
// program may have taken since outside the set's hold.
bool RenameNoReplace(const QString &from, const QString &to);
bool RemoveFile(const QString &path);
// Keeps the old file at target under the second name aside, in a form this program can remove
// again: a hard link, else (a file system without them, a file another user owns, a link this
// user could not remove from a folder with the sticky bit) a copy written whole and flushed.
// False with why when neither can be made; nothing is left at aside then.
bool HoldOldFile(const QString &target, const QString &aside, QString *why);

// A record the program whose set it is holds locked while it lives: the lock tells every other
// program that the set is not theirs to finish or undo.
struct HeldRecord {
    QString folder;
    QString path;
    int fd = -1;
    // Its mode and group, and those a new file of this program gets in the folder.
    mode_t mode = 0600;
    gid_t group = gid_t(-1);
    mode_t newFiles = 0600;
    gid_t newGroup = gid_t(-1);
};
// Makes the record `name` in folder with its first lines `head`, held. A record is made and
// locked in two steps; until it is held, another program's recovery may take the empty file for
// one a killed program left and remove it. So a record is the program's only once it holds it
// and its name still leads to it: one removed meanwhile is made again, and nothing is written
// into it before. False with why when it cannot be made; nameTaken then says the name was there.
bool MakeHeldRecord(HeldRecord &record, const QString &folder, const QString &name, const QByteArray &head,
                    QString *why, bool *nameTaken = nullptr);
// The record may be read by whoever may read the file at target, or the new file the set makes
// there: called before the set names a file, so that no file of the set is readable by anyone
// who may not read its record. Never writable by others.
void ShareRecordWith(HeldRecord &record, const QString &target);
// Appends whole lines or none: what a disk took of a write that stopped short is cut off again.
bool AppendToRecord(const HeldRecord &record, const QByteArray &lines, QString *why);
// Flushes the record to disk (a file system that keeps nothing to flush is no failure).
bool FlushRecord(const HeldRecord &record, QString *why);
// Lets the record go, removed first with `remove`.
void LetGoRecord(HeldRecord &record, bool remove);

// A record found on disk. Taken: its lock is now this program's, its program is gone, and fd is
// open for reading and, where the file lets it (its own user's), appending. Busy: its program
// lives, another program is finishing it, or it is no plain file. Unreadable: this user may not
// read it. Ended: its program is gone, but this user may not take its lock (a file system that
// locks files open for writing only): fd is open to read it.
enum class Hold { Taken, Busy, Absent, Unreadable, Ended };
struct LeftRecord {
    int fd = -1;
    bool appendable = false;
    uid_t owner = 0;
};
Hold HoldLeftRecord(const QString &path, LeftRecord &left);
QByteArray ReadRecord(int fd);
// Whether the record's program holds it still (or another program finishing it does): the lock
// says it, whoever's the record is. A record that cannot be looked at is taken as held.
bool RecordHeld(const QString &path);

// For tests: the moments of a set at which another program may look at its folder. A watcher
// set here is called at each, in the program whose set it is, with the file concerned.
enum class SetMoment {
    RecordMade,  // a record made, not yet held
    StagedNamed, // a staged file named in the record, not yet made
    StagedMade,  // a staged file written whole
    NameHeld,    // a fresh name held in the record, its file not yet staged
    OldHeld,     // an old file held under its second name
    Completed,   // the record completed, before the first rename
    Placed,      // a staged file renamed onto its target (the target)
    PuttingBack, // "back" written into the record, before the first file goes back
    PutBack,     // a file of the set put back (its target)
};
using SetMomentWatcher = std::function<void(SetMoment, const QString &)>;
void WatchSetMoments(SetMomentWatcher watcher);
void ReachSetMoment(SetMoment moment, const QString &path);

class ScopedSetMoments {
public:
    explicit ScopedSetMoments(SetMomentWatcher watcher) { WatchSetMoments(std::move(watcher)); }
    ~ScopedSetMoments() { WatchSetMoments({}); }
    ScopedSetMoments(const ScopedSetMoments &) = delete;
    ScopedSetMoments &operator=(const ScopedSetMoments &) = delete;
};

} // namespace tess::sets
