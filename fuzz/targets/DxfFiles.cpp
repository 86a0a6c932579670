// Targets of the DXF export's inputs: the setup file of the wire loops and the template the
// drawing starts from (a template in the program folder may have been edited by hand).
#include "FuzzSession.h"
#include "FuzzTargets.h"

#include "core/ProgramState.h"

#include "dxf/DxfExport.h"
#include "dxf/DxfSetupFile.h"

#include <array>

namespace tess::fuzz {

void runDxfSetup(const QByteArray &data)
{
    ReadDxfSetup(data);
}

void runDxfTemplate(const QByteArray &data)
{
    // The small design with every group of the drawing, flat and as a 3D model: the writer
    // goes on from what the template left (its handles above all).
    static const std::array<ProgramState, 2> designs = [] {
        ProgramState s = SmallDesign();
        s.DXFOutDieOutline = s.DXFOutAttachPad = s.DXFOutDiePads = s.DXFOutWireBondPads = true;
        s.DXFOutWires = s.DXFOutRings = s.DXFOutGuides = s.DXFOutText = true;
        s.DXFTextHeight = QStringLiteral("20");
        ProgramState threeD = s;
        threeD.DXF3DView = true;
        return std::array<ProgramState, 2>{s, threeD};
    }();
    QString why;
    DxfDrawing(designs[size_t(data.size() % 2)], data, QStringLiteral("fuzz.dxf"), &why);
}

} // namespace tess::fuzz
