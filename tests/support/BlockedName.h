#pragma once

// A file that a set of files cannot be put onto: once the set reaches the moment (its record
// completed, by default), a folder stands at the name, and the rename onto it is refused as
// that of another user's file in a shared folder is.
#include "core/FileSetRecord.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace tess::test {

class BlockedName {
public:
    explicit BlockedName(const QString &path, sets::SetMoment moment = sets::SetMoment::Completed)
        : watch_([this, path, moment](sets::SetMoment m, const QString &) {
              if (m != moment || blocked_)
                  return;
              blocked_ = true;
              QFile::remove(path);
              QDir().mkdir(path);
          })
    {
    }
    bool blocked() const { return blocked_; }

private:
    bool blocked_ = false;
    sets::ScopedSetMoments watch_;
};

} // namespace tess::test
