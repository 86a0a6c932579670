#include "netlist/DiePicture.h"

#include "core/ProgramState.h"
#include "dieview/Navigation.h"

namespace tess {

void TakeDiePicture(ProgramState &s, const QImage &img, const QString &path, bool asNewDie)
{
    s.DiePicture = img;
    // In float: a very wide picture's pixel count times 15 does not fit an int.
    const float w = float(img.width()) * 15;
    const float h = float(img.height()) * 15;
    if (asNewDie) {
        s.BMPwidth = w;
        s.BMPheight = h;
        s.BMPratio = w / h;
    }
    s.DiePicWidth = w;
    s.DiePicHeight = h;
    s.ZoomWinScratch2[1] = w / h;
    PlaceDiePicture(s, w, h);
    ScaleWorld(s, path);
    if (asNewDie) {
        s.Zoom = 1;
        s.DieOutlineSX = 0;
        s.DieOutlineSY = 0;
        s.DieOutlineEX = w;
        s.DieOutlineEY = h;
    }
}

} // namespace tess
