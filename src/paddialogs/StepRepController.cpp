#include "paddialogs/StepRepController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "paddialogs/DialogText.h"
#include "tiers/Snap.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace tess {

StepRepController::StepRepController(Services services)
    : ToolWindowController(services, QStringLiteral("StepRep"), QStringLiteral("Step and Repeat"), false)
{
    esc = EscKind::CommonCancel;
    redrawOnDrag = true;
}

void StepRepController::notify()
{
    if (changed)
        changed();
}

void StepRepController::onLoad()
{
    const QString zero = FormatNumber(0, services_.state.DiePrecision);
    SnR = {QString(), zero, zero, QStringLiteral("0")};
    SourceName.clear();
    // A window kept from the last load still shows its old values; until it shows these, a
    // focus it gets writes the old ones back (an OK then stepping a pad no line chose).
    notify();
}

void StepRepController::onActivate()
{
    const ProgramState &s = services_.state;
    static const char *const lItems[4] = {"XOFFSET", "YOFFSET", "STEPS", "PADNO"};
    static const char *const cItems[3] = {"APPLY", "CANCEL", "OK"};
    takeText(s.LabelTable, "STEPREPEAT", "FORM", QStringLiteral("CAPTION"), "STEPANDREPEAT", Caption);
    for (int k = 0; k < 4; ++k)
        takeText(s.LabelTable, "STEPREPEAT", "L", QString::number(k), lItems[k], LCaption[size_t(k)]);
    for (int k = 0; k < 3; ++k)
        takeText(s.LabelTable, "STEPREPEAT", "CMD", QString::number(k), cItems[k], CmdCaption[size_t(k)]);
    if (s.ToolTip) {
        // The label's tip also goes to its box: X Offset on SnR(1), ..., Pad No. on SnR(0).
        for (int k = 0; k < 4; ++k) {
            takeText(s.ToolTipTable, "STEPREPEAT", "L", QString::number(k), lItems[k], LTip[size_t(k)]);
            takeText(s.ToolTipTable, "STEPREPEAT", "L", QString::number(k), lItems[k], SnRTip[size_t((k + 1) % 4)]);
        }
        for (int k = 0; k < 3; ++k)
            takeText(s.ToolTipTable, "STEPREPEAT", "CMD", QString::number(k), cItems[k], CmdTip[size_t(k)]);
    } else {
        LTip = {};
        SnRTip = {};
        CmdTip = {};
    }
    notify();
}

void StepRepController::onClose(bool byUser)
{
    ProgramState &s = services_.state;
    if (byUser)
        log(QStringLiteral("SREND>StepRepeatEnd"));
    s.PickArmed.clear();
    s.EditMode.clear();
    clearPadSelection();
    log(QStringLiteral("SRCANCEL>StepRepCancel"));
    cancelTool();
}

void StepRepController::SetSourcePad(int padIndex)
{
    load();
    const ProgramState &s = services_.state;
    SnR[0] = QString::number(padIndex + 1);
    SourceName = padIndex >= 0 && padIndex < int(s.Pads.size()) ? s.Pads[size_t(padIndex)].PadName : QString();
    notify();
}

void StepRepController::PickSelectedPads()
{
    ProgramState &s = services_.state;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        if (s.Pads[size_t(i)].Selected.isEmpty())
            continue;
        SetSourcePad(i);
        s.PickArmed = QStringLiteral("Y");
        log(QStringLiteral("SR>StepRepeat=") + CommandArg(s.Pads[size_t(i)].PadName));
        show(s.ToolsAlwaysOnTop);
    }
}

bool StepRepController::follow()
{
    if (SnR[0].isEmpty())
        return false;
    // "Pad No." names the source where it stands now; a source the design no longer holds (a
    // new design, the pads removed) is no longer named.
    const int at = sourcePad();
    const QString shown = at >= 0 && at < int(services_.state.Pads.size()) ? QString::number(at + 1) : QString();
    if (shown == SnR[0])
        return false;
    SnR[0] = shown;
    if (shown.isEmpty())
        SourceName.clear();
    return true;
}

int StepRepController::sourcePad() const
{
    const auto &pads = services_.state.Pads;
    const int at = RoundHalfEven(TextToNumber(SnR[0]) - 1);
    if (at >= 0 && at < int(pads.size()) && pads[size_t(at)].PadName == SourceName)
        return at;
    if (!SourceName.isEmpty())
        for (int i = 0; i < int(pads.size()); ++i)
            if (pads[size_t(i)].PadName == SourceName)
                return i;
    return at;
}

bool StepRepController::StepsInRange(float steps)
{
    return steps >= 1 && steps <= float(MaxPads);
}

void StepRepController::refuseSteps(const QString &text)
{
    services_.prompter.message(QStringLiteral("%1 steps cannot be made: a design holds at most %2 die pads, and this "
                                              "one has %3.")
                                   .arg(text.trimmed())
                                   .arg(MaxPads)
                                   .arg(services_.state.Pads.size()),
                               Caption, MsgIcon::Warning);
}

