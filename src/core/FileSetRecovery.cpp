#include "core/FileSetRecovery.h"

#include "core/FileSetRecord.h"
#include "core/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace tess {

namespace {

using namespace sets;

class Recovery {
public:
    explicit Recovery(const QString &folder) { told.folder = folder; }
    CutShortFiles told;

    void record(const QString &folder, const QString &token)
    {
        const QString path = PathIn(folder, RecordName(token));
        int fd = -1;
        if (HoldLeftRecord(path, fd) != Hold::Taken)
            return;
        const RecordText text = ParseRecord(ReadRecord(fd));
        if (!text.home.isEmpty()) {
            const QString home = text.home;
            int homeFd = -1;
            const Hold hold = LeafOfPath(home) == RecordName(token) ? HoldLeftRecord(home, homeFd) : Hold::Absent;
            if (hold == Hold::Taken) {
                set(home, homeFd, token);
                ::close(homeFd);
            } else if (hold == Hold::Absent) {
                // The set's home is gone: its files here never went in place.
                Part part{folder, path, text};
                undo(part, told.undone);
                dropKept({part}, {});
                RemoveFile(path);
            }
        } else {
            set(path, fd, token);
        }
        ::close(fd);
    }

    // A hidden file whose record is gone (a power cut lost the record's name): never put in place.
    void stray(const QString &folder, const QString &name, const QString &token)
    {
        const QString staged = PathIn(folder, name);
        if (PathTaken(PathIn(folder, RecordName(token))) || !OwnPlainFile(staged))
            return;
        if (RemoveFile(staged))
            ++told.strays;
    }

private:
    struct Part {
        QString folder;
        QString path;
        RecordText text;
    };

    static bool ofSet(const QString &staged, const QString &folder, const QString &token)
    {
        return TokenOfStaged(LeafOfPath(staged)) == token && FolderOfPath(staged) == folder;
    }

    // A file of the folder looked at by its name, one elsewhere by its whole path.
    void note(QStringList &list, const QString &target)
    {
        const QString name = FolderOfPath(target) == told.folder ? LeafOfPath(target) : target;
        if (!list.contains(name))
            list << name;
    }

