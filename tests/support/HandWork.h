#pragma once

// Work done by hand in the die view of a program started in-process, as the mouse does it.

#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "mainwin/ui/TessalineApp.h"

#include <QPointF>
#include <QString>

namespace tess::test {

inline constexpr int kNoButton = 0, kLeft = 1;

// The first pad of that very name, or -1.
inline int padIndex(const ProgramState &s, const QString &name)
{
    for (size_t i = 0; i < s.Pads.size(); ++i)
        if (s.Pads[i].PadName == name)
            return int(i);
    return -1;
}

// A drag from one picture point to another in a few uneven steps, buttons as the tools take
// them (the hover before the press picks what is under the mouse).
inline void dragPicture(TessalineApp &app, QPointF from, QPointF to)
{
    const float z = app.state.Zoom;
    app.dieTools->MouseMove(kNoButton, 0, float(from.x()) * z, float(from.y()) * z);
    app.dieTools->MouseDown(kLeft, 0, float(from.x()) * z, float(from.y()) * z);
    for (const double f : {0.13, 0.41, 0.77, 1.0}) {
        const QPointF p = from + (to - from) * f;
        app.dieTools->MouseMove(kLeft, 0, float(p.x()) * z, float(p.y()) * z);
    }
    app.dieTools->MouseUp(kLeft, 0, float(to.x()) * z, float(to.y()) * z);
}

} // namespace tess::test
