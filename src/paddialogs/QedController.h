#pragma once

#include "core/ToolWindowController.h"

#include <QStringList>

#include <array>
#include <vector>

namespace tess {

// The "Quick Edit" window: lists the selected pads and changes their side, tier or type with
// one button, or swaps the places of two pads of one side. A click of a button logs the
// command line that replays it (the interpreter writes the same lines for its commands), so a
// run log reproduces the window's changes.
class QedController : public ToolWindowController {
public:
    explicit QedController(Services services);

    static constexpr int ButtonCount = 13;

    // Controls.
    QStringList PL;                 // one line per listed pad: its name
    std::vector<int> PLIndex;       // index in Pads of each line's pad
    int PLCurrent = -1;             // the current line, -1 none
    std::array<bool, ButtonCount> CmdEnabled{};
    std::array<bool, ButtonCount> CmdBold{};
    std::array<QString, ButtonCount> CmdCaption;
    std::array<QString, ButtonCount> CmdTip;
    std::array<QString, 4> LCaption;
    std::array<QString, 4> LTip;
    QString PLTip;
    QString Caption = QStringLiteral("Quick Edit");

    // The tab the main window's tool tab strip shows (0 die, 1 wire bond); die tab when unset.
    std::function<int()> toolTab;
    // The window shows the values again.
    std::function<void()> changed;

    // Fills the list from the selected pads in Pads order and sets the buttons' enabling.
    void FrmLd();
    // Runs button 0..12 on the listed pads, then refreshes the window and redraws. False when
    // it refused (a swap of pads that are not two of one side).
    bool HandleQuickEditButton(int index);
    // The command line that replays button `index` on the listed pads (QEE, QET, QEV with the
    // value and the listed names, QESP with the two names); empty when there is none.
    QString ButtonLine(int index) const;
    // A click of button `index` in the window: runs it and logs its line when it acted.
    void ClickButton(int index);
    // Re-inserts the listed pads into Pads by their (new) sides, each side counter-clockwise.
    void MovePads();
    // Exchanges the places of the two selected pads of one side (or says why not and returns
    // false).
    bool SwapPads();
    // A line of the list became current: its pad's side, tier and type in bold.
    void ClickList(int line);

    // The load step that also runs at each activation and after each button: the window goes
    // back to the place it had when it was last closed, and the list shows the selection.
    void LoadStep();

    // The place stored when the window was last closed (twips); `left` and `top` follow drags.
    int StoredLeft = 0, StoredTop = 0;
    // The list shows the pads selected now, by their names now.
    bool follow() override;

protected:
    void onLoad() override;
    void onActivate() override;
    void onClose(bool byUser) override;

private:
    void notify();
};

} // namespace tess
