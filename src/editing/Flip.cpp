#include "editing/Flip.h"

#include "core/ProgramState.h"
#include "editing/PadEdges.h"

#include <QHash>

namespace tess {

void FlipData(ProgramState &s)
{
    // The mirrored picture is as wide as the loaded one; the axis sits where the mirrored
    // outline's right edge meets the picture's, which the stored projects rely on.
    const float picWidth = s.DiePicWidth;
    const float w = picWidth + (picWidth - s.DieOutlineEX);
    // W - X rounds to the float grid near W, so mirrored back a pad near the axis's far side
    // would not come back to its place: a pad still where the last flip put it goes back to
    // where that flip found it.
    QMultiHash<QString, const FlipPlaces::Pad *> last;
    if (s.LastFlip.axis == w)
        for (const FlipPlaces::Pad &m : s.LastFlip.pads)
            last.insert(m.name, &m);
    FlipPlaces now;
    now.axis = w;
    now.pads.reserve(s.Pads.size());
    for (DiePad &p : s.Pads) {
        FlipPlaces::Pad m{p.PadName, p.Y1, p.Y2, {p.X1, p.X, p.X2}, {}};
        const FlipPlaces::Pad *back = nullptr;
        for (auto it = last.constFind(p.PadName); it != last.constEnd() && it.key() == p.PadName; ++it)
            if ((*it)->after == m.before && (*it)->y1 == p.Y1 && (*it)->y2 == p.Y2) {
                back = *it;
                break;
            }
        if (back) {
            p.X1 = back->before[0];
            p.X = back->before[1];
            p.X2 = back->before[2];
        } else {
            const float x1 = p.X1;
            const float x2 = p.X2;
            p.X = w - p.X;
            p.X1 = w - x2;
            p.X2 = w - x1;
        }
        m.after = {p.X1, p.X, p.X2};
        now.pads.push_back(std::move(m));
    }
    s.LastFlip = std::move(now);
    GetEdges(s);
}

} // namespace tess
