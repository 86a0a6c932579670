// A set put in place early, for a command whose later step needs its files where they belong
// (a helper program opens its hand-off file) and may still fail: each old file is held under a
// second name of the set's until the set ends, to be put back or let go.
#include "core/KeptFiles.h"

#include "core/SaveFile.h"

#include <cerrno>

#include <unistd.h>

namespace tess {

using namespace sets;

bool KeptFiles::placeNow(QString *why)
{
    if (outer_ || !open_) {
        if (why)
            *why = QStringLiteral("The files are put in place with the command they belong to.");
        return false;
    }
    // Each old file gets a second name of the set's, named in the record before it is made.
    for (const Entry &e : entries_) {
        if (e.made || !PathTaken(e.target)) {
            kept_.push_back({e.target, QString()});
            continue;
        }
        HeldRecord *record = recordFor(FolderOfPath(e.target), why);
        if (!record)
            return false;
        const QString aside = PathIn(record->folder, HeldOldName(token_, next_++));
        if (!AppendToRecord(*record, RecordLine("kept", {aside, e.target}), why))
            return false;
        if (::link(NativePath(e.target).constData(), NativePath(aside).constData()) != 0) {
            if (why)
                *why = qt_error_string(errno);
            return false;
        }
        kept_.push_back({e.target, aside});
        ReachSetMoment(SetMoment::OldHeld, aside);
    }
    close();
    if (!putInPlace(false)) {
        dropUnplaced();
        return false;
    }
    placed_ = true;
    return true;
}

void KeptFiles::putBackPlaced()
{
    // Put in place early: the old files go back, the ones the set made go.
    for (const Kept &k : kept_) {
        const bool back = k.aside.isEmpty() ? RemoveFile(k.target) : RenameOnto(k.aside, k.target);
        if (!back)
            NoteUnwrittenFile(k.target);
    }
    kept_.clear();
    for (const HeldRecord &r : records_)
        SyncFolder(r.folder);
    placed_ = false;
}

} // namespace tess
