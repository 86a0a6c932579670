// Targets of the viewer: its KLD reader with the pad-type list beside it, and its help text.
#include "FuzzTargets.h"

#include "viewer/HelpText.h"
#include "viewer/ViewerModel.h"

namespace tess::fuzz {

void runViewerKld(const QByteArray &data)
{
    // A line "--VU--" splits the input into the KLD file and the pad-type list.
    const qsizetype cut = data.indexOf("\n--VU--");
    vantrel::ViewModel model;
    if (cut < 0) {
        vantrel::ReadKLDText(data, nullptr, model);
    } else {
        const QByteArray types = data.mid(cut + 7);
        vantrel::ReadKLDText(data.left(cut), &types, model);
    }
    vantrel::SetSetupDefaults(model);
}

void runHelpRtf(const QByteArray &data)
{
    vantrel::RtfToText(data);
}

} // namespace tess::fuzz
