#pragma once

#include "core/ProgramState.h"

namespace tess {

// The exports redraw the die view's background layer, and a layer asked for stores the ring
// scales. An export that logs nothing must leave them as it found them: after a deleted outline
// its replay, without the line, would go on with the old scales. Put back on leaving unless kept.
class KeptScales {
public:
    explicit KeptScales(ProgramState &s) : s_(s), x_(s.ScaleX), y_(s.ScaleY) {}
    KeptScales(const KeptScales &) = delete;
    KeptScales &operator=(const KeptScales &) = delete;
    ~KeptScales()
    {
        if (keep_)
            return;
        s_.ScaleX = x_;
        s_.ScaleY = y_;
    }
    void keep() { keep_ = true; }

private:
    ProgramState &s_;
    float x_, y_;
    bool keep_ = false;
};

} // namespace tess