    void undo(const Part &p, QStringList &undone)
    {
        for (const auto &[staged, target] : p.text.files)
            if (ofSet(staged, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder && OwnPlainFile(staged)
                && RemoveFile(staged))
                note(undone, target);
    }

    static QString tokenOf(const Part &p) { return TokenOfRecord(LeafOfPath(p.path)); }

    // The old files the set held: the set is done with, and they go (but those a put-back
    // still needs).
    void dropKept(const std::vector<Part> &parts, const QSet<QString> &needed)
    {
        for (const Part &p : parts)
            for (const auto &[kept, target] : p.text.kept)
                if (!needed.contains(kept) && ofSet(kept, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder
                    && OwnPlainFile(kept))
                    RemoveFile(kept);
    }

    // The held old file of each target, of the set's own names in the target's folder.
    static QHash<QString, QString> keptOf(const std::vector<Part> &parts)
    {
        QHash<QString, QString> out;
        for (const Part &p : parts)
            for (const auto &[kept, target] : p.text.kept)
                if (ofSet(kept, p.folder, tokenOf(p)) && FolderOfPath(target) == p.folder && OwnPlainFile(kept))
                    out.insert(target, kept);
        return out;
    }

    // The rest of the renames. False at one refused: the set is to be put back.
    bool finish(const std::vector<RecordText::Put> &puts, CutShortFiles &found)
    {
        for (const RecordText::Put &put : puts) {
            if (!OwnPlainFile(put.staged)) {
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
            const bool moved = put.was == kAbsent ? RenameNoReplace(put.staged, put.target)
                                                  : RenameOnto(put.staged, put.target);
            if (!moved) {
                found.refused << LeafOfPath(put.target) + QStringLiteral(": ") + qt_error_string(errno);
                return false;
            }
            note(found.finished, put.target);
        }
        return true;
    }

    // Every file of the set as it was: those in place get their held old files back, the made
    // ones go, the staged ones go. False: a file could not go back, and the records stay.
    bool putBackWhole(const std::vector<RecordText::Put> &puts, QHash<QString, QString> &kept, CutShortFiles &found)
    {
        bool whole = true;
        for (const RecordText::Put &put : puts) {
            const QString aside = kept.value(put.target);
            if (OwnPlainFile(put.staged)) {
                // Never in place.
                if (RemoveFile(put.staged))
                    note(found.putBack, put.target);
                else
                    whole = false;
                continue;
            }
            const QByteArray now = FileIdentity(put.target);
            const bool setsOwn = put.is.isEmpty() ? !aside.isEmpty() && now != put.was : now == put.is;
            if (!setsOwn) {
                // Back already, or changed since it went in place: what stands there stays.
                note(now == put.was || aside.isEmpty() ? found.putBack : found.changed, put.target);
                continue;
            }
            bool back = false;
            if (!aside.isEmpty())
                back = RenameOnto(aside, put.target);
            else if (put.was == kAbsent)
                back = RemoveFile(put.target);
            else {
                note(found.lost, put.target);
                continue;
            }
            if (back) {
                kept.remove(put.target);
                note(found.putBack, put.target);
            } else {
                found.stuckWhy = qt_error_string(errno);
                note(found.stuck, put.target);
                whole = false;
            }
        }
        return whole;
    }

    void set(const QString &homePath, int homeFd, const QString &token)
    {
        const RecordText home = ParseRecord(ReadRecord(homeFd));
        const QString homeFolder = FolderOfPath(homePath);
        std::vector<Part> parts{{homeFolder, homePath, home}};
        for (const QString &folder : home.folders) {
            const QString path = PathIn(folder, RecordName(token));
            QFile f(path);
            if (folder != homeFolder && f.open(QIODevice::ReadOnly))
                parts.push_back({folder, path, ParseRecord(f.readAll())});
        }
        // The puts of the set's own files, in the folders of its records.
        std::vector<RecordText::Put> puts;
        for (const RecordText::Put &put : home.puts) {
            const QString folder = FolderOfPath(put.staged);
            const bool known = std::any_of(parts.begin(), parts.end(), [&](const Part &p) { return p.folder == folder; });
            if (known && ofSet(put.staged, folder, token) && FolderOfPath(put.target) == folder)
                puts.push_back(put);
        }
        CutShortFiles found;
        found.folder = told.folder;
        bool keepRecords = false;
        QHash<QString, QString> kept = keptOf(parts);
        if (home.valid && home.complete) {
            bool back = home.back;
            if (!back && !finish(puts, found)) {
                // Said in the record first, so that a kill from here on is put back too.
                const HeldRecord record{homeFolder, homePath, homeFd};
                QString ignored;
                if (AppendToRecord(record, RecordLine("back", {}), &ignored))
                    FlushRecord(record, &ignored);
                back = true;
            }
            if (back) {
                const QStringList refused = found.refused;
                found = CutShortFiles{};
                found.refused = refused;
                keepRecords = !putBackWhole(puts, kept, found);
            }
            for (const Part &p : parts)
                SyncFolder(p.folder);
            // Files staged and replaced again within the set.
            QSet<QString> putStaged;
            for (const RecordText::Put &put : puts)
                putStaged << put.staged;
            for (const Part &p : parts)
                for (const auto &[staged, target] : p.text.files)
                    if (!putStaged.contains(staged) && ofSet(staged, p.folder, token) && OwnPlainFile(staged))
                        RemoveFile(staged);
        } else {
            for (const Part &p : parts)
                undo(p, found.undone);
        }
        // The held old files a put-back still needs stay with the records.
        QSet<QString> needed;
        if (keepRecords)
            for (const QString &stuck : std::as_const(kept))
                needed << stuck;
        dropKept(parts, needed);
        told.add(found);
        if (keepRecords)
            return;
        for (std::size_t i = 1; i < parts.size(); ++i)
            RemoveFile(parts[i].path);
        RemoveFile(homePath);
    }

};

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
    if (!recovery.told.empty())
        out.push_back(recovery.told);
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
        && lost.isEmpty() && strays == 0;
}

void CutShortFiles::add(const CutShortFiles &other)
{
    for (const auto &[into, from] : {std::pair{&finished, &other.finished}, {&undone, &other.undone},
                                     {&putBack, &other.putBack}, {&refused, &other.refused},
                                     {&changed, &other.changed}, {&stuck, &other.stuck}, {&lost, &other.lost}})
        for (const QString &name : *from)
            if (!into->contains(name))
                *into << name;
    if (!other.stuckWhy.isEmpty())
        stuckWhy = other.stuckWhy;
    strays += other.strays;
}

QString CutShortMessage(const CutShortFiles &files)
{
    QStringList said;
    // A sentence for the files named: %1 the folder, %2 the files, %3 what else it says.
    const auto say = [&](const QStringList &names, const QString &text, const QString &also = QString()) {
        if (names.isEmpty())
            return;
        const QString listed = names.join(QStringLiteral(", "));
        said << (also.isNull() ? text.arg(files.folder, listed) : text.arg(files.folder, listed, also));
    };
    say(files.finished, QStringLiteral("A command that wrote several files in %1 was cut short; its new files are in "
                                       "place now: %2."));
    say(files.undone, QStringLiteral("A command that wrote several files in %1 was cut short before it put them in "
                                     "place; its new files were removed, and the files there are as it found them: "
                                     "%2."));
    if (!files.refused.isEmpty())
        say(files.putBack,
            QStringLiteral("A command that wrote several files in %1 was cut short while it put them in place, and the "
                           "rest of them could not be put in place now (%3); the ones in place were put back, and "
                           "the files there are as it found them: %2."),
            files.refused.join(QStringLiteral("; ")));
    else
        say(files.putBack, QStringLiteral("A command that wrote several files in %1 failed and did not finish putting "
                                          "them back; they are put back now, and the files there are as it found "
                                          "them: %2."));
    say(files.stuck,
        QStringLiteral("These files in %1 still hold the new bytes of a command that failed, as they could not be put "
                       "back (%3); the next command that writes in the folder puts them back: %2."),
        files.stuckWhy);
    say(files.lost, QStringLiteral("These files in %1 hold the new bytes of a command that failed, as their old bytes "
                                   "were never kept: %2."));
    say(files.changed, QStringLiteral("Files changed since a command cut short in %1 wrote them stay as they are: %2."));
    if (files.strays > 0)
        said << QStringLiteral("A command cut short in %1 left %2 file(s) under hidden names that it never put in "
                               "place; they were removed, and the files there stay as they are.")
                    .arg(files.folder, QString::number(files.strays));
    return said.join(QStringLiteral("\r\n"));
}

void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found)
{
    for (const CutShortFiles &files : found)
        prompter.message(CutShortMessage(files), kCutShortTitle, MsgIcon::Information);
}

} // namespace tess
