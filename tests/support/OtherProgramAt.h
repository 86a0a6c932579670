#pragma once

// Another program at work in the folders of a set, at chosen moments of the set: the set stops
// at the moment (its program is at that very step) while the other program runs a whole
// command, then goes on.
#include "core/FileSetRecord.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

namespace tess::test {

class OtherProgramAt {
public:
    struct At {
        sets::SetMoment moment;
        QString folder;
    };

    // `other` runs once at each moment, the first time the set reaches it in that folder; the
    // moments of the other program's own sets pass by.
    OtherProgramAt(std::vector<At> moments, std::function<void(const At &)> other)
        : moments_(std::move(moments)), other_(std::move(other)),
          watch_([this](sets::SetMoment moment, const QString &path) { reached(moment, path); })
    {
    }

    // The moments not reached.
    std::vector<At> missed() const
    {
        std::vector<At> out;
        for (size_t i = 0; i < moments_.size(); ++i)
            if (!ran_[i])
                out.push_back(moments_[i]);
        return out;
    }

private:
    void reached(sets::SetMoment moment, const QString &path)
    {
        if (inOther_)
            return;
        const QString folder = sets::WholeFolder(QFileInfo(path).absolutePath());
        for (size_t i = 0; i < moments_.size(); ++i) {
            if (ran_[i] || moments_[i].moment != moment || sets::WholeFolder(moments_[i].folder) != folder)
                continue;
            ran_[i] = true;
            inOther_ = true;
            other_(moments_[i]);
            inOther_ = false;
            return;
        }
    }

    std::vector<At> moments_;
    std::vector<bool> ran_ = std::vector<bool>(moments_.size());
    std::function<void(const At &)> other_;
    bool inOther_ = false;
    sets::ScopedSetMoments watch_;
};

} // namespace tess::test
