#pragma once

#include "core/ToolWindowController.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tess {

// The "Die Attach Pad" window: the style (Solid, Hatch, None) with its hatch rows, columns and
// width, the margin, the inner ring attach (Corner, Side, Both, None) with its width, count
// and the Ortho choice. Nothing reaches the settings before Apply or OK.
class AttachController : public ToolWindowController {
public:
    explicit AttachController(Services services);

    // ---- Controls ----
    // Options: 0 Solid, 1 Hatch, 6 None (style); 2 Corner, 3 Side, 4 Both, 5 None (ring).
    std::array<bool, 7> Opt{};
    // Value boxes: 0 rows, 1 columns, 2 hatch width, 3 margin, 4 ring width, 5 ring count.
    std::array<QString, 6> V;
    std::array<bool, 6> VEnabled{};
    std::array<bool, 6> LEnabled{}; // the labels beside the boxes
    bool Ortho = false;             // "Ortho Attach to Side"
    QString TPdat;                  // the text a value box had when it got the focus
    // Where the keyboard focus is: a value box 0..5, kApplyFocus, or -1 for none of them.
    static constexpr int kApplyFocus = 6;
    int focus = -1;
    int picture = 0;                // the preview image in front, 0..16
    std::array<QString, 3> frameCaption;
    std::array<QString, 7> optCaption;
    std::array<QString, 6> labelCaption;
    std::array<QString, 3> cmdCaption;
    std::array<QString, 7> optToolTip;
    std::array<QString, 6> labelToolTip; // also the tool tip of the value box beside it
    std::array<QString, 3> cmdToolTip;
    QString caption = QStringLiteral("Die Attach Pad");
    float FrmL = 0, FrmT = 0;       // the place the die view was last redrawn for

    // The open window shows the controls again: a command changed them behind its back.
    std::function<void()> refreshWindow;
    void changed()
    {
        if (refreshWindow)
            refreshWindow();
    }

    // ---- Handlers ----
    // Fills the controls from the settings, as opening the window does.
    void FillFromSettings();
    // Chooses an option; when it was not chosen yet its Click (the enabling rules) runs.
    void ChooseOption(int index);
    // The buttons: 0 Apply, 1 Cancel, 2 OK.
    void HandleDieAttachButton(int index);
    void UpdatePic();
    void HandleAttachOptionClick(int index);
    void HandleAttachOptionMouseUp(int index);
    void OrthoMouseUp();
    QString orthoLine() const;
    void VGotFocus(int index);
    // Only Enter (13) acts: the focus moves to the next box (the value left is committed).
    void HandleAttachValueKeyUp(int index, int key);
    void VLostFocus(int index);
    void CommitAttachValue(int index);
    // Moves the keyboard focus (the box left loses it, the box reached gets it).
    void setFocus(int index);
    // Pointer over an option, a frame (0..2) or the window's background.
    void OptionMouseMove(int index);
    void FrameMouseMove(int index);
    void FormMouseMove(float left, float top);
    // Esc: the die view's current tool is cancelled; the window stays.
    void KeyDown(int key);
    // Captions and tool tips from the language tables.
    void Activate();

    // The precision changed: every value box shows its text in the new one, as the focus
    // reaching it would, so what Apply takes does not hang on where the focus went before.
    void PrecisionChanged();
    // The display text of a value box's content: whole numbers for 0, 1 and 5, the precision
    // for 2, 3 and 4.
    QString displayText(int index, const QString &text) const;

    // The controls follow settings changed elsewhere since they were filled or applied.
    bool follow() override;

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    void store();
    QStringList settingsNow() const;
    QStringList filledFrom_; // the settings the controls were last filled from or applied as
};

} // namespace tess
