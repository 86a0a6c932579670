#include "core/FileSetRecovery.h"

#include "core/FileSetRecord.h"
#include "core/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

namespace {

using namespace sets;

// Closes a record's descriptor on every way out.
struct Closer {
    int fd;
    ~Closer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

class Recovery {
public:
    explicit Recovery(const QString &folder) : folder_(folder) {}
    // One account a user whose sets were found here; this user's first.
    std::map<uid_t, CutShortFiles> told;

    void record(const QString &folder, const QString &token)
    {
        const QString path = PathIn(folder, RecordName(token));
        LeftRecord left;
        const Hold hold = HoldLeftRecord(path, left);
        if (hold == Hold::Unreadable)
            unaccounted(folder, token, path);
        if (hold != Hold::Taken && hold != Hold::Ended)
            return;
        const Closer closer{left.fd};
        const RecordText text = ParseRecord(ReadRecord(left.fd));
        if (text.home.isEmpty()) {
            set(path, left, token, hold == Hold::Taken ? QString() : lockRefused());
            return;
        }
        const QString home = text.home;
        LeftRecord homeLeft;
        const Hold homeHold = LeafOfPath(home) == RecordName(token) ? HoldLeftRecord(home, homeLeft) : Hold::Absent;
        const Closer homeCloser{homeLeft.fd};
        if (homeHold == Hold::Taken || homeHold == Hold::Ended) {
            set(home, homeLeft, token, homeHold == Hold::Taken && hold == Hold::Taken ? QString() : lockRefused());
        } else if (homeHold == Hold::Unreadable) {
            unaccounted(folder, token, home);
        } else if (homeHold == Hold::Absent && hold == Hold::Taken) {
            // The set's home is gone: its files here never went in place.
            owner_ = left.owner;
            Part part{folder, path, text};
            CutShortFiles &found = account(left.owner);
            undo(part, found);
            dropKept({part}, {});
            RemoveFile(path);
        }
    }

    // A hidden file whose record is gone (a power cut lost the record's name, or an earlier
    // version could not remove it): never put in place, and nobody's to keep. Removed where
    // this user may, whoever's it is.
    void stray(const QString &folder, const QString &name, const QString &token)
    {
        const QString staged = PathIn(folder, name);
        struct stat st {};
        if (PathTaken(PathIn(folder, RecordName(token))) || ::lstat(NativePath(staged).constData(), &st) != 0
            || !S_ISREG(st.st_mode))
            return;
        if (RemoveFile(staged))
            ++account(::geteuid()).strays;
    }

private:
    struct Part {
        QString folder;
        QString path;
        RecordText text;
    };

    QString folder_;
    // The user whose set is dealt with.
    uid_t owner_ = 0;

    CutShortFiles &account(uid_t owner)
    {
        auto [at, fresh] = told.try_emplace(owner);
        if (fresh) {
            at->second.folder = folder_;
            if (owner != ::geteuid())
                at->second.user = UserName(owner);
        }
        return at->second;
    }

    static QString lockRefused()
    {
        return QStringLiteral("its record cannot be locked by this user");
    }

    // A record this user may not read: said when it may read a file of the set, which it
    // therefore cannot account for.
    void unaccounted(const QString &folder, const QString &token, const QString &path)
    {
        struct stat st {};
        if (::lstat(NativePath(path).constData(), &st) != 0)
            return;
        for (const QString &name : HiddenSetFiles(folder))
            if (TokenOfStaged(name) == token
                && ::faccessat(AT_FDCWD, NativePath(PathIn(folder, name)).constData(), R_OK, AT_EACCESS) == 0) {
                account(st.st_uid).unreadable = true;
                return;
            }
    }

    static bool ofSet(const QString &staged, const QString &folder, const QString &token)
    {
        return TokenOfStaged(LeafOfPath(staged)) == token && FolderOfPath(staged) == folder;
    }

    bool setsFile(const QString &path, const QString &target) const { return PlainFileOfSet(path, owner_, target); }

    // A file of the folder looked at by its name, one elsewhere by its whole path.
    void note(QStringList &list, const QString &target) const
    {
        const QString name = FolderOfPath(target) == folder_ ? LeafOfPath(target) : target;
        if (!list.contains(name))
            list << name;
    }

