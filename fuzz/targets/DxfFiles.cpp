// Targets of the DXF export's inputs: the setup file of the wire loops and the template the
// drawing starts from (a template in the program folder may have been edited by hand).
#include "FuzzTargets.h"

#include "dxf/DxfExport.h"
#include "dxf/DxfSetupFile.h"

namespace tess::fuzz {

void runDxfSetup(const QByteArray &data)
{
    ReadDxfSetup(data);
}

void runDxfTemplate(const QByteArray &data)
{
    CopyDxfTemplate(data);
}

} // namespace tess::fuzz
