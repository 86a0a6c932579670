#include "core/KeptFiles.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/SaveImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

namespace {

// A record: its first line, then one line a step. "folder F": the set has a record in F too
// (the home's lines); "home H": the set's home record (the other records' lines); "file S T":
// S is staged for T (written before S is made); "made T": T is held for a file the set makes;
// "put S T I": at completion, S goes onto T, which was I then; "end N": the completion of N
// puts, flushed to disk before the first rename; "kept K T": K is a second name of the old T,
// made after the line, which the set put in place early holds until it ends. Paths are whole
// and percent-encoded.
const QByteArray kHead = "tessaline files 1\n";
const QString kPrefix = QStringLiteral(".tessaline-");
const QByteArray kAbsent = "absent";

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray field(const QString &path)
{
    return encoded(path).toPercentEncoding();
}

QString unfield(const QByteArray &text)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The folder as every name of it reaches it, so that two ways to one file meet.
QString wholeFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// The file a save of path replaces: a link's target, as the save path writes there.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return inFolder(wholeFolder(info.absolutePath()), info.fileName());
}

QString recordName(const QString &token)
{
    return kPrefix + token + QStringLiteral(".set");
}

const QRegularExpression &recordPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.tessaline-([0-9a-f]{8})\\.set$"));
    return p;
}

const QRegularExpression &stagedPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.tessaline-([0-9a-f]{8})-[0-9]{1,9}\\.(new|old)$"));
    return p;
}

// What stands at path now, to tell later whether anything changed it.
QByteArray identity(const QString &path)
{
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) != 0)
        return kAbsent;
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// A plain file of this user's: only such a file is renamed or removed for a set found on disk.
bool ownFile(const QString &path)
{
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0) {
        // A folder that cannot be flushed is put in place all the same.
    }
    ::close(fd);
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray out;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return out;
        out.append(buffer, n);
    }
}

// A rename that never takes the place of a file: for a file the set made, whose name another
// program may have taken since outside the set's hold.
bool renameNoReplace(const QString &from, const QString &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

struct RecordText {
    bool valid = false;
    QString home;
    QStringList folders;
    std::vector<std::pair<QString, QString>> files; // staged, target
    std::vector<std::pair<QString, QString>> kept;  // the old file's second name, target
    QStringList made;
    struct Put {
        QString staged;
        QString target;
        QByteArray was;
    };
    std::vector<Put> puts;
    bool complete = false;
};

RecordText parseRecord(const QByteArray &bytes)
{
    RecordText r;
    if (!bytes.startsWith(kHead))
        return r;
    r.valid = true;
    // Only whole lines count: a line cut short by the kill is no line.
    const qsizetype end = bytes.lastIndexOf('\n') + 1;
    const QList<QByteArray> lines = bytes.mid(kHead.size(), end - kHead.size()).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> w = line.split(' ');
        r.complete = false; // only as the last line
        if (w.size() == 2 && w[0] == "home")
            r.home = unfield(w[1]);
        else if (w.size() == 2 && w[0] == "folder")
            r.folders << unfield(w[1]);
        else if (w.size() == 3 && w[0] == "file")
            r.files.emplace_back(unfield(w[1]), unfield(w[2]));
        else if (w.size() == 3 && w[0] == "kept")
            r.kept.emplace_back(unfield(w[1]), unfield(w[2]));
        else if (w.size() == 2 && w[0] == "made")
            r.made << unfield(w[1]);
        else if (w.size() == 4 && w[0] == "put")
            r.puts.push_back({unfield(w[1]), unfield(w[2]), w[3]});
        else if (w.size() == 2 && w[0] == "end")
            r.complete = w[1].toLongLong() == qlonglong(r.puts.size());
        else
            r.valid = false;
    }
    return r;
}

enum class Hold { Taken, Busy, Absent };

