#include "core/KeptFiles.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/SaveImage.h"

#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tess {

using namespace sets;

namespace {

// The file a save of path replaces: a link's target, as the save path writes there.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return PathIn(WholeFolder(info.absolutePath()), info.fileName());
}

} // namespace

KeptFiles::KeptFiles(const Services &services) : sv_(services), outer_(services.state.CommandFiles)
{
    sv_.state.CommandFiles = this;
}

KeptFiles::~KeptFiles()
{
    if (open_ || placed_)
        commit();
}

KeptFiles &KeptFiles::root()
{
    KeptFiles *k = this;
    while (k->outer_)
        k = k->outer_;
    return *k;
}

KeptFiles::Entry *KeptFiles::find(const QString &target)
{
    for (KeptFiles *k = this; k; k = k->outer_)
        for (Entry &e : k->entries_)
            if (e.target == target)
                return &e;
    return nullptr;
}

const KeptFiles::Entry *KeptFiles::findHere(const QString &target) const
{
    for (const Entry &e : entries_)
        if (e.target == target)
            return &e;
    return nullptr;
}

void KeptFiles::close()
{
    if (sv_.state.CommandFiles == this)
        sv_.state.CommandFiles = outer_;
    open_ = false;
}

HeldRecord *KeptFiles::recordFor(const QString &folder, QString *why)
{
    for (HeldRecord &r : records_)
        if (r.folder == folder)
            return &r;
    // The first file of the set in this folder: what a command cut short left here goes first.
    TellCutShort(sv_.prompter, RecoverCutShortCommands(folder));
    HeldRecord r;
    bool made = false;
    if (records_.empty()) {
        bool nameTaken = true;
        for (int attempt = 0; attempt < 100 && !made && nameTaken; ++attempt) {
            token_ = NewSetToken();
            made = MakeHeldRecord(r, folder, RecordName(token_), kRecordHead, why, &nameTaken);
        }
    } else {
        // The home learns of the folder before its record there is made.
        if (!AppendToRecord(records_.front(), RecordLine("folder", {folder}), why))
            return nullptr;
        made = MakeHeldRecord(r, folder, RecordName(token_), kRecordHead + RecordLine("home", {records_.front().path}),
                              why);
    }
    if (!made) {
        if (records_.empty())
            token_.clear();
        return nullptr;
    }
    records_.push_back(r);
    return &records_.back();
}

bool KeptFiles::stage(const QString &target, bool made, const QByteArray &bytes, QString *why)
{
    KeptFiles &r = root();
    HeldRecord *record = r.recordFor(FolderOfPath(target), why);
    if (!record)
        return false;
    const QString staged = PathIn(record->folder, StagedName(r.token_, r.next_++));
    // Whoever may read the file may read the record that names it, from before it is named.
    ShareRecordWith(*record, target);
    const Entry *outer = outer_ ? outer_->find(target) : nullptr;
    const Entry *mine = findHere(target);
    const QByteArray found = mine ? mine->found : outer ? outer->found : FileIdentity(target);
    // Named in the record before it is made, so that nothing of the set is ever left unnamed.
    if (!AppendToRecord(*record, RecordLine("file", {staged, target}, found), why))
        return false;
    ReachSetMoment(SetMoment::StagedNamed, staged);
    const int fd = ::open(NativePath(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why)
            *why = qt_error_string(errno);
        return false;
    }
    const bool written = WriteStagedFile(fd, staged, target, bytes, why);
    ::close(fd);
    if (!written) {
        RemoveFile(staged);
        return false;
    }
    ReachSetMoment(SetMoment::StagedMade, staged);
    for (Entry &e : entries_)
        if (e.target == target) {
            RemoveFile(e.staged);
            e.staged = staged;
            e.made = e.made || made;
            return true;
        }
    entries_.push_back({target, staged, made || (outer && outer->made)});
    entries_.back().found = found;
    return true;
}

bool KeptFiles::save(const QString &path, const QByteArray &bytes, QString *why)
{
    // As the save path: a regular file or none, in a folder there is.
    const QString target = targetOf(path);
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        if (why)
            *why = info.isDir() ? QStringLiteral("%1 is a folder.").arg(path)
                                : QStringLiteral("%1 is not a regular file.").arg(path);
        NoteUnwrittenFile(path);
        return false;
    }
    if (!stage(target, false, bytes, why)) {
        NoteUnwrittenFile(path);
        return false;
    }
    return true;
}