bool StepRepController::HandleStepRepeatButton(int index)
{
    load();
    ProgramState &s = services_.state;
    if (index == 1) {
        close();
        return true;
    }
    if (index != 0 && index != 2)
        return true;
    if (SnR[0].isEmpty() || SnR[1].isEmpty() || SnR[2].isEmpty() || TextToNumber(SnR[3]) == 0)
        return true;
    const int p = sourcePad();
    if (p < 0 || p >= int(s.Pads.size()))
        return false;
    const DiePad src = s.Pads[size_t(p)];
    const float dx = TextToNumber(SnR[1]), dy = TextToNumber(SnR[2]);
    const int m = RoundHalfEven(TextToNumber(SnR[3]) - 1);
    if (m >= MaxPads - int(s.Pads.size())) {
        refuseSteps(SnR[3]);
        return false;
    }
    // Each copy is named by its own position, counted from 1, unless a pad has that name
    // already; the names only grow, so one pass over the pads' names finds them all.
    QSet<QString> names;
    names.reserve(qsizetype(s.Pads.size()) + m + 1);
    for (const DiePad &pad : s.Pads)
        names.insert(pad.PadName);
    int next = 0;
    for (int k = 1; k <= m + 1; ++k) {
        DiePad copy;
        copy.X1 = src.X1 + dx * float(k) * s.ScaleX;
        copy.X2 = src.X2 + dx * float(k) * s.ScaleX;
        copy.Y1 = src.Y1 - dy * float(k) * s.ScaleY;
        copy.Y2 = src.Y2 - dy * float(k) * s.ScaleY;
        // A copy is a pad of the base die, whose box is kept in order (a stacked-die source
        // keeps its loader's order, Y1 the larger); a reopen orders it so, too.
        if (copy.X1 > copy.X2)
            std::swap(copy.X1, copy.X2);
        if (copy.Y1 > copy.Y2)
            std::swap(copy.Y1, copy.Y2);
        copy.recomputeCentre();
        next = std::max(next, int(s.Pads.size()) + 1);
        while (names.contains(QString::number(next)))
            ++next;
        copy.PadName = QString::number(next);
        names.insert(copy.PadName);
        s.Pads.push_back(copy);
    }
    services_.view.drawDieData();
    if (index == 0) {
        if (!s.CalledByCode)
            log(QStringLiteral("SRAPPLY>StepRepApply"));
        notify();
        return true;
    }
    // OK's line goes before the close's, so that a replay makes the copies before it closes.
    log(QStringLiteral("SROK>StepRepOK"));
    close();
    s.PickArmed.clear();
    clearPadSelection();
    return true;
}

QString StepRepController::boxFormat(int box) const
{
    return box == 3 ? QStringLiteral("0") : services_.state.DiePrecision;
}

void StepRepController::FocusIn(int box)
{
    load();
    focusedBox_ = box;
    if (box == 0)
        TD = SnR[0];
    else
        BoxFocusIn(SnR[size_t(box)], boxFormat(box));
    notify();
}

void StepRepController::FocusOut(int box)
{
    load();
    focusedBox_ = -1;
    if (box == 0)
        return;
    // A count the design could never hold goes back to the one before it.
    if (box == 3 && !SnR[3].trimmed().isEmpty() && TextToNumber(SnR[3]) > float(MaxPads)) {
        refuseSteps(SnR[3]);
        SnR[3] = TD;
        notify();
        return;
    }
    SnR[size_t(box)] = NormaliseBox(SnR[size_t(box)], boxFormat(box));
    // So does a count below one: its line would be refused when the session is replayed.
    if (box == 3 && SnR[3] != TD && !StepsInRange(TextToNumber(SnR[3]))) {
        services_.prompter.message(QStringLiteral("The number of steps must be at least 1."), Caption,
                                   MsgIcon::Warning);
        SnR[3] = TD;
        notify();
        return;
    }
    if (SnR[size_t(box)] != TD)
        CommitStepRepValue(box);
    notify();
}

void StepRepController::PrecisionChanged()
{
    if (!loaded)
        return;
    // The offsets are in the precision; the pad name and the count are not.
    for (int box : {1, 2}) {
        if (!SnR[size_t(box)].isEmpty())
            SnR[size_t(box)] = NormaliseBox(SnR[size_t(box)], boxFormat(box));
        if (focusedBox_ == box && !TD.isEmpty())
            TD = NormaliseBox(TD, boxFormat(box));
    }
    notify();
}

int StepRepController::EnterReleased(int box)
{
    return box == 0 ? 0 : box + 1;
}

void StepRepController::CommitStepRepValue(int box)
{
    const QString &text = SnR[size_t(box)];
    TD = text;
    if (box == 1)
        log(QStringLiteral("SRX>StepRepXOffset=") + text);
    else if (box == 2)
        log(QStringLiteral("SRY>StepRepYOffset=") + text);
    else if (box == 3)
        log(QStringLiteral("SRS>StepRepSteps=") + text);
}

} // namespace tess
