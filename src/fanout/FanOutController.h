#pragma once

#include "fanout/FanOutEngine.h"
#include "core/ToolWindowController.h"

#include <array>
#include <functional>

namespace tess {

// The "Fan Out" window: the fan-out options, the effort, the tier over-run, the three buttons
// and the log box of the run. The buttons copy the controls into the engine's settings.
class FanOutController : public ToolWindowController {
public:
    explicit FanOutController(Services services);

    // ---- Controls ----
    // Check boxes: 0 "Clear Fanout Before Executing", 1 "Center Groups", 2 "Center Using Wire
    // Angle", 3 "Left", 4 "Right", 5 "Top", 6 "Bottom", 7 "Accelerate".
    std::array<bool, 8> FoOpt{};
    bool centerAngleEnabled = true; // FoOpt(2) is usable only while "Center Groups" is checked
    int Opt = 0;                    // 0 "All", 1 "Selected"
    int Effort = 5;                 // slider 0..10
    QString TOR = QStringLiteral("0");
    QString TD;                     // the Tier Over Run text when the box got the focus
    bool Order = false;             // "Keep Pin Order"
    bool Edgs = false;              // "Keep Edges"
    QString &FOTxt() { return engine.FOTxt; }

    FanOutEngine engine;

    // ---- Handlers ----
    // The buttons: 0 "Clear Fanout", 1 "Ecxecute Fanout", 2 "Cancel".
    void HandleFanOutButton(int index);
    // A check box was set: "Center Using Wire Angle" follows "Center Groups".
    void HandleFanOutOptionClick(int index);
    // The lines a click on a control logs.
    void FoOptMouseUp(int index);
    void OptMouseUp(int index);
    void OrderMouseUp();
    void EdgsMouseUp();
    void EffortMouseUp();
    // The Tier Over Run box: focus, Enter (true: move the focus on) and losing the focus.
    void TORGotFocus();
    bool TORKeyUp(int key);
    void TORLostFocus();
    // Esc in the window: the common cancel of the die view's tool.
    void KeyDown(int key);
    // The window became the active one: the die view is redrawn without clearing it, and the
    // captions and tool tips come from the language tables.
    void Activate();

    // Captions and tool tips from the language tables. An empty caption keeps the window's
    // own; the tool tips are emptied when tool tips are off.
    struct Texts {
        QString form;
        std::array<QString, 8> foOpt;
        std::array<QString, 2> opt;
        QString order, edgs;
        std::array<QString, 3> l; // "Effort", "Max.", "Tier Over Run"
        std::array<QString, 3> cmd;
        QString effort, fotxt, tor; // tool tips only: the slider, the log box, the box
    };
    Texts Captions, ToolTips;
    void ApplyLanguage();

    // Set by the window: shows the controller's values again after a command changed them.
    std::function<void()> refreshWindow;
    void notify()
    {
        if (refreshWindow)
            refreshWindow();
    }

    // The log line of a check box in its current state (FOCB>...=Yes and so on).
    QString optionLine(int index) const;
    QString orderLine() const;
    QString edgsLine() const;

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    void copySettings();
    void clearAndRedraw();
};

} // namespace tess
