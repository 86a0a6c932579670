/*
 * Walks the pad list for runs of neighbouring merged pads that share a name stem, and snaps each
 * pad of such a run as if it stood at the run's average centre.
 */
#include "tiers/MergedBondPads.h"

#include "core/ProgramState.h"
#include "tiers/Snap.h"

namespace tess {

namespace {

QString stem(const QString &name)
{
    return name.isEmpty() ? QString() : name.left(name.size() - 1);
}

void snapRunAtAverage(ProgramState &s, int a, int e)
{
    float sx = 0, sy = 0;
    for (int k = a; k <= e; ++k) {
        sx += s.Pads[size_t(k)].X;
        sy += s.Pads[size_t(k)].Y;
    }
    const float n = float(e - a + 1);
    const float ax = sx / n, ay = sy / n;
    // SnapToTier reads the die end of an unstacked pad's wire from X and Y, so the average is lent
    // to the pad for that call and its own centre put back: pads at X 10 and 20 both snap as at
    // 15.
    for (int k = a; k <= e; ++k) {
        DiePad &p = s.Pads[size_t(k)];
        const float x = p.X, y = p.Y;
        p.X = ax;
        p.Y = ay;
        SnapToTier(s, k);
        p.X = x;
        p.Y = y;
    }
}

} // namespace

void CleanMerge(ProgramState &s)
{
    const int n = int(s.Pads.size());
    // The index of the current run's first pad, or -1 outside a run. A run of one pad needs no
    // average and is not snapped.
    int a = -1;
    for (int i = 0; i < n; ++i) {
        const DiePad &p = s.Pads[size_t(i)];
        if (!p.MergeSBP) {
            a = -1;
            continue;
        }
        if (a < 0)
            a = i;
        // After the last pad comes the empty spare, which never continues a run.
        if (i + 1 < n && stem(p.PadName) == stem(s.Pads[size_t(i + 1)].PadName))
            continue;
        if (i > a)
            snapRunAtAverage(s, a, i);
        a = -1;
    }
}

} // namespace tess
