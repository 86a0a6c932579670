#include "editing/Flip.h"

#include "core/ProgramState.h"
#include "editing/PadEdges.h"

namespace tess {

void FlipData(ProgramState &s)
{
    // The mirrored picture is as wide as the loaded one; the axis sits where the mirrored
    // outline's right edge meets the picture's, which the stored projects rely on.
    const float picWidth = s.DiePicWidth;
    const float w = picWidth + (picWidth - s.DieOutlineEX);
    for (DiePad &p : s.Pads) {
        const float x1 = p.X1;
        const float x2 = p.X2;
        p.X = w - p.X;
        p.X1 = w - x2;
        p.X2 = w - x1;
    }
    GetEdges(s);
}

} // namespace tess
