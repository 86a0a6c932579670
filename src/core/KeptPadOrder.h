#pragma once

#include "core/DiePad.h"
#include "core/ProgramState.h"

#include <utility>
#include <vector>

namespace tess {

// A KLD export puts the pads in edge order before it writes. An export that then does not
// happen logs nothing, so it must leave the pads as it found them: a replay without its line
// would save them in another order. Put back on leaving unless kept.
class KeptPadOrder {
public:
    explicit KeptPadOrder(ProgramState &s)
        : s_(s), pads_(s.Pads), left_(s.LeftPads), bottom_(s.BottomPads), right_(s.RightPads), top_(s.TopPads)
    {
    }
    KeptPadOrder(const KeptPadOrder &) = delete;
    KeptPadOrder &operator=(const KeptPadOrder &) = delete;
    ~KeptPadOrder()
    {
        if (keep_)
            return;
        s_.Pads = std::move(pads_);
        s_.LeftPads = std::move(left_);
        s_.BottomPads = std::move(bottom_);
        s_.RightPads = std::move(right_);
        s_.TopPads = std::move(top_);
    }
    void keep() { keep_ = true; }

private:
    ProgramState &s_;
    std::vector<DiePad> pads_, left_, bottom_, right_, top_;
    bool keep_ = false;
};

} // namespace tess