// Takes the lock of a record whose program is gone (the live one holds it). Busy: its program
// lives, another program is finishing it, or it is not this user's to touch.
Hold holdRecord(const QString &path, int &fd)
{
    fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? Hold::Absent : Hold::Busy;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        return Hold::Busy;
    }
    // Removed while the lock was taken: finished by another program.
    struct stat now {};
    if (::lstat(encoded(path).constData(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
        ::close(fd);
        fd = -1;
        return Hold::Absent;
    }
    return Hold::Taken;
}

class Recovery {
public:
    explicit Recovery(const QString &folder) { told.folder = folder; }
    CutShortFiles told;

    void record(const QString &folder, const QString &token)
    {
        const QString path = inFolder(folder, recordName(token));
        int fd = -1;
        if (holdRecord(path, fd) != Hold::Taken)
            return;
        const RecordText text = parseRecord(readAll(fd));
        if (!text.home.isEmpty()) {
            const QString home = text.home;
            int homeFd = -1;
            const Hold hold = nameOf(home) == recordName(token) ? holdRecord(home, homeFd) : Hold::Absent;
            if (hold == Hold::Taken) {
                set(home, homeFd, token);
                ::close(homeFd);
            } else if (hold == Hold::Absent) {
                // The set's home is gone: its files here never went in place.
                undo(folder, token, text);
                dropKept(folder, token, text, told.undone);
                ::unlink(encoded(path).constData());
            }
        } else {
            set(path, fd, token);
        }
        ::close(fd);
    }

    // A staged file whose record is gone (a power cut lost the record's name): never put in place.
    void stray(const QString &folder, const QString &name, const QString &token)
    {
        const QString staged = inFolder(folder, name);
        if (exists(inFolder(folder, recordName(token))) || !ownFile(staged))
            return;
        if (::unlink(encoded(staged).constData()) == 0)
            note(told.undone, staged);
    }

private:
    static bool ofSet(const QString &staged, const QString &folder, const QString &token)
    {
        const QRegularExpressionMatch m = stagedPattern().match(nameOf(staged));
        return m.hasMatch() && m.captured(1) == token && folderOf(staged) == folder;
    }

    // A file of the folder looked at by its name, one elsewhere by its whole path.
    void note(QStringList &list, const QString &target)
    {
        const QString name = folderOf(target) == told.folder ? nameOf(target) : target;
        if (!list.contains(name))
            list << name;
    }

    void undo(const QString &folder, const QString &token, const RecordText &text)
    {
        for (const auto &[staged, target] : text.files)
            if (ofSet(staged, folder, token) && folderOf(target) == folder && ownFile(staged)
                && ::unlink(encoded(staged).constData()) == 0)
                note(told.undone, target);
    }

    // The old files a set put in place early held for its end: the set is done with, whole
    // new (completed) or whole old, and they go.
    void dropKept(const QString &folder, const QString &token, const RecordText &text, QStringList &list)
    {
        for (const auto &[kept, target] : text.kept)
            if (ofSet(kept, folder, token) && folderOf(target) == folder && ownFile(kept)
                && ::unlink(encoded(kept).constData()) == 0)
                note(list, target);
    }

    void set(const QString &homePath, int homeFd, const QString &token)
    {
        const RecordText home = parseRecord(readAll(homeFd));
        const QString homeFolder = folderOf(homePath);
        struct Part {
            QString folder;
            QString path;
            RecordText text;
        };
        std::vector<Part> parts{{homeFolder, homePath, home}};
        for (const QString &folder : home.folders) {
            const QString path = inFolder(folder, recordName(token));
            QFile f(path);
            if (folder != homeFolder && f.open(QIODevice::ReadOnly))
                parts.push_back({folder, path, parseRecord(f.readAll())});
        }
        if (home.valid && home.complete) {
            QSet<QString> placed;
            for (const RecordText::Put &put : home.puts) {
                const QString folder = folderOf(put.staged);
                const bool known = std::any_of(parts.begin(), parts.end(), [&](const Part &p) { return p.folder == folder; });
                if (!known || !ofSet(put.staged, folder, token) || folderOf(put.target) != folder || !ownFile(put.staged))
                    continue;
                placed << put.staged;
                if (identity(put.target) != put.was) {
                    // Changed since the set was completed: what stands there now stays.
                    if (::unlink(encoded(put.staged).constData()) == 0)
                        note(told.changed, put.target);
                    continue;
                }
                const bool moved = put.was == kAbsent
                    ? renameNoReplace(put.staged, put.target)
                    : ::rename(encoded(put.staged).constData(), encoded(put.target).constData()) == 0;
                if (moved)
                    note(told.finished, put.target);
            }
            for (const Part &p : parts)
                syncFolder(p.folder);
            // Files staged and replaced again within the set.
            for (const Part &p : parts)
                for (const auto &[staged, target] : p.text.files)
                    if (!placed.contains(staged) && ofSet(staged, p.folder, token) && ownFile(staged))
                        ::unlink(encoded(staged).constData());
            for (const Part &p : parts)
                dropKept(p.folder, token, p.text, told.finished);
        } else {
            for (const Part &p : parts) {
                undo(p.folder, token, p.text);
                dropKept(p.folder, token, p.text, told.undone);
            }
        }
        for (std::size_t i = 1; i < parts.size(); ++i)
            ::unlink(encoded(parts[i].path).constData());
        ::unlink(encoded(homePath).constData());
    }
};

QStringList setFiles(const QString &folder)
{
    return QDir(folder).entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

std::vector<CutShortFiles> RecoverCutShortCommands(const QString &folderGiven)
{
    const QString folder = wholeFolder(folderGiven);
    Recovery recovery(folder);
    const QStringList names = setFiles(folder);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = recordPattern().match(name);
        if (m.hasMatch())
            recovery.record(folder, m.captured(1));
    }
    for (const QString &name : names) {
        const QRegularExpressionMatch m = stagedPattern().match(name);
        if (m.hasMatch())
            recovery.stray(folder, name, m.captured(1));
    }
    std::vector<CutShortFiles> out;
    const CutShortFiles &told = recovery.told;
    if (!told.finished.isEmpty() || !told.undone.isEmpty() || !told.changed.isEmpty())
        out.push_back(told);
    return out;
}

QString CutShortMessage(const CutShortFiles &files)
{
    QStringList said;
    if (!files.finished.isEmpty())
        said << QStringLiteral("A command that wrote several files in %1 was cut short while it put them in place; the "
                               "rest of them are in place now: %2.")
                    .arg(files.folder, files.finished.join(QStringLiteral(", ")));
    if (!files.undone.isEmpty())
        said << QStringLiteral("A command that wrote several files in %1 was cut short before it put them in place; "
                               "its new files were removed, and the files there are as it found them: %2.")
                    .arg(files.folder, files.undone.join(QStringLiteral(", ")));
    if (!files.changed.isEmpty())
        said << QStringLiteral("Files changed since a command cut short in %1 wrote them stay as they are: %2.")
                    .arg(files.folder, files.changed.join(QStringLiteral(", ")));
    return said.join(QStringLiteral("\r\n"));
}

// ---- The set of a command -----------------------------------------------------------------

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

void KeptFiles::letGoRecords(bool remove)
{
    // The set is done with: the old files it held go before the records that name them.
    if (remove)
        for (const Kept &k : kept_)
            if (!k.aside.isEmpty())
                ::unlink(encoded(k.aside).constData());
    kept_.clear();
    // The home last: while it stands, the other records lead to it.
    for (auto r = records_.rbegin(); r != records_.rend(); ++r) {
        if (remove)
            ::unlink(encoded(r->path).constData());
        ::close(r->fd);
    }
    records_.clear();
    token_.clear();
}

bool KeptFiles::append(Record &record, const QByteArray &line, QString *why)
{
    const off_t before = ::lseek(record.fd, 0, SEEK_END);
    if (writeAll(record.fd, line))
        return true;
    const int error = errno ? errno : EIO;
    if (before >= 0 && ::ftruncate(record.fd, before) != 0) {
        // The write's reason is the one to tell; a cut line reads as none.
    }
    if (why)
        *why = qt_error_string(error);
    return false;
}

KeptFiles::Record *KeptFiles::recordFor(const QString &folder, QString *why)
{
    for (Record &r : records_)
        if (r.folder == folder)
            return &r;
    // The first file of the set in this folder: what a command cut short left here goes first.
    for (const CutShortFiles &left : RecoverCutShortCommands(folder))
        sv_.prompter.message(CutShortMessage(left), kCutShortTitle, MsgIcon::Information);
    Record r;
    r.folder = folder;
    QByteArray head = kHead;
    if (records_.empty()) {
        for (int attempt = 0; attempt < 100 && r.fd < 0; ++attempt) {
            token_ = QString::number(QRandomGenerator::system()->generate() | 0x10000000u, 16).right(8);
            r.path = inFolder(folder, recordName(token_));
            r.fd = ::open(encoded(r.path).constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
            if (r.fd < 0 && errno != EEXIST)
                break;
        }
    } else {
        // The home learns of the folder before its record there is made.
        if (!append(records_.front(), "folder " + field(folder) + '\n', why))
            return nullptr;
        head += "home " + field(records_.front().path) + '\n';
        r.path = inFolder(folder, recordName(token_));
        r.fd = ::open(encoded(r.path).constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    }
    if (r.fd < 0) {
        if (why)
            *why = qt_error_string(errno);
        if (records_.empty())
            token_.clear();
        return nullptr;
    }
    if (::flock(r.fd, LOCK_EX | LOCK_NB) != 0) {
        // A file system without locks: the set still goes in place together.
    }
    if (!append(r, head, why)) {
        ::unlink(encoded(r.path).constData());
        ::close(r.fd);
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
    Record *record = r.recordFor(folderOf(target), why);
    if (!record)
        return false;
    const QString staged = inFolder(record->folder, kPrefix + r.token_ + QLatin1Char('-') + QString::number(r.next_++)
                                                        + QStringLiteral(".new"));
    // Named in the record before it is made, so that nothing of the set is ever left unnamed.
    if (!r.append(*record, "file " + field(staged) + ' ' + field(target) + '\n', why))
        return false;
    const int fd = ::open(encoded(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why)
            *why = qt_error_string(errno);
        return false;
    }
    const bool written = WriteStagedFile(fd, staged, target, bytes, why);
    ::close(fd);
    if (!written) {
        ::unlink(encoded(staged).constData());
        return false;
    }
    for (Entry &e : entries_)
        if (e.target == target) {
            ::unlink(encoded(e.staged).constData());
            e.staged = staged;
            e.made = e.made || made;
            return true;
        }
    const Entry *outer = outer_ ? outer_->find(target) : nullptr;
    entries_.push_back({target, staged, made || (outer && outer->made)});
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
    const QString folder = wholeFolder(QFileInfo(stem).absolutePath());
    Record *record = r.recordFor(folder, why);
    if (!record) {
        NoteUnwrittenFile(stem + extension);
        return false;
    }
    // The names held by the sets of the folder (their records; the program's own too) are taken
    // as a file there is: two programs choosing at once take turns on the folder's lock.
    const int folderFd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && ::flock(folderFd, LOCK_EX) != 0) {
        // No lock on this file system: the rename that never replaces still keeps both files.
    }
    QSet<QString> held;
    for (const QString &name : setFiles(folder)) {
        if (!recordPattern().match(name).hasMatch())
            continue;
        QFile f(inFolder(folder, name));
        if (f.open(QIODevice::ReadOnly))
            for (const QString &made : parseRecord(f.readAll()).made)
                held << made;
    }
    QString chosen, target;
    bool appended = true;
    for (int number = 1; number <= numbers && chosen.isEmpty(); ++number) {
        const QString name = stem + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + extension;
        const QString whole = inFolder(folder, QFileInfo(name).fileName());
        if (exists(whole) || held.contains(whole))
            continue;
        appended = r.append(*record, "made " + field(whole) + '\n', why);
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
                ::unlink(encoded(e->staged).constData());
                k->entries_.erase(e);
                return true;
            }
    return false;
}

void KeptFiles::putBack()
{
    if (!open_ && !placed_)
        return;
    for (const Entry &e : entries_)
        ::unlink(encoded(e.staged).constData());
    entries_.clear();
    close();
    if (placed_) {
        // Put in place early: the old files go back, the ones the set made go.
        for (const Kept &k : kept_) {
            const bool back = k.aside.isEmpty() ? ::unlink(encoded(k.target).constData()) == 0
                                                : ::rename(encoded(k.aside).constData(), encoded(k.target).constData()) == 0;
            if (!back)
                NoteUnwrittenFile(k.target);
        }
        kept_.clear();
        for (const Record &r : records_)
            syncFolder(r.folder);
        placed_ = false;
    }
    if (!outer_)
        letGoRecords(true);
}

bool KeptFiles::placeNow(QString *why)
{
    if (outer_ || !open_) {
        if (why)
            *why = QStringLiteral("The files are put in place with the command they belong to.");
        return false;
    }
    // Each old file gets a second name of the set's, named in the record before it is made.
    for (const Entry &e : entries_) {
        if (e.made || !exists(e.target)) {
            kept_.push_back({e.target, QString()});
            continue;
        }
        Record *record = recordFor(folderOf(e.target), why);
        if (!record)
            return false;
        const QString aside = inFolder(record->folder, kPrefix + token_ + QLatin1Char('-') + QString::number(next_++)
                                                           + QStringLiteral(".old"));
        if (!append(*record, "kept " + field(aside) + ' ' + field(e.target) + '\n', why))
            return false;
        if (::link(encoded(e.target).constData(), encoded(aside).constData()) != 0) {
            if (why)
                *why = qt_error_string(errno);
            return false;
        }
        kept_.push_back({e.target, aside});
    }
    close();
    if (!putInPlace(false)) {
        dropUnplaced();
        return false;
    }
    placed_ = true;
    return true;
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
                    ::unlink(encoded(o.staged).constData());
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
        ::unlink(encoded(e.staged).constData());
        NoteUnwrittenFile(e.target);
    }
    entries_.clear();
    letGoRecords(true);
}

bool KeptFiles::cutShort(int step)
{
    if (step != cutShortAt_)
        return false;
    for (const Record &r : records_)
        ::close(r.fd);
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
        const bool moved = e.made ? renameNoReplace(e.staged, e.target)
                                  : ::rename(encoded(e.staged).constData(), encoded(e.target).constData()) == 0;
        if (moved) {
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
        done += "put " + field(e.staged) + ' ' + field(e.target) + ' ' + (e.made ? kAbsent : identity(e.target)) + '\n';
    done += "end " + QByteArray::number(qlonglong(entries_.size())) + '\n';
    Record &home = records_.front();
    QString why;
    bool completed = append(home, done, &why);
    if (completed && ::fdatasync(home.fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        why = qt_error_string(errno);
        completed = false;
    }
    if (!completed) {
        QStringList names;
        for (const Entry &e : entries_)
            names << e.target;
        sv_.prompter.message(QStringLiteral("The files %1 could not be put in place: %2\r\nThe files on disk are "
                                            "unchanged.")
                                 .arg(names.join(QStringLiteral(", ")), why),
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    syncFolder(home.folder);
    QStringList left;
    int renamed = 0;
    for (const Entry &e : entries_) {
        if (cutShort(renamed + 1))
            return true;
        const bool moved = e.made ? renameNoReplace(e.staged, e.target)
                                  : ::rename(encoded(e.staged).constData(), encoded(e.target).constData()) == 0;
        if (moved) {
            ++renamed;
        } else {
            left << e.target + QStringLiteral(": ") + qt_error_string(errno);
            NoteUnwrittenFile(e.target);
        }
    }
    for (const Record &r : records_)
        syncFolder(r.folder);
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
