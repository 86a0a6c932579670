/*
 * Reloads the die picture and rescales the world to it; the state is touched only after the file
 * has loaded.
 */
#include "properties/Flip.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "dieview/Navigation.h"

#include <QImage>

namespace tess {

bool FlipBMP(const Services &sv)
{
    ProgramState &s = sv.state;
    // Without a picture file of its own, the design's die file name is tried.
    const QString file = s.DiePicFile.isEmpty() ? s.DieFileName : s.DiePicFile;
    QImage picture(file);
    if (picture.isNull()) {
        sv.prompter.message(QStringLiteral("The die picture ") + file + QStringLiteral(" cannot be loaded."),
                            QStringLiteral("Flip Die"), MsgIcon::Warning);
        return false;
    }
    s.DiePicture = s.Technology ? picture.mirrored(true, false) : picture;
    ScaleWorld(s, file);
    return true;
}

} // namespace tess
