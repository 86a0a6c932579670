#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tess {

// The files a command that writes several of them replaces or makes, noted while it runs on
// this thread (the save path and CreateFreshFile note them): a command that fails half way puts
// back every file it found and takes away the ones it made, so the files beside the design are
// as it found them, as they are where a replay does not run it. The old file is kept under a
// second name (a hard link beside it) until the command ends, so putting it back takes no room
// on a full disk. One inside another hands what it kept to the outer one when it ends well.
class KeptFiles {
public:
    KeptFiles();
    ~KeptFiles(); // ended well: the new files stay
    KeptFiles(const KeptFiles &) = delete;
    KeptFiles &operator=(const KeptFiles &) = delete;

    void putBack();

    // For the writers: path is about to be written, or was just made new.
    static void noteWrite(const QString &path);
    static void noteMade(const QString &path);

private:
    struct Kept {
        QString path;
        QString aside;     // the old file's second name; empty: its bytes below, or no old file
        QByteArray bytes;
        bool existed = false;
        // The old file's bytes are in bytes: a file that could be neither linked nor read (or
        // that is no plain file) is left as it is rather than put back empty.
        bool read = false;
    };
    void keep(const QString &path, bool made);
    void adopt(Kept &&k);
    std::vector<Kept> kept_;
    KeptFiles *outer_ = nullptr;
    bool active_ = true;
};

} // namespace tess
