#pragma once

#include "core/ToolWindowController.h"

#include <array>

namespace tess {

// The "Step and Repeat" window: appends copies of one die pad, copy k lying k times the offset
// away from it. The die view's step-and-repeat tool opens it on the picked pad; the commands
// SR.. drive it too.
class StepRepController : public ToolWindowController {
public:
    explicit StepRepController(Services services);

    // Boxes: 0 "Pad No." (read-only), 1 "X Offset", 2 "Y Offset", 3 "Steps".
    std::array<QString, 4> SnR;
    // The name of the source pad as the SR line names it; when a pad has this name it is the
    // source, else the position in "Pad No." is.
    QString SourceName;

    // Captions and tool tips: L(0..3), Cmd(0..2), the window.
    QString Caption = QStringLiteral("Step and Repeat");
    std::array<QString, 4> LCaption{QStringLiteral("X Offset"), QStringLiteral("Y Offset"), QStringLiteral("Steps"),
                                    QStringLiteral("Pad No.")};
    std::array<QString, 3> CmdCaption{QStringLiteral("Apply"), QStringLiteral("Cancel"), QStringLiteral("OK")};
    std::array<QString, 4> LTip;
    std::array<QString, 4> SnRTip;
    std::array<QString, 3> CmdTip;

    // The tool's pick: loads the window (hidden) with the pad's position and name as source.
    void SetSourcePad(int padIndex);
    // The die view's step-and-repeat tool released the mouse: each selected pad, in table
    // order (normally the one picked), becomes the source, the pick is armed, its SR line is
    // logged, and the window is shown (owned by the main window with Tools Always on Top).
    void PickSelectedPads();
    // 0 Apply, 1 Cancel, 2 OK. False when the copies were refused because the source pad does
    // not exist (a replayed pad number out of range), or because the design cannot hold that
    // many more pads (with a message): nothing is appended or logged then.
    bool HandleStepRepeatButton(int index);
    // A box gets or loses the focus; Enter released in it (the next control: box 1..3, or 4
    // for the Apply button; the box itself when the focus stays).
    void FocusIn(int box);
    void FocusOut(int box);
    int EnterReleased(int box);
    void CommitStepRepValue(int box);
    // The precision changed: the boxes show their values in the new one at once, the focused
    // box's text from before the edit too, so that leaving that box is no edit.
    void PrecisionChanged();

    // Whether a Steps value asks for a count a design could ever hold (1 to MaxPads).
    static bool StepsInRange(float steps);
    // "Pad No." follows its pad through the design's changes.
    bool follow() override;

    std::function<void()> changed;

protected:
    void onLoad() override;
    void onActivate() override;
    void onClose(bool byUser) override;

private:
    void notify();
    QString boxFormat(int box) const;
    int focusedBox_ = -1;
    int sourcePad() const;
    void refuseSteps(const QString &text);
};

} // namespace tess
