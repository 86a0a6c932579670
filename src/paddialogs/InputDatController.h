#pragma once

#include "core/Services.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tess {


// The die size dialog "Die Data": die height and width in microns and the origin of the user
// coordinates. OK stores the size as the project's and the pin list's die size.
// Box 0 holds the height, box 1 the width; origin 0 is "LLC", 1 "Center", -1 none chosen.
class InputDatController {
public:
    explicit InputDatController(Services services);

    // Control values.
    std::array<QString, 2> T;                  // the two value boxes
    std::array<bool, 3> LabelRed{};            // Height, Width, Origin marked missing
    int Org = 1;
    QString TD;                                // the focused box's text when it got the focus
    int FocusedBox = -1;
    bool OkEnabled = false;
    bool Loaded = false;

    // Captions and tool tips, from the language tables at each activation.
    QString Caption = QStringLiteral("Die Data");
    std::array<QString, 3> LabelCaption{QStringLiteral("Height"), QStringLiteral("Width"),
                                        QStringLiteral("Origin")};
    std::array<QString, 2> OrgCaption{QStringLiteral("LLC"), QStringLiteral("Center")};
    std::array<QString, 2> CmdCaption{QStringLiteral("OK"), QStringLiteral("Cancel")};
    std::array<QString, 3> LabelTip;
    std::array<QString, 2> BoxTip;
    std::array<QString, 2> OrgTip;
    std::array<QString, 2> CmdTip;

    // The window became active: captions from the label table, then the tool tips (or, with
    // tool tips off, the labels', options' and buttons' tool tips emptied).
    void Activate();

    // Load set-up: design state (both boxes empty, "Center" chosen).
    void Load();
    // Creates the dialog hidden when it is not loaded.
    void EnsureLoaded();

    // Change of a box's text (typed or set by code).
    void SetText(int box, const QString &text);
    // A box gets or loses the focus.
    void FocusIn(int box);
    void FocusOut(int box);
    // The precision changed: the boxes show their values in the new one at once, the focused
    // box's text from before the edit too, so that leaving that box is no edit.
    void PrecisionChanged();
    // Enter released in a box: the index of the control that gets the focus (0, 1 = boxes,
    // 2 = OK), or the box itself when the focus stays.
    int EnterReleased(int box);
    // Choosing an origin option (only acts when the choice changes).
    void ChooseOrigin(int org);
    // Code clears both options.
    void ClearOrigin();

    void CheckDieSizeEntries();
    void CommitDieSizeValue(int box);
    // 0 = OK, 1 = Cancel.
    void HandleDieSizeButton(int index);
    // Every close (OK, Cancel, close box, unload by the main window).
    void Close();
    // Whether OK stored the boxes since the dialog was last loaded.
    bool Accepted() const { return accepted_; }

    // What the dialog holds, taken aside before a command that may fail half way and put back
    // when it failed: a later OK then stores what it would have stored without the command.
    struct Kept {
        std::array<QString, 2> T;
        std::array<bool, 3> LabelRed{};
        int Org = 1;
        QString TD;
        int FocusedBox = -1;
        bool OkEnabled = false, Loaded = false;
        std::optional<bool> centerBeforeClick;
        bool centerByClick = false, accepted = false;
    };
    Kept kept() const;
    void putBack(const Kept &k);

    // Window side: the values changed; the dialog must close.
    std::function<void()> changed;
    std::function<void()> closeWindow;
    // Shows the dialog modeless, owned by the main window (the command ID).
    std::function<void()> showModeless;

private:
    void notify();
    Services sv_;
    // An option click applies the origin at once; a close without OK takes back what the clicks
    // did: the origin before the first click, and the one the last click chose. A change made
    // elsewhere meanwhile (the Options menu, a pin list's origin) is not the dialog's to undo.
    std::optional<bool> centerBeforeClick_;
    bool centerByClick_ = false;
    bool accepted_ = false;
};

} // namespace tess