bool KeptFiles::saveFresh(QString &path, const QString &stem, const QString &extension, int numbers,
                          const QByteArray &bytes, QString *why)
{
    KeptFiles &r = root();
    const QString folder = WholeFolder(QFileInfo(stem).absolutePath());
    HeldRecord *record = r.recordFor(folder, why);
    if (!record) {
        NoteUnwrittenFile(stem + extension);
        return false;
    }
    // The names held by the sets of the folder (their records; the program's own too) are taken
    // as a file there is: two programs choosing at once take turns on the folder's lock.
    const int folderFd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && ::flock(folderFd, LOCK_EX) != 0) {
        // No lock on this file system: the rename that never replaces still keeps both files.
    }
    QSet<QString> held;
    for (const QString &name : HiddenSetFiles(folder)) {
        if (TokenOfRecord(name).isEmpty())
            continue;
        QFile f(PathIn(folder, name));
        if (f.open(QIODevice::ReadOnly))
            for (const QString &made : ParseRecord(f.readAll()).made)
                held << made;
    }
    QString chosen, target;
    bool appended = true;
    for (int number = 1; number <= numbers && chosen.isEmpty(); ++number) {
        const QString name = stem + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + extension;
        const QString whole = PathIn(folder, QFileInfo(name).fileName());
        if (PathTaken(whole) || held.contains(whole))
            continue;
        appended = AppendToRecord(*record, RecordLine("made", {whole}), why);
        chosen = name;
        target = whole;
    }
    if (folderFd >= 0)
        ::close(folderFd);
    if (chosen.isEmpty()) {
        if (why)
            *why = QStringLiteral("every name from %1 on is taken by another file").arg(QFileInfo(stem + extension).fileName());
        NoteUnwrittenFile(stem + extension);
        return false;
    }
    path = chosen;
    if (appended)
        ReachSetMoment(SetMoment::NameHeld, target);
    if (!appended || !stage(target, true, bytes, why)) {
        NoteUnwrittenFile(chosen);
        return false;
    }
    return true;
}

QString KeptFiles::now(const QString &path) const
{
    bool any = false;
    for (const KeptFiles *k = this; k && !any; k = k->outer_)
        any = !k->entries_.empty();
    if (!any)
        return path;
    const QString target = targetOf(path);
    for (const KeptFiles *k = this; k; k = k->outer_)
        if (const Entry *e = k->findHere(target))
            return e->staged;
    return path;
}

bool KeptFiles::drop(const QString &path)
{
    const QString target = targetOf(path);
    for (KeptFiles *k = this; k; k = k->outer_)
        for (auto e = k->entries_.begin(); e != k->entries_.end(); ++e)
            if (e->target == target) {
                RemoveFile(e->staged);
                k->entries_.erase(e);
                return true;
            }
    return false;
}

// ---- The save path of a command -------------------------------------------------------------

bool SaveWholeFile(ProgramState &state, const QString &path, const QByteArray &bytes, QString *why)
{
    if (KeptFiles *set = state.CommandFiles)
        return set->save(path, bytes, why);
    return SaveWholeFile(path, bytes, why);
}

bool SaveImageFile(ProgramState &state, const QString &path, const QImage &image, const char *format, QString *why)
{
    QByteArray bytes;
    if (!EncodeImage(image, format, bytes, why))
        return false;
    return SaveWholeFile(state, path, bytes, why);
}

bool SaveFreshFile(const Services &services, QString &path, const QString &stem, const QString &extension,
                   int numbers, const QByteArray &bytes, QString *why)
{
    if (KeptFiles *set = services.state.CommandFiles)
        return set->saveFresh(path, stem, extension, numbers, bytes, why);
    // Alone, the file is a set of one: its name held the same way until it is in place.
    KeptFiles one(services);
    if (!one.saveFresh(path, stem, extension, numbers, bytes, why)) {
        one.putBack();
        return false;
    }
    return one.commit();
}

void RemoveMadeFile(ProgramState &state, const QString &path)
{
    if (!state.CommandFiles || !state.CommandFiles->drop(path))
        QFile::remove(path);
}

QString FileNow(const ProgramState &state, const QString &path)
{
    return state.CommandFiles ? state.CommandFiles->now(path) : path;
}

} // namespace tess
