#pragma once

#include "core/ToolWindowController.h"

#include <QStringList>

#include <array>
#include <vector>

namespace tess {

// The "Split Ring Editor" window: gaps cut into ring-style tiers. It adds a split in the
// middle of a side, moves the ticked splits along their side within the ring, centres them,
// changes the gap of the selected ones and removes the ticked ones; the list shows one line
// per split of SplitRings.
class SplitRingController : public ToolWindowController {
public:
    explicit SplitRingController(Services services);

    // Controls.
    std::array<bool, 4> TirEnabled{};
    int TirChosen = -1;                 // tier option chosen, -1 none
    std::array<QString, 4> TirTyp;
    int EdgeChosen = 0;                 // 0 Top, 1 Left, 2 Bottom, 3 Right
    QString SRGap = QStringLiteral("10");
    QString Stp = QStringLiteral("10");
    QStringList SplitLst;               // line i shows SplitRings[i]
    std::vector<bool> Ticks;            // the tick of each line

    // Captions and tool tips (Cmd 0 and 6, Edge 0..3, L 0,1,2,7,8 as 0..4, Tir 0..3).
    QString Caption = QStringLiteral("Split Ring Editor");
    std::array<QString, 7> CmdCaption{QStringLiteral("Add"), {}, {}, {}, {}, {}, QStringLiteral("Remove")};
    std::array<QString, 7> CmdTip;
    std::array<QString, 4> EdgeCaption{QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Bottom"),
                                       QStringLiteral("Right")};
    std::array<QString, 4> EdgeTip;
    std::array<QString, 5> LCaption{QStringLiteral("Tier"), QStringLiteral("Type"), QStringLiteral("Step"),
                                    QStringLiteral("Split Gap"), QStringLiteral("Edge")};
    std::array<QString, 5> LTip;
    std::array<QString, 4> TirCaption{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4")};
    std::array<QString, 4> TirTip;
    std::array<QString, 4> TirTypTip;
    QString ListTip, GapTip, StepTip;

    // Load set-up: place, captions, tier options, list.
    void InitSplitRingEditor();
    // The place stored when the window was last closed (twips); the set-up puts the window
    // back there, also when the menu runs it on the open window. `left`/`top` follow drags.
    int StoredLeft = 0, StoredTop = 0;
    // The tier options from the tiers: the lowest active ring tier ends chosen.
    void SetTierOptions();
    void LoadList();
    void LoadListLine(int i);
    // The text of list line i.
    QString ListLine(int i) const;
    // 0 add, 1 move left, 2 up, 3 right, 4 down, 5 centre, 6 remove.
    void HandleSplitRingButton(int index);
    void CommitSplitGap();
    void CommitSplitStep();
    // The value boxes: 0 SRGap, 1 Stp.
    void FocusIn(int box);
    void FocusOut(int box);
    // The precision changed: the boxes show their values in the new one at once, the focused
    // box's text from before the edit too, so that leaving that box is no edit.
    void PrecisionChanged();
    // A click on an edge option (also when a replay sets it).
    void EdgeClick(int index);
    // The mouse released over a tier option.
    void TierMouseUp(int index);
    // The mouse released over the list: the ticks become the selection and are logged.
    void ListMouseUp();
    // Keys: Home and the arrows press the centre and move buttons.
    void KeyDown(int keyCode);
    bool AnySplitSelected() const;
    // The tier options and the list follow the tiers and the splits of the design.
    bool follow() override;
    // No line ticked (the die view's Esc deselects the splits).
    void ClearTicks();
    // Another window became active: the die view's background layer, splits included, is
    // drawn again.
    void Deactivated();

    // Gaps dragged in the die view: their places when the drag started, and the drop. The drop
    // puts them back and makes the same moves with the move buttons, the step box set to each
    // distance by its own line (and set back after), so that the drag is logged as lines that
    // replay it; the list selection is logged first where those moves need another one.
    // `deselect`: the drop comes from a cancel that unselects every gap next, which is logged too.
    void DragStarted();
    void DragEnded(bool deselect);

    // What the editor holds, taken aside before a command that may fail half way and put back
    // when it failed: its later lines then act as they do where the command never ran.
    struct Kept {
        std::array<bool, 4> TirEnabled{};
        int TirChosen = -1;
        std::array<QString, 4> TirTyp;
        int EdgeChosen = 0;
        QString SRGap, Stp;
        QStringList SplitLst;
        std::vector<bool> Ticks;
    };
    Kept kept() const;
    void putBack(const Kept &k);

    std::function<void()> changed;

protected:
    void onLoad() override;
    void onActivate() override;
    void onEsc() override;
    void onClose(bool byUser) override;

private:
    void notify();
    // A step line of a drag's drop.
    void logDragStep(const QString &step);
    int focusedBox_ = -1;
    void selectExactly(const std::vector<bool> &rows);
    std::vector<float> dragStart_;
    bool dragging_ = false;
    void moveTicked(int button);
};

} // namespace tess
