#pragma once

// The steps several die tools share: the hit tests and pad geometry, logging and redrawing,
// the die size check, and the hover picks of a pad or a handle under the mouse.

#include "core/DiePad.h"
#include "core/Services.h"
#include "editing/tools/DieTool.h"

#include <QString>

namespace tess {

struct ProgramState;
struct DieToolHost;
class DieToolController;

namespace dietools {

inline const QString kY = QStringLiteral("Y");

inline bool is(const QString &a, const char *b) { return a == QLatin1String(b); }

// Strict inside test: a point on an edge is outside.
inline bool inside(float px, float py, float x1, float y1, float x2, float y2)
{
    return x1 < px && px < x2 && y1 < py && py < y2;
}

// The same for corners in any order.
bool inBox(float px, float py, float x1, float y1, float x2, float y2);

void centre(DiePad &p);
void wbpCentre(DiePad &p);

// A picture coordinate as the outline lines write it: no fixed decimals, up to 7 digits.
QString plain(float v);

// The index of the first pad of that name, -1 for none.
int indexOfName(const ProgramState &s, const QString &name);

// What every tool reaches: the design, the services and the controller's shared fields.
class ToolSteps {
public:
    ToolSteps(Services services, DieToolController &controller);

    Services sv;
    ProgramState &s;
    DieToolController &c;
    DieToolHost &host;

    void log(const QString &line);
    void redraw();
    // After a pad is made: the pad page shows it, and it is the only pad selected (the page's
    // refresh shows and marks its first pad on the way).
    void showNewPad(int pad);
    // "Enter Die Size Information" when a scale is zero.
    bool scalesOrMessage();
    void sizeMessage();
    // The pad or bond pad under the mouse becomes the picked one.
    void pickHover(int button, float px, float py);
    // The outline's or the pad's handle under the mouse.
    void handleHover(float px, float py);
    // The hover pick of the modes that pick by moving over a pad; true when the move ends there.
    bool hoverPickStep(const ToolEvent &e);
};

} // namespace dietools
} // namespace tess
