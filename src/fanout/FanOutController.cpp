/*
 * Holds the state of the window and turns its events into log lines and engine calls. The handlers
 * of the boxes change or log the controller's own fields; copySettings hands these to the engine's
 * settings and the program state, before a button's action and again on close. Clearing and
 * executing are the engine's work, and its log text is shared through FOTxt(). Activation redraws
 * the die view and reloads the texts.
 */
#include "fanout/FanOutController.h"

#include "language/LanguageFile.h"

#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Indexed like FoOpt, so both must keep the same order.
const char *const kOptionLines[8] = {"FOCB>FanOutClearBefore=", "FOCG>FanOutCenterGroup=", "FOCA>FanOutCenterAngle=",
                                     "FOL>FanOutLeft=",          "FOR>FanOutRight=",       "FOT>FanOutTop=",
                                     "FOB>FanOutBottom=",        "FOAC>FanOutAccelerate="};

QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A whole number text of a value, as every "0" box of the program shows it.
QString wholeText(float value)
{
    return FormatNumber(value, QStringLiteral("0"));
}

} // namespace

FanOutController::FanOutController(Services services)
    : ToolWindowController(services, QStringLiteral("FanOut"), QStringLiteral("Fan Out"), false),
      engine(services)
{
    // Called here, when the engine member exists, since onLoad clears the text the engine holds.
    onLoad();
}

void FanOutController::onLoad()
{
    // All eight options start checked. Effort is not reset here and keeps its value.
    FoOpt.fill(true);
    centerAngleEnabled = true;
    Opt = 0;
    TOR = QStringLiteral("0");
    TD.clear();
    Order = false;
    Edgs = false;
    FOTxt().clear();
}

void FanOutController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    // Every close logs the Cancel button's line, and a replay of it takes the boxes as that
    // button does: a close by any other way takes them too (Keep Pin Order and Keep Edges
    // order the pads of the next export).
    copySettings();
    log(QStringLiteral("FOCANCEL>FanOutCancel"));
}

QString FanOutController::optionLine(int index) const
{
    return QString::fromLatin1(kOptionLines[index]) + yesNo(FoOpt[size_t(index)]);
}

QString FanOutController::orderLine() const { return QStringLiteral("FOKP>FanOutKeepPinOrder=") + yesNo(Order); }
QString FanOutController::edgsLine() const { return QStringLiteral("FOKE>FanOutKeepEdges=") + yesNo(Edgs); }

void FanOutController::HandleFanOutOptionClick(int)
{
    // Only the usability changes: FoOpt[2] keeps its check and is still copied to the settings.
    centerAngleEnabled = FoOpt[1];
}

void FanOutController::FoOptMouseUp(int index)
{
    // optionLine indexes its table unchecked, so the range is tested here.
    if (index >= 0 && index < 8)
        log(optionLine(index));
}

void FanOutController::OptMouseUp(int index)
{
    log(index == 0 ? QStringLiteral("FOA>FanOutAll") : QStringLiteral("FOS>FanOutSelected"));
}

void FanOutController::OrderMouseUp() { log(orderLine()); }
void FanOutController::EdgsMouseUp() { log(edgsLine()); }
void FanOutController::EffortMouseUp() { log(QStringLiteral("FOE>FanOutEffort=") + QString::number(Effort)); }

void FanOutController::TORGotFocus()
{
    TOR = wholeText(TextToNumber(TOR));
    // TD keeps the tidied text, so a mere difference in format is not taken for an edit when the
    // focus leaves.
    TD = TOR;
}

bool FanOutController::TORKeyUp(int key)
{
    return key == 13;
}

void FanOutController::TORLostFocus()
{
    // With 20 in the box on focus and 150 typed, v becomes 100, the text differs from TD and the
    // line with 100 is logged. TD then takes the new text, so losing the focus again without an
    // edit logs nothing.
    float v = TextToNumber(TOR);
    if (v > 100)
        v = 100;
    if (v < 0)
        v = 0;
    TOR = wholeText(v);
    if (TOR != TD) {
        TD = TOR;
        log(QStringLiteral("FOTO>FanOutTierOverRun=") + TOR);
    }
}

void FanOutController::KeyDown(int key)
{
    if (key == 27)
        cancelTool();
}

void FanOutController::Activate()
{
    services_.view.processEvents();
    {
        // Lives for this one redraw: the block ends it before the texts are loaded.
        ScopedValue<bool> noClear(services_.state.NoClear[0], true);
        services_.view.drawDieData();
    }
    ApplyLanguage();
}

