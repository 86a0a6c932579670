#pragma once

#include "core/ToolWindowController.h"

#include <QString>

#include <array>
#include <functional>

namespace tess {

// The "DXF Select" window: what a DXF export writes (eight groups, the label height, 2D or
// 3D) and the 3D bond wire setup (loop heights and extensions), which a setup file can load
// and save. Its OK copies the controls into the DXF options of the program state; the
// writer reads only those.
class DXFselectController : public ToolWindowController {
public:
    explicit DXFselectController(Services services);

    // ---- Controls ----
    bool R12 = true;   // "R12" chosen ("R2007" is never offered)
    bool View3D = true; // "3D" chosen, else "2D"
    // "Die Outline", "Attach Pad", "Die Pad", "Wire Bond Pad", "Wires", "Rings", "Guides", "Text".
    std::array<bool, 8> Chk{};
    QString TH;        // label height
    QString FileTitle; // the setup file last loaded or saved, without folder
    std::array<QString, 5> WBsu;  // base loop height and extension, stack loop height and
    std::array<bool, 5> WBsuEnabled{}; // extension, stitch extension
    QString TD;        // the text the focused box had when it got the focus
    // The focused text box: 0 TH, 1..5 WBsu(0..4), kOkFocus, kSaveFocus, or -1.
    static constexpr int kOkFocus = 6, kSaveFocus = 7;
    int focus = -1;
    bool frame3DVisible = true;
    int height = 0;    // twips, laid out by LayOutDXFselect
    QString caption = QStringLiteral("DXF Select");
    std::array<QString, 2> frameCaption{QStringLiteral("OutPut Select "), QStringLiteral("3D Bond Wire Setup ")};
    std::array<QString, 8> chkCaption;
    std::array<QString, 6> labelCaption;
    std::array<QString, 5> cmdCaption;
    std::array<QString, 8> chkToolTip;
    std::array<QString, 6> labelToolTip;
    std::array<QString, 5> cmdToolTip;
    std::array<QString, 5> boxToolTip;
    QString thToolTip, fileTitleToolTip, optToolTip;

    // An OK stored the options and the window has not been loaded since: the export by
    // command draws with them instead of fresh defaults.
    bool optionsConfirmed = false;

    // The program folder, where the templates lie.
    QString programFolder;
    // The window layer shows the dialog modally (the export waits); unset: nothing is shown
    // and the export goes on with the options of the last OK.
    std::function<void()> showModal;
    // The open window shows the controls again: a command changed them behind its back.
    std::function<void()> refreshWindow;
    void changed()
    {
        if (refreshWindow)
            refreshWindow();
    }

    // ---- Handlers ----
    // 0 OK, 1 Cancel, 2 Browse, 3 Default, 4 Save.
    void HandleDXFOptionsButton(int index);
    // The DXFDV command: what its line records, a load or the Default button. Always true.
    bool DefaultWireValues();
    void ChooseView(bool threeD);
    void LayOutDXFselect();
    // A mouse release over "2D" (view 0) or "3D" (view 1), and over a check box.
    void ViewMouseUp(bool threeD);
    void ChkMouseUp(int index);
    QString chkLine(int index) const;
    QString boxLine(int box) const; // box 0 TH, 1..5 WBsu
    void BoxGotFocus(int box);
    void BoxKeyUp(int box, int key);
    void BoxLostFocus(int box);
    void setFocus(int box);
    // Reads setup text into the wire boxes; false when a key line held no "=".
    bool ReadSetup(const QByteArray &bytes);
    void Activate();

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    bool buttonClose_ = false; // OK or Cancel is closing the window
    QString formatted(const QString &text) const;
    QString &boxText(int box);
};

// The DXF export: the options dialog, the template copy and the drawing written beside the
// project or to the named file. commandFile empty: the interactive export with its dialogs.
// With a file named by a command no dialog is shown and the file is written or, on any
// failure, left untouched with a message. True when the file was written.
bool ExportDXF(Services services, DXFselectController &dialog, const QString &commandFile = QString());

} // namespace tess
