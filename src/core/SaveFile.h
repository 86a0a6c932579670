#pragma once

#include <QSaveFile>

namespace tess {

// A save file that only ever takes the place of a regular file. QSaveFile writes a temporary
// file beside the target and renames it over the target: for a device such as /dev/null (which
// root may write to), a pipe or a socket that would leave a plain file where the device was.
// Such a target, and a folder, fail to open with a reason in errorString().
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString &name) : QSaveFile(name) {}
    bool open(OpenMode mode) override;

    // Whether a save to path could be committed, without writing anything: the target is a
    // regular file or none, its folder exists and takes files, and its name is not too long.
    static bool canWrite(const QString &path);
};

} // namespace tess
