// The put-in-place of a set of files: the completion of its record, the renames, and the end of
// a set that fails or cannot be put in place.
#include "core/KeptFiles.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"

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

} // namespace

void KeptFiles::letGoRecords(bool remove)
{
    // The set is done with: the old files it held go before the records that name them.
    if (remove)
        for (const Kept &k : kept_)
            if (!k.aside.isEmpty())
                RemoveFile(k.aside);
    kept_.clear();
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
    for (const Entry &e : entries_)
        RemoveFile(e.staged);
    entries_.clear();
    close();
    if (placed_)
        putBackPlaced();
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
    if (putInPlace())
        return true;
    dropUnplaced();
    return false;
}

void KeptFiles::dropUnplaced()
{
    for (const Entry &e : entries_) {
        RemoveFile(e.staged);
        NoteUnwrittenFile(e.target);
    }
    entries_.clear();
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
    if (entries_.size() == 1) {
        const Entry &e = entries_.front();
        if (moveInPlace(e.staged, e.target, e.made)) {
            entries_.clear();
            if (letGo)
                letGoRecords(true);
            return true;
        }
        const int error = errno;
        sv_.prompter.message(QStringLiteral("The file %1 could not be put in place: %2\r\nThe file on disk is "
                                            "unchanged.")
                                 .arg(e.target, qt_error_string(error)),
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    // The completion: each staged file and its target as the target stands now, so that a later
    // finish never takes the place of a file changed since.
    QByteArray done;
    for (const Entry &e : entries_)
        done += RecordLine("put", {e.staged, e.target}, e.made ? kAbsent : FileIdentity(e.target));
    done += RecordLine("end", {}, QByteArray::number(qlonglong(entries_.size())));
    const HeldRecord &home = records_.front();
    QString why;
    if (!AppendToRecord(home, done, &why) || !FlushRecord(home, &why)) {
        QStringList names;
        for (const Entry &e : entries_)
            names << e.target;
        sv_.prompter.message(QStringLiteral("The files %1 could not be put in place: %2\r\nThe files on disk are "
                                            "unchanged.")
                                 .arg(names.join(QStringLiteral(", ")), why),
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    SyncFolder(home.folder);
    ReachSetMoment(SetMoment::Completed, home.path);
    QStringList left;
    int renamed = 0;
    for (const Entry &e : entries_) {
        if (cutShort(renamed + 1))
            return true;
        if (moveInPlace(e.staged, e.target, e.made)) {
            ++renamed;
        } else {
            left << e.target + QStringLiteral(": ") + qt_error_string(errno);
            NoteUnwrittenFile(e.target);
        }
    }
    for (const HeldRecord &r : records_)
        SyncFolder(r.folder);
    entries_.clear();
    if (!left.isEmpty()) {
        // The record stays: the next set in the folder puts the rest in place.
        letGoRecords(false);
        sv_.prompter.message(QStringLiteral("Not every file could be put in place; the next command that writes in "
                                            "the folder puts them there:\r\n")
                                 + left.join(QStringLiteral("\r\n")),
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return true;
    }
    if (letGo)
        letGoRecords(true);
    return true;
}

} // namespace tess
