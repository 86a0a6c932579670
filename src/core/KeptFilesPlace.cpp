// The put-in-place of a set of files: the old files held, the completion of its record, the
// renames, and the end of a set that fails or cannot be put in place whole.
#include "core/KeptFiles.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"

#include <algorithm>
#include <cerrno>

namespace tess {

using namespace sets;

namespace {

// A file the set made takes no other file's place, whose name another program may have taken
// since outside the set's hold.
bool moveInPlace(const QString &staged, const QString &target, bool made)
{
    return made ? RenameNoReplace(staged, target) : RenameOnto(staged, target);
}

QString listed(const QStringList &files)
{
    return files.join(QStringLiteral(", "));
}

const QString kAccessTitle = QStringLiteral("File access error");

} // namespace

void KeptFiles::letGoRecords(bool remove)
{
    // The set is done with: the old files it held go before the records that name them.
    if (remove)
        for (const Entry &e : entries_)
            if (!e.aside.isEmpty())
                RemoveFile(e.aside);
    entries_.clear();
    // The home last: while it stands, the other records lead to it.
    for (auto r = records_.rbegin(); r != records_.rend(); ++r)
        LetGoRecord(*r, remove);
    records_.clear();
    token_.clear();
}

void KeptFiles::putBack()
{
    if (!open_ && !placed_)
        return;
    close();
    if (placed_) {
        // Put in place early: the old files go back, the ones the set made go.
        placed_ = false;
        const PutBackResult r = putBackFiles(entries_.size());
        for (const QString &target : r.stuck + r.lost)
            NoteUnwrittenFile(target);
        if (!r.stuck.isEmpty() || !r.lost.isEmpty()) {
            QStringList said{QStringLiteral("The files put in place for the command could not all be put back.")};
            said << whereNow(r);
            sv_.prompter.message(said.join(QStringLiteral("\r\n")), kAccessTitle, MsgIcon::Warning);
        }
        return;
    }
    for (const Entry &e : entries_)
        RemoveFile(e.staged);
    entries_.clear();
    if (!outer_)
        letGoRecords(true);
}

bool KeptFiles::commit()
{
    if (placed_) {
        placed_ = false;
        letGoRecords(true);
        return true;
    }
    if (!open_)
        return true;
    close();
    if (outer_) {
        for (Entry &e : entries_) {
            bool replaced = false;
            for (Entry &o : outer_->entries_)
                if (o.target == e.target) {
                    RemoveFile(o.staged);
                    o.staged = e.staged;
                    o.made = o.made || e.made;
                    replaced = true;
                }
            if (!replaced)
                outer_->entries_.push_back(e);
        }
        entries_.clear();
        return true;
    }
    return putInPlace();
}

void KeptFiles::dropUnplaced()
{
    for (const Entry &e : entries_) {
        RemoveFile(e.staged);
        NoteUnwrittenFile(e.target);
    }
    letGoRecords(true);
}

bool KeptFiles::cutShort(int step)
{
    if (step != cutShortAt_)
        return false;
    for (HeldRecord &r : records_)
        LetGoRecord(r, false);
    records_.clear();
    entries_.clear();
    return true;
}

bool KeptFiles::holdOldFiles(QString *why)
{
    for (Entry &e : entries_) {
        e.foundAtHold = FileIdentity(e.target) == e.found;
        e.old = !e.made && PathTaken(e.target);
        if (!e.old)
            continue;
        HeldRecord *record = recordFor(FolderOfPath(e.target), why);
        if (!record)
            return false;
        // Named in the record before it is made, so that nothing of the set is ever left unnamed.
        const QString aside = PathIn(record->folder, HeldOldName(token_, next_++));
        if (!AppendToRecord(*record, RecordLine("kept", {aside, e.target}), why))
            return false;
        QString notHeld;
        if (HoldOldFile(e.target, aside, &notHeld)) {
            e.aside = aside;
            ReachSetMoment(SetMoment::OldHeld, aside);
        }
    }
    // A file whose old bytes could not be held (another user's that this one may not read) goes
    // in place last: a refusal before it leaves nothing that cannot be put back.
    std::stable_partition(entries_.begin(), entries_.end(),
                          [](const Entry &e) { return !e.old || !e.aside.isEmpty(); });
    return true;
}

bool KeptFiles::complete(QString *why)
{
    // Each staged file, and its target as it stands now, so that a later finish never takes
    // the place of a file changed since, nor a put-back that of a file changed after the set.
    QByteArray done;
    for (const Entry &e : entries_)
        done += RecordLine("put", {e.staged, e.target},
                           (e.made ? kAbsent : FileIdentity(e.target)) + ' ' + FileIdentity(e.staged));
    done += RecordLine("end", {}, QByteArray::number(qlonglong(entries_.size())));
    const HeldRecord &home = records_.front();
    if (!AppendToRecord(home, done, why) || !FlushRecord(home, why))
        return false;
    SyncFolder(home.folder);
    return true;
}

bool KeptFiles::putInPlace(bool letGo)
{
    if (entries_.empty()) {
        if (letGo)
            letGoRecords(true);
        return true;
    }
    if (cutShort(0))
        return true;
    // One file goes in place by its rename alone: a kill before it leaves the old file, after it
    // the new one, and the record only names what to remove.
    if (entries_.size() == 1 && letGo) {
        const Entry &e = entries_.front();
        if (moveInPlace(e.staged, e.target, e.made)) {
            letGoRecords(true);
            return true;
        }
        const int error = errno;
        sv_.prompter.message(QStringLiteral("The file %1 could not be put in place: %2\r\nThe file on disk is "
                                            "unchanged.")
                                 .arg(e.target, qt_error_string(error)),
                             kAccessTitle, MsgIcon::Warning);
        dropUnplaced();
        return false;
    }
    QString why;
    if (!holdOldFiles(&why) || !complete(&why)) {
        QStringList names;
        for (const Entry &e : entries_)
            names << e.target;
        sv_.prompter.message(QStringLiteral("The files %1 could not be put in place: %2\r\nThe files on disk are "
                                            "unchanged.")
                                 .arg(listed(names), why),
                             kAccessTitle, MsgIcon::Warning);
        dropUnplaced();
        return false;
    }
    ReachSetMoment(SetMoment::Completed, records_.front().path);
    std::size_t placed = 0;
    int error = 0;
    for (; placed < entries_.size(); ++placed) {
        if (cutShort(int(placed) + 1))
            return true;
        const Entry &e = entries_[placed];
        if (!moveInPlace(e.staged, e.target, e.made)) {
            error = errno;
            break;
        }
        ReachSetMoment(SetMoment::Placed, e.target);
    }
    for (const HeldRecord &r : records_)
        SyncFolder(r.folder);
    if (placed < entries_.size()) {
        refused(placed, entries_[placed].target, error);
        return false;
    }
    if (letGo)
        letGoRecords(true);
    return true;
}

void KeptFiles::refused(std::size_t placed, const QString &target, int error)
{
    for (const Entry &e : entries_)
        NoteUnwrittenFile(e.target);
    const PutBackResult r = putBackFiles(placed);
    QStringList said{QStringLiteral("The file %1 could not be put in place: %2").arg(target, qt_error_string(error))};
    said << whereNow(r);
    sv_.prompter.message(said.join(QStringLiteral("\r\n")), kAccessTitle, MsgIcon::Warning);
}

QStringList KeptFiles::whereNow(const PutBackResult &r)
{
    QStringList said;
    // A sentence for the files named: %1 the files, %2 what else it says.
    const auto say = [&](const QStringList &names, const QString &text, const QString &also = QString()) {
        if (!names.isEmpty())
            said << (also.isNull() ? text.arg(listed(names)) : text.arg(listed(names), also));
    };
    if (r.stuck.isEmpty() && r.lost.isEmpty() && r.asWere.isEmpty())
        said << (r.wentBack ? QStringLiteral("The files written with it that had gone in place were put back.")
                            : QStringLiteral("None of the files written with it went in place."));
    else if (r.stuck.isEmpty() && r.lost.isEmpty())
        say(r.asWere, r.wentBack ? QStringLiteral("The files written with it that had gone in place were put back; "
                                                  "the files on disk are as they were: %1.")
                                 : QStringLiteral("None of the files written with it went in place; the files on "
                                                  "disk are as they were: %1."));
    else {
        say(r.stuck,
            QStringLiteral("These hold the new files, as they could not be put back (%2); once that is mended, the "
                           "next program that opens or writes a file in their folder puts them back: %1."),
            r.stuckWhy);
        say(r.lost, QStringLiteral("These hold the new files, as their old ones could not be kept: %1."));
        say(r.asWere, QStringLiteral("These are as they were: %1."));
    }
    say(r.changed, QStringLiteral("Written by another program since the command began, these are as it left them: "
                                  "%1."));
    say(r.notMade, QStringLiteral("Not made: %1."));
    return said;
}

KeptFiles::PutBackResult KeptFiles::putBackFiles(std::size_t placed)
{
    PutBackResult out;
    // Said in the record first: a kill from here on is put back by the next look at the folder.
    if (!records_.empty()) {
        const HeldRecord &home = records_.front();
        QString ignored;
        if (AppendToRecord(home, RecordLine("back", {}), &ignored))
            FlushRecord(home, &ignored);
        ReachSetMoment(SetMoment::PuttingBack, home.path);
    }
    bool keepRecords = false;
    // What stands at each target once it is back: what stood there when its old file was held
    // (1), what stands there now (2), or still the set's (0).
    std::vector<char> asWere(entries_.size(), 2);
    for (std::size_t i = placed; i-- > 0;) {
        Entry &e = entries_[i];
        asWere[i] = 0;
        bool back = false;
        if (!e.aside.isEmpty())
            back = RenameOnto(e.aside, e.target);
        else if (!e.old)
            back = RemoveFile(e.target);
        else {
            out.lost << e.target;
            continue;
        }
        if (!back) {
            out.stuckWhy = qt_error_string(errno);
            out.stuck.prepend(e.target);
            keepRecords = true;
            continue;
        }
        asWere[i] = 1;
        e.aside.clear();
        out.wentBack = true;
        ReachSetMoment(SetMoment::PutBack, e.target);
    }
    for (std::size_t i = placed; i < entries_.size(); ++i)
        if (!RemoveFile(entries_[i].staged) && PathTaken(entries_[i].staged))
            keepRecords = true;
    // Only what stood there when the command began is as it found it: a file made meanwhile by
    // another program, or written by one, is as that program left it.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (!asWere[i])
            continue;
        const bool asFound = asWere[i] == 1 ? e.foundAtHold : FileIdentity(e.target) == e.found;
        const bool absent = asWere[i] == 1 ? !e.old : !PathTaken(e.target);
        if (asFound)
            (absent ? out.notMade : out.asWere) << e.target;
        else
            out.changed << e.target;
    }
    for (const HeldRecord &r : records_)
        SyncFolder(r.folder);
    // A file that could not go back, or a staged file that could not go: the records stay,
    // and the next look at the folder finishes the put-back.
    if (keepRecords) {
        for (std::size_t i = placed; i < entries_.size(); ++i)
            if (!entries_[i].aside.isEmpty())
                RemoveFile(entries_[i].aside);
        entries_.clear();
        letGoRecords(false);
    } else {
        letGoRecords(true);
    }
    return out;
}

} // namespace tess
