#include "dieattach/DieAttachKld.h"

#include "core/ProgramState.h"

namespace tess {

bool DieAttachSectionWanted(const ProgramState &s)
{
    if (!s.ViewDieAttachPad || s.DieView.Tab != 1 || s.PickedPads[0] != -1)
        return false;
    return !s.DieAttachStyle.isEmpty() && s.DieAttachStyle != QLatin1String("None");
}

QStringList DieAttachKldSection(const ProgramState &s)
{
    if (!DieAttachSectionWanted(s))
        return {};
    // The attach patterns themselves are generated with the die attach pad's own work;
    // until a style can be generated there is nothing to write.
    return {};
}

} // namespace tess
