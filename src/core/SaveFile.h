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
};

} // namespace tess