void FanOutController::ApplyLanguage()
{
    const ProgramState &s = services_.state;
    static const char *const optItems[8] = {"CLEAROPTION", "CENTERGROUP", "CENTERANGLE", "LEFT",
                                            "RIGHT",       "TOP",         "BOTTOM",      "FANOUTACCELERATION"};
    static const char *const lItems[3] = {"EFFORT", "MAX", "TIEROVERRUN"};
    static const char *const cmdItems[3] = {"CLEAR", "EXECUTE", "CANCEL"};
    // Captions know no "Accelerate" box; tool tips know the slider, the log box and the
    // Tier Over Run box besides, and no window caption.
    auto take = [](const std::vector<LanguageEntry> &table, Texts &t, bool toolTips) {
        auto text = [&](const char *control, int index, const char *item, QString &target) {
            if (auto v = textByParts(table, QStringLiteral("FANOUT"), QLatin1String(control), QString::number(index),
                                     QLatin1String(item)))
                target = *v;
        };
        for (int i = 0; i < (toolTips ? 8 : 7); ++i)
            text("FOOPT", i, optItems[i], t.foOpt[size_t(i)]);
        text("OPT", 0, "ALL", t.opt[0]);
        text("OPT", 1, "SELECTED", t.opt[1]);
        text("ORDER", 0, "KEEPPINORDER", t.order);
        text("EDGS", 0, "KEEPEDGES", t.edgs);
        for (int i = 0; i < 3; ++i) {
            text("L", i, lItems[i], t.l[size_t(i)]);
            text("CMD", i, cmdItems[i], t.cmd[size_t(i)]);
        }
        if (toolTips) {
            text("L", 0, "EFFORT", t.effort);
            text("FOTXT", 0, "TEXT", t.fotxt);
            text("TOR", 0, "TIEROVERRUN", t.tor);
        } else if (auto v = textByParts(table, QStringLiteral("FANOUT"), QStringLiteral("FORM"),
                                        QStringLiteral("CAPTION"), QStringLiteral("FANOUT"))) {
            t.form = *v;
        }
    };
    take(s.LabelTable, Captions, false);
    // Emptied first, so no older tip stays where the table has no entry or tips are off. Captions
    // are not emptied, and a missing entry leaves the earlier text.
    ToolTips = {};
    if (s.ToolTip)
        take(s.ToolTipTable, ToolTips, true);
}

void FanOutController::copySettings()
{
    ProgramState &s = services_.state;
    FanOutSettings &f = engine.settings;
    // Reads and limits the text itself, so it does not depend on TORLostFocus having run. In the
    // default rounding mode halves go to the even number: 12.5 gives 12.
    f.TierOverRun = int(std::nearbyint(std::clamp(double(TextToNumber(TOR)), 0.0, 100.0)));
    // These two go to the program state, where ClearFanOut reads FoKeepPinOrder.
    s.FoKeepPinOrder = Order;
    s.FoKeepEdges = Edgs;
    f.Clear = FoOpt[0];
    f.CenterGroups = FoOpt[1];
    f.CenterWireAngle = FoOpt[2];
    f.Left = FoOpt[3];
    f.Right = FoOpt[4];
    f.Top = FoOpt[5];
    f.Bottom = FoOpt[6];
    f.Accelerate = FoOpt[7];
    f.All = Opt == 0;
    f.Effort = Effort;
}

void FanOutController::clearAndRedraw()
{
    engine.ClearFanOut();
    if (!services_.state.SD_FileName.isEmpty())
        engine.ClearFanOut();
    services_.view.drawDieData();
}

void FanOutController::HandleFanOutButton(int index)
{
    FOTxt().clear();
    // Copied before the switch, so that clearing and executing both work with the boxes as they
    // stand now.
    copySettings();
    services_.view.processEvents();
    switch (index) {
    case 0:
        log(QStringLiteral("FOCLEAR>FanOutClear"));
        clearAndRedraw();
        break;
    case 1:
        log(QStringLiteral("FOEXE>FanOutExecute"));
        FOTxt().clear();
        if (FoOpt[0])
            clearAndRedraw();
        engine.ExecuteFanOut();
        break;
    case 2:
        // The Cancel line is not logged here because onClose writes it.
        close(true);
        break;
    default:
        break;
    }
}

} // namespace tess