    // What stands at target after the set let it be: `standing` (what stood there when the set
    // was completed, or stands now), against what stood there when the set first staged it.
    void noteAsFound(CutShortFiles &found, QStringList &asFound, const QString &target, const QByteArray &standing,
                     const QByteArray &began) const
    {
        if (standing == kAbsent && (began.isEmpty() || began == kAbsent))
            note(found.notMade, target);
        else if (began.isEmpty() || standing == began)
            note(asFound, target); // a record of an earlier version does not say: taken as found
        else
            note(found.changed, target);
    }

    static QHash<QString, QByteArray> foundAt(const std::vector<Part> &parts)
    {
        QHash<QString, QByteArray> out;
        for (const Part &p : parts)
            for (auto f = p.text.found.begin(); f != p.text.found.end(); ++f)
                if (!out.contains(f.key()))
                    out.insert(f.key(), f.value());
        return out;
    }

    void undo(const Part &p, CutShortFiles &found)
    {
        for (const auto &[staged, target] : p.text.files)
            if (ofSet(staged, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder && setsFile(staged, target)
                && RemoveFile(staged)) {
                found.removedNew = true;
                noteAsFound(found, found.undone, target, FileIdentity(target), p.text.found.value(target));
            }
    }

    static QString tokenOf(const Part &p) { return TokenOfRecord(LeafOfPath(p.path)); }

    static bool plainFile(const QString &path)
    {
        struct stat st {};
        return ::lstat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    }

    // The old files the set held: the set is done with, and they go, whoever's they are (a
    // second name of another user's file).
    static void dropKept(const std::vector<Part> &parts, const QSet<QString> &needed)
    {
        for (const Part &p : parts)
            for (const auto &[kept, target] : p.text.kept)
                if (!needed.contains(kept) && ofSet(kept, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder
                    && plainFile(kept))
                    RemoveFile(kept);
    }

    // The held old file of each target, of the set's own names in the target's folder: a copy
    // the set made, or a second name of the very file that stood there at the completion.
    QHash<QString, QString> keptOf(const std::vector<Part> &parts, const std::vector<RecordText::Put> &puts) const
    {
        QHash<QString, QByteArray> was;
        for (const RecordText::Put &put : puts)
            was.insert(put.target, put.was);
        const auto sameFile = [](const QByteArray &a, const QByteArray &b) {
            const QList<QByteArray> x = a.split(':'), y = b.split(':');
            return x.size() >= 2 && y.size() >= 2 && x[0] == y[0] && x[1] == y[1];
        };
        QHash<QString, QString> out;
        for (const Part &p : parts)
            for (const auto &[kept, target] : p.text.kept)
                if (ofSet(kept, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder
                    && (setsFile(kept, target) || (plainFile(kept) && sameFile(FileIdentity(kept), was.value(target)))))
                    out.insert(target, kept);
        return out;
    }

    // What stops a step: the name and why (the first step stopped); for another user's set,
    // whether it is that this user may not do what that user's program could.
    void stopped(CutShortFiles &found, QString &stop, const QString &target, int error) const
    {
        if (!stop.isEmpty())
            return;
        stop = LeafOfPath(target) + QStringLiteral(": ") + qt_error_string(error);
        found.stuckByRights = owner_ != ::geteuid() && (error == EPERM || error == EACCES);
    }

    // The rest of the renames. False at one refused: the set is to be put back, and stop says
    // what stopped it.
    bool finish(const std::vector<RecordText::Put> &puts, CutShortFiles &found, QString &stop)
    {
        for (const RecordText::Put &put : puts) {
            if (!setsFile(put.staged, put.target)) {
                // In place already, unless someone changed it since.
                note(put.is.isEmpty() || FileIdentity(put.target) == put.is ? found.finished : found.changed,
                     put.target);
                continue;
            }
            if (FileIdentity(put.target) != put.was) {
                // Changed since the set was completed: what stands there now stays.
                if (RemoveFile(put.staged))
                    note(found.changed, put.target);
                continue;
            }
            // Never what the set's own program could not do.
            bool moved = false;
            int error = EPERM;
            if (UserMayReplace(owner_, put.target)) {
                moved = put.was == kAbsent ? RenameNoReplace(put.staged, put.target) : RenameOnto(put.staged, put.target);
                error = errno;
            }
            if (!moved) {
                stopped(found, stop, put.target, error);
                found.refused << stop;
                return false;
            }
            note(found.finished, put.target);
        }
        return true;
    }

    // Every file of the set as it was: those in place get their held old files back, the made
    // ones go, the staged ones go. False: a file could not go back, and the records stay.
    bool putBackWhole(const std::vector<RecordText::Put> &puts, QHash<QString, QString> &kept,
                      const QHash<QString, QByteArray> &began, CutShortFiles &found, QString &stop)
    {
        bool whole = true;
        for (const RecordText::Put &put : puts) {
            const QString aside = kept.value(put.target);
            const QByteArray at = began.value(put.target);
            if (setsFile(put.staged, put.target)) {
                // Never in place.
                if (RemoveFile(put.staged)) {
                    found.wentBack = true;
                    noteAsFound(found, found.putBack, put.target, FileIdentity(put.target), at);
                } else {
                    stopped(found, stop, put.target, errno);
                    whole = false;
                }
                continue;
            }
            const QByteArray now = FileIdentity(put.target);
            const bool setsOwn = put.is.isEmpty() ? !aside.isEmpty() && now != put.was : now == put.is;
            if (!setsOwn) {
                // Back already, or changed since it went in place: what stands there stays.
                if (now == put.was || aside.isEmpty())
                    noteAsFound(found, found.putBack, put.target, put.was, at);
                else
                    note(found.changed, put.target);
                continue;
            }
            bool back = false;
            int error = EPERM;
            if (!aside.isEmpty() || put.was == kAbsent) {
                if (UserMayReplace(owner_, put.target)) {
                    back = !aside.isEmpty() ? RenameOnto(aside, put.target) : RemoveFile(put.target);
                    error = errno;
                }
            } else {
                note(found.lost, put.target);
                continue;
            }
            if (back) {
                kept.remove(put.target);
                found.wentBack = true;
                noteAsFound(found, found.putBack, put.target, put.was, at);
            } else {
                stopped(found, stop, put.target, error);
                note(found.stuck, put.target);
                whole = false;
            }
        }
        return whole;
    }

    // A set that can be neither finished nor put back now, told as it stands: the files that
    // hold its new bytes, those that do not, and what stops it; no reader reads one of them while
    // some are new and some are not. One with none in place yet is whole still, and is only told.
    void leftAsItStands(const std::vector<RecordText::Put> &puts, const QHash<QString, QString> &kept,
                        const QString &stop, bool byRights, bool afterPutBack, CutShortFiles &found) const
    {
        CutShortFiles now;
        now.folder = found.folder;
        now.user = found.user;
        now.stuckWhy = stop;
        now.stuckByRights = byRights;
        QStringList old, targets;
        for (const RecordText::Put &put : puts) {
            targets << put.target;
            const QByteArray at = FileIdentity(put.target);
            const bool placed = !setsFile(put.staged, put.target);
            const bool isNew = placed && (put.is.isEmpty() ? at != put.was && kept.contains(put.target) : at == put.is);
            // A file put back from a copy of its old bytes is another file than the old one.
            if (isNew)
                note(now.stuck, put.target);
            else if (at == put.was || (afterPutBack && placed && !kept.contains(put.target)))
                note(at == kAbsent ? now.notMade : old, put.target);
            else
                note(now.changed, put.target);
        }
        now.standing = targets;
        if (now.stuck.isEmpty()) {
            now.pending = old;
        } else {
            now.stuckOld = old;
            now.halfPlaced = targets;
        }
        found.add(now);
    }

    // Said in the record first, flushed, so that a kill from here on is put back too. A
    // record this user may not write is not put back: the set stays as it stands.
    static bool markBack(const QString &path, const LeftRecord &left)
    {
        if (!left.appendable)
            return false;
        const HeldRecord record{FolderOfPath(path), path, left.fd};
        QString ignored;
        return AppendToRecord(record, RecordLine("back", {}), &ignored) && FlushRecord(record, &ignored);
    }

    // The set whose home record is held by left: finished, put back or undone where `notTaken`
    // is empty (this program holds its lock), else only told as it stands.
    void set(const QString &homePath, const LeftRecord &left, const QString &token, QString notTaken)
    {
        owner_ = left.owner;
        const RecordText home = ParseRecord(ReadRecord(left.fd));
        const QString homeFolder = FolderOfPath(homePath);
        std::vector<Part> parts{{homeFolder, homePath, home}};
        for (const QString &folder : home.folders) {
            const QString path = PathIn(folder, RecordName(token));
            QFile f(path);
            if (folder == homeFolder)
                continue;
            if (f.open(QIODevice::ReadOnly))
                parts.push_back({folder, path, ParseRecord(f.readAll())});
            else if (PathTaken(path) && notTaken.isEmpty())
                // A part of the set this user may not read: the set is not this user's to move.
                notTaken = LeafOfPath(FolderOfPath(path)) + QStringLiteral(": ") + qt_error_string(EACCES);
        }
        // The puts of the set's own files, in the folders of its records.
        std::vector<RecordText::Put> puts;
        for (const RecordText::Put &put : home.puts) {
            const QString folder = FolderOfPath(put.staged);
            const bool known = std::any_of(parts.begin(), parts.end(), [&](const Part &p) { return p.folder == folder; });
            if (known && ofSet(put.staged, folder, token) && FolderOfPath(put.target) == folder)
                puts.push_back(put);
        }
        CutShortFiles &told = account(owner_);
        CutShortFiles found;
        found.folder = told.folder;
        found.user = told.user;
        const bool act = notTaken.isEmpty();
        bool keepRecords = !act;
        QHash<QString, QString> kept = keptOf(parts, puts);
        if (home.valid && home.complete) {
            bool back = home.back;
            QString stop = notTaken;
            if (!back && act && !finish(puts, found, stop)) {
                if (markBack(homePath, left))
                    back = true;
                else {
                    // Not to be put back: as far as it went in place, it stays, for a program that
                    // may finish it.
                    const bool byRights = found.stuckByRights;
                    found = CutShortFiles{};
                    found.folder = told.folder;
                    found.user = told.user;
                    leftAsItStands(puts, kept, stop, byRights, false, found);
                    keepRecords = true;
                }
            } else if (!act) {
                leftAsItStands(puts, kept, stop, false, false, found);
            }
            if (back && act) {
                const QStringList refused = found.refused;
                found = CutShortFiles{};
                found.folder = told.folder;
                found.user = told.user;
                found.refused = refused;
                stop.clear();
                if (!putBackWhole(puts, kept, foundAt(parts), found, stop)) {
                    const bool byRights = found.stuckByRights;
                    found = CutShortFiles{};
                    found.folder = told.folder;
                    found.user = told.user;
                    leftAsItStands(puts, kept, stop, byRights, true, found);
                    keepRecords = true;
                }
            }
            if (act) {
                for (const Part &p : parts)
                    SyncFolder(p.folder);
            }
            if (!keepRecords) {
                // Files staged and replaced again within the set.
                QSet<QString> putStaged;
                for (const RecordText::Put &put : puts)
                    putStaged << put.staged;
                for (const Part &p : parts)
                    for (const auto &[staged, target] : p.text.files)
                        if (!putStaged.contains(staged) && ofSet(staged, p.folder, token) && setsFile(staged, target))
                            RemoveFile(staged);
            }
        } else if (act) {
            for (const Part &p : parts)
                undo(p, found);
        }
        told.add(found);
        if (keepRecords)
            return;
        dropKept(parts, {});
        for (std::size_t i = 1; i < parts.size(); ++i)
            RemoveFile(parts[i].path);
        RemoveFile(homePath);
    }
};

// The names of whole paths, as the account of folder names its files.
QStringList namesIn(const QString &folder, const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths) {
        const QString name = FolderOfPath(path) == folder ? LeafOfPath(path) : path;
        if (!out.contains(name))
            out << name;
    }
    return out;
}

} // namespace

std::vector<CutShortFiles> RecoverCutShortCommands(const QString &folderGiven)
{
    const QString folder = WholeFolder(folderGiven);
    Recovery recovery(folder);
    const QStringList names = HiddenSetFiles(folder);
    for (const QString &name : names)
        if (const QString token = TokenOfRecord(name); !token.isEmpty())
            recovery.record(folder, token);
    for (const QString &name : names)
        if (const QString token = TokenOfStaged(name); !token.isEmpty())
            recovery.stray(folder, name, token);
    std::vector<CutShortFiles> out;
    // This user's account first.
    if (auto own = recovery.told.find(::geteuid()); own != recovery.told.end() && !own->second.empty())
        out.push_back(own->second);
    for (const auto &[owner, told] : recovery.told)
        if (owner != ::geteuid() && !told.empty())
            out.push_back(told);
    return out;
}

std::vector<CutShortFiles> RecoverBeforeReading(const QStringList &files)
{
    std::vector<CutShortFiles> out;
    for (const QString &folder : FoldersOfFiles(files))
        for (CutShortFiles &found : RecoverCutShortCommands(folder))
            out.push_back(std::move(found));
    return out;
}

QStringList FoldersOfFiles(const QStringList &files)
{
    QStringList out;
    auto look = [&](const QString &folder) {
        if (!folder.isEmpty() && !out.contains(folder))
            out << folder;
    };
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        // A set writes where a link leads: the folder of the link's file too.
        const QFileInfo info(file);
        look(WholeFolder(info.absolutePath()));
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            look(FolderOfPath(target));
    }
    return out;
}

bool CutShortFiles::empty() const
{
    return finished.isEmpty() && undone.isEmpty() && putBack.isEmpty() && changed.isEmpty() && stuck.isEmpty()
        && lost.isEmpty() && strays == 0 && notMade.isEmpty() && stuckOld.isEmpty() && pending.isEmpty()
        && !removedNew && !wentBack && halfPlaced.isEmpty() && standing.isEmpty() && !unreadable;
}

void CutShortFiles::add(const CutShortFiles &other)
{
    for (const auto &[into, from] :
         {std::pair{&finished, &other.finished}, {&undone, &other.undone}, {&putBack, &other.putBack},
          {&refused, &other.refused}, {&changed, &other.changed}, {&stuck, &other.stuck}, {&lost, &other.lost},
          {&notMade, &other.notMade}, {&stuckOld, &other.stuckOld}, {&pending, &other.pending},
          {&halfPlaced, &other.halfPlaced}, {&standing, &other.standing}})
        for (const QString &name : *from)
            if (!into->contains(name))
                *into << name;
    if (!other.stuckWhy.isEmpty()) {
        stuckWhy = other.stuckWhy;
        stuckByRights = other.stuckByRights;
    }
    strays += other.strays;
    removedNew = removedNew || other.removedNew;
    wentBack = wentBack || other.wentBack;
    unreadable = unreadable || other.unreadable;
    if (user.isEmpty())
        user = other.user;
}

QString CutShortMessage(const CutShortFiles &files)
{
    QStringList said;
    const QString command = files.user.isEmpty() ? QStringLiteral("A command")
                                                 : QStringLiteral("A command of user %1").arg(files.user);
    // A sentence for the files named: %1 the folder, %2 the files, %3 what else it says; %C the
    // command, whoever's it was.
    const auto say = [&](const QStringList &names, QString text, const QString &also = QString()) {
        if (names.isEmpty())
            return;
        text.replace(QLatin1String("%C"), command);
        const QString listed = names.join(QStringLiteral(", "));
        said << (also.isNull() ? text.arg(files.folder, listed) : text.arg(files.folder, listed, also));
    };
    // The same said of no file, where it did something all the same.
    const auto sayAlone = [&](bool done, QString text, const QString &also = QString()) {
        if (!done)
            return;
        text.replace(QLatin1String("%C"), command);
        said << (also.isNull() ? text.arg(files.folder) : text.arg(files.folder, also));
    };
    say(files.finished, QStringLiteral("%C that wrote several files in %1 was cut short; its new files are in place "
                                       "now: %2."));
    say(files.undone, QStringLiteral("%C that wrote several files in %1 was cut short before it put them in place; its "
                                     "new files were removed, and the files there are as it found them: %2."));
    sayAlone(files.undone.isEmpty() && files.removedNew,
             QStringLiteral("%C that wrote several files in %1 was cut short before it put them in place; its new "
                            "files were removed."));
    const bool putBackAlone = files.putBack.isEmpty() && files.wentBack;
    if (!files.refused.isEmpty()) {
        const QString refused = files.refused.join(QStringLiteral("; "));
        say(files.putBack,
            QStringLiteral("%C that wrote several files in %1 was cut short while it put them in place, and the rest "
                           "of them could not be put in place now (%3); the ones in place were put back, and the "
                           "files there are as it found them: %2."),
            refused);
        sayAlone(putBackAlone,
                 QStringLiteral("%C that wrote several files in %1 was cut short while it put them in place, and the "
                                "rest of them could not be put in place now (%2); the ones in place were put back."),
                 refused);
    } else {
        say(files.putBack, QStringLiteral("%C that wrote several files in %1 failed and did not finish putting them "
                                          "back; they are put back now, and the files there are as it found them: "
                                          "%2."));
        sayAlone(putBackAlone, QStringLiteral("%C that wrote several files in %1 failed and did not finish putting "
                                              "them back; they are put back now."));
    }
    // What it takes to go on from a set that stands still.
    const QString goOn = files.stuckByRights && !files.user.isEmpty()
        ? QStringLiteral("A program of user %1 that opens or writes a file there goes on with it.").arg(files.user)
        : QStringLiteral("Once that is mended, the next program that opens or writes a file there goes on with it.");
    if (!files.stuck.isEmpty()) {
        QString text = QStringLiteral("%C that wrote several files in %1 left them half in place, and they can be "
                                      "neither put in place nor put back now (%3): these hold its new bytes: %2");
        if (!files.stuckOld.isEmpty())
            text += QStringLiteral("; these hold what they held before it: ") + files.stuckOld.join(QStringLiteral(", "));
        say(files.stuck, text + QStringLiteral(". ") + goOn, files.stuckWhy);
    }
    say(files.pending,
        QStringLiteral("%C that wrote several files in %1 was cut short as it was to put them in place, and they "
                       "cannot be put in place now (%3); none of them is, and these hold what they held before it: "
                       "%2. ")
            + goOn,
        files.stuckWhy);
    if (files.unreadable)
        sayAlone(true,
                 QStringLiteral("%C left files in %1 under hidden names, and its account of them cannot be read by "
                                "this user (%2), so the files there may be half in place. ")
                     + (files.user.isEmpty()
                            ? QStringLiteral("A program that may read it and opens or writes a file there finishes "
                                             "or undoes that command.")
                            : QStringLiteral("A program of user %1 that opens or writes a file there finishes or "
                                             "undoes that command.")
                                  .arg(files.user)),
                 qt_error_string(EACCES));
    say(files.lost, QStringLiteral("These files in %1 hold the new bytes of a command that failed, as their old bytes "
                                   "were never kept: %2."));
    say(files.changed, QStringLiteral("Files changed since a command cut short in %1 wrote them stay as they are: %2."));
    say(files.notMade, QStringLiteral("A command cut short in %1 did not make these files: %2."));
    if (files.strays > 0)
        said << QStringLiteral("A command cut short in %1 left %2 file(s) under hidden names that it never put in "
                               "place; they were removed, and the files there stay as they are.")
                    .arg(files.folder, QString::number(files.strays));
    return said.join(QStringLiteral("\r\n"));
}

QStringList NotToBeRead(const CutShortFiles &files, const QSet<QString> &read)
{
    QStringList out;
    for (const QString &path : read)
        if ((files.unreadable && FolderOfPath(path) == files.folder) || files.halfPlaced.contains(path))
            out << path;
    out.sort();
    return out;
}

void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found)
{
    TellCutShort(prompter, found, {});
}

void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found, const QSet<QString> &read)
{
    // A set that stands still whole, untouched by the look and read by nobody's leave, is told
    // once a program: every later look finds it as it was.
    static std::mutex toldLock;
    static QSet<QString> toldStanding;
    for (const CutShortFiles &files : found) {
        const bool onlyStanding = !files.standing.isEmpty() && files.halfPlaced.isEmpty() && !files.unreadable
            && files.finished.isEmpty() && files.undone.isEmpty() && files.putBack.isEmpty() && files.refused.isEmpty()
            && files.lost.isEmpty() && files.strays == 0 && !files.removedNew && !files.wentBack;
        if (onlyStanding) {
            const std::lock_guard<std::mutex> lock(toldLock);
            const QString key = CutShortMessage(files);
            if (toldStanding.contains(key))
                continue;
            toldStanding << key;
        }
        QString text = CutShortMessage(files);
        if (const QStringList notRead = NotToBeRead(files, read); !notRead.isEmpty())
            text += QStringLiteral("\r\nThese files were not read: %1.")
                        .arg(namesIn(files.folder, notRead).join(QStringLiteral(", ")));
        const bool standsStill = !files.halfPlaced.isEmpty() || files.unreadable;
        prompter.message(text, kCutShortTitle, standsStill ? MsgIcon::Warning : MsgIcon::Information);
    }
}

} // namespace tess
