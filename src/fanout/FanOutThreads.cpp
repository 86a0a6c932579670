// The sides of a run on threads, each on its own copy of the run state, taken back in side order.

#include "fanout/FanOutEngine.h"

#include "fanout/FanOutSides.h"

#include <memory>
#include <thread>

namespace tess {

bool FanOutEngine::RunSides(const std::vector<FoSide> &sides)
{
    // A side's passes read and move only the pads of its own list, so the sides can run side by
    // side.
    size_t pads = 0;
    int busy = 0;
    for (FoSide side : sides) {
        pads += side_[int(side)].size();
        busy += side_[int(side)].empty() ? 0 : 1;
    }
    if (busy < 2 || pads < ParallelFromPads) {
        for (FoSide side : sides) {
            SidePasses(side);
            if (!FoHaltPad.isEmpty())
                return false;
        }
        return true;
    }

    ProgramState &st = svc_.state;
    const size_t n = sides.size();
    std::vector<std::unique_ptr<FanOutEngine>> workers;
    // Each side's pads as they were, to put back when an earlier side halts.
    std::vector<std::vector<DiePad>> before(n);
    for (size_t i = 0; i < n; ++i) {
        auto w = std::make_unique<FanOutEngine>(*this);
        w->worker_ = true;
        w->FOTxt.clear();
        w->StepsRun = 0;
        w->FoHaltPad.clear();
        workers.push_back(std::move(w));
    }
    auto work = [&](size_t i) {
        const std::vector<int> &idx = side_[int(sides[i])];
        if (i > 0) {
            before[i].reserve(idx.size());
            for (int j : idx)
                before[i].push_back(st.Pads[size_t(j)]);
        }
        workers[i]->SidePasses(sides[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(n - 1);
    for (size_t i = 1; i < n; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (std::thread &t : threads)
        t.join();

    // What the sides did, taken in side order as one side after the other would have left it.
    for (size_t i = 0; i < n; ++i) {
        FanOutEngine &w = *workers[i];
        const std::vector<int> &idx = side_[int(sides[i])];
        FOTxt += w.FOTxt;
        StepsRun += w.StepsRun;
        if (!idx.empty()) {
            FoQuietSteps = w.FoQuietSteps;
            probe = w.probe;
        }
        if (w.wroteCurTier_)
            st.CurTier = w.curTier_;
        if (!cores_.empty())
            for (int j : idx)
                cores_[size_t(j)] = w.cores_[size_t(j)];
        mergeRuns_[int(sides[i])] = w.mergeRuns_[int(sides[i])];
        if (!w.FoHaltPad.isEmpty()) {
            FoHaltPad = w.FoHaltPad;
            for (size_t k = i + 1; k < n; ++k) {
                const std::vector<int> &later = side_[int(sides[k])];
                for (size_t l = 0; l < later.size(); ++l)
                    st.Pads[size_t(later[l])] = before[k][l];
            }
            return false;
        }
    }
    return true;
}

} // namespace tess
