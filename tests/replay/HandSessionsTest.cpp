// Sessions with work done by hand in the die view and the windows: what the mouse did, its run
// log replays on a fresh start.

#include "support/ReplayCheck.h"

#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "mainwin/ui/TessalineApp.h"
#include "paddialogs/RenumController.h"

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::test;

namespace {

constexpr int kNoButton = 0, kLeft = 1;

// A pin list of eight pads, listed out of side order.
ReplayDesign mixedPinList()
{
    return {QStringLiteral(TEST_DATA_DIR "/replay/side-order"), QString(), {}};
}

int padIndex(const ProgramState &s, const QString &name)
{
    for (size_t i = 0; i < s.Pads.size(); ++i)
        if (s.Pads[i].PadName == name)
            return int(i);
    return -1;
}

// A click on a pad's centre, after the hover that picks it (the mouse gives view places:
// picture units times the zoom).
void clickPad(TessalineApp &app, const QString &name)
{
    const int i = padIndex(app.state, name);
    ASSERT_GE(i, 0) << name.toStdString();
    const float x = app.state.Pads[size_t(i)].X * app.state.Zoom, y = app.state.Pads[size_t(i)].Y * app.state.Zoom;
    app.dieTools->MouseMove(kNoButton, 0, x, y);
    app.dieTools->MouseDown(kLeft, 0, x, y);
    app.dieTools->MouseUp(kLeft, 0, x, y);
}

// Auto Renumber by hand: the dialog's direction and "Select Pin #1", the pads put in side order
// as the entry does when the dialog closes, then the click on pin 1.
TEST(HandSessions, AutoRenumberByTheMouseReplays)
{
    for (const int direction : {0, 1}) {
        ReplayOptions o;
        o.byHand = [direction](TessalineApp &app) {
            RenumController &renum = app.controller.renum();
            renum.load();
            renum.OptClick(direction);
            renum.HandleAutoRenumberButton(0);
            ASSERT_EQ(app.state.EditMode, QStringLiteral("AutoRenumber"));
            GetEdges(app.state);
            clickPad(app, QStringLiteral("3"));
        };
        const ReplayResult r = checkReplay({QStringLiteral("FLPLA=%WORK%/Mixed.PinList")}, mixedPinList(), o);
        EXPECT_TRUE(r.passed) << "direction " << direction << "\n" << r.report().toStdString();
        EXPECT_TRUE(r.runLog.contains(QStringLiteral("RASP1>RenumberAutoPin1=3"))) << r.report().toStdString();
    }
}

} // namespace
