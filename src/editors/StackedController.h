#pragma once

#include "core/ToolWindowController.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace tess {

struct ProgramState;

// One line of a pin list of the Stacked Device Editor: a pad name and its tick.
struct PinLine {
    QString text;
    bool ticked = false;
};

// The "Stacked Device Editor" window: loads a second die from a KLD file and stacks it on the
// base die, moves, centres and turns it, picks and places its pads into the pin order, stitches
// its pads to base-die pads and keeps the stitches in stitch files. The window in ui/ shows these
// values and calls the handlers; the command executors set the values and call the same.
class StackedController : public ToolWindowController {
public:
    explicit StackedController(Services services)
        : ToolWindowController(services, QStringLiteral("Stacked"), QStringLiteral("Stacked Device Editor"), false)
    {
        esc = EscKind::Own;
        redrawOnDrag = true;
    }

    static constexpr int ButtonCount = 17;
    enum Button {
        Browse = 0, Left = 1, Up = 2, Right = 3, Down = 4, Centre = 5, Remove = 6, UpLeft = 7, UpRight = 8,
        DownRight = 9, DownLeft = 10, Execute = 11, RotateCCW = 12, RotateCW = 13, SaveStitches = 14,
        LoadStitches = 15, Properties = 16
    };

    // ---- The values of the controls ------------------------------------------------------
    QString Stp = QStringLiteral("10"); // step: microns for the moves, degrees for the turns
    QString FilePath0;                 // file name of the stacked die, without folder
    QString FilnFileName;              // the window's file dialog's file name
    int B4 = 0;                        // insert option: 0 "Before", 1 "After"
    bool PandP = false;                // "Pick and Place"
    bool Stch = false;                 // "Stitch Pad to Pad"
    QString PnPtxt, StchTxt;           // the two prompts
    std::array<std::vector<PinLine>, 2> Pins; // "Stacked Pins", "All Pins" / "Base Die Pins"
    std::array<int, 2> PinsCurrent{-1, -1};   // current line of each list; -1 none
    std::array<bool, ButtonCount> CmdEnabled = allButtonsBut({14, 15});
    bool B4Enabled = true;
    // Captions: the language file's at load; the pin lists' modes rewrite L(2), L(3) and Cmd(11).
    QString Caption = QStringLiteral("Stacked Device Editor");
    std::array<QString, 5> LCaption = defaultLabels();
    std::array<QString, ButtonCount> CmdCaption = defaultButtons();
    std::array<QString, 2> B4Caption{QStringLiteral("Before"), QStringLiteral("After")};
    QString PandPCaption = QStringLiteral("Pick and Place");
    QString StchCaption = QStringLiteral("Stitch Pad to Pad");
    // Tool tips, set on activation while tool tips are on (emptied otherwise; the lists keep theirs).
    std::array<QString, 5> LTip;
    std::array<QString, ButtonCount> CmdTip;
    std::array<QString, 2> B4Tip, PinsTip;
    QString FilePathTip, PandPTip, StchTip;
    std::array<QString, 3> TxtTip; // the two prompts and the step box
    bool Cmd16Yellow = false;          // "Properties" shows that its mode is on
    bool keyBoxFocus = false;
    bool stpFocus = false;             // the step box has the focus          // the hidden key box has the focus

    // ---- Handlers -------------------------------------------------------------------------
    // A button of the window. False when the button's work failed or was cancelled.
    bool HandleStackedDeviceButton(int index) { return HandleStackedDeviceButton(index, Stp); }
    // The same, pressed by a command line that put its own step into the box: `stepBefore` is
    // the box's text before it, which a centre replayed from its lines puts back.
    bool HandleStackedDeviceButton(int index, const QString &stepBefore);
    // The moves and the turn, on the step box's value.
    void MoveStackedDie(const QString &h, const QString &v);
    void SDRotateCW(bool counterClockwise);
    // The mode check boxes, released (their value already set).
    void PandP_MU();
    void Stch_MU();
    // A pin list released on its current line.
    void Pins_MU(int list);
    // An insert option clicked.
    void B4_Click(int index);
    // Empties both pin lists and fills them for the modes that are on.
    void LoadPins();
    // The lists filled again (as LoadPins) only when their lines are not the ones the modes give
    // for the pads as they are now; true when they were. The lists are read through this, so what
    // they hold follows the design, not when the window was last activated.
    bool SyncPins();
    // The pin lists follow the pads, the file box the stacked die loaded or removed elsewhere.
    bool follow() override;
    // Pick and place with the current lines of the two lists.
    void MP();
    // A stitch of the current lines of the two lists.
    void StitchPins();
    // The stitch file: write and read (the file from FilnFileName while FileFromCommand is set).
    bool SaveStch();
    bool LoadStch();
    // The step box: getting the focus, losing it, and its commit.
    void StpGotFocus();
    void StpLostFocus();
    void CommitStackedStep();
    // The precision changed: the boxes show their values in the new one at once, the focused
    // box's text from before the edit too, so that leaving that box is no edit.
    void PrecisionChanged();
    // A key pressed in the hidden key box: Home centres, the arrows move.
    void KeyBoxKeyDown(int key);
    // Esc anywhere in the window.
    void Escape();
    // The window became the active window.
    void Activated();
    // The die view's picks: the first line of `name` in a pin list ticked and made current
    // (false when no line bears it); the two picked lines placed as the Move button does, with
    // the lines a pick in the lists logs, so a run log replays the placement; the stitch mode
    // left from the die view's pop-up.
    bool TickPin(int list, const QString &name);
    void PlacePickedPads();
    void StitchModeOff();
    // The die view's cancel switched the modes off: the controls follow.
    void ModesCancelled();
    // The Properties window closed: the properties mode ends with it, as the button's press
    // that closes the window ends it (that press logs only the window's close line).
    void PropertiesClosed();

    // The window shows the values again (after a handler or a command changed them).
    std::function<void()> refreshWindow;
    void Changed()
    {
        if (refreshWindow)
            refreshWindow();
    }

    // ---- What the editor asks of others (set by the program) ------------------------------
    std::function<void()> showProperties;     // shows and rebuilds the Properties window
    std::function<void()> closeProperties;
    std::function<void(int pad)> showPadGrid; // the Properties pad page of one pad
    std::function<void()> resetFanOutOptions; // all sides, all pads, keep nothing
    std::function<void()> escapeDieView;      // the die view's common cancel (Esc)

protected:
    void onLoad() override;
    void onEsc() override { Escape(); }
    void onClose(bool byUser) override;

private:
    QString followedFile_; // the stacked die's file the file box last followed
    static std::array<QString, 5> defaultLabels()
    {
        return {QStringLiteral("Step"), QStringLiteral("Insert"), QStringLiteral("Stacked Pins"),
                QStringLiteral("All Pins"), QStringLiteral("Rotate")};
    }
    static std::array<QString, ButtonCount> defaultButtons()
    {
        std::array<QString, ButtonCount> a;
        a[Browse] = QStringLiteral("Browse ...");
        a[Remove] = QStringLiteral("Remove");
        a[Execute] = QStringLiteral("Move");
        a[SaveStitches] = QStringLiteral("Save Stitch File");
        a[LoadStitches] = QStringLiteral("Load Stitch File");
        a[Properties] = QStringLiteral("Properties");
        return a;
    }
    void applyLabels();
    void applyToolTips();
    static std::array<bool, ButtonCount> allButtonsBut(std::initializer_list<int> off)
    {
        std::array<bool, ButtonCount> a;
        a.fill(true);
        for (int i : off)
            a[size_t(i)] = false;
        return a;
    }
    float step() const;
    bool browse();
    void centre();
    // The centre's three presses, followed so that a centre whose presses were just replayed
    // from their logged lines does not centre a second time: the step 0 turn, then the move
    // down and the move left by the steps the centre takes from the outline at that moment.
    struct CentreTrace {
        int presses = 0; // 0 none; 1 the turn; 2 and the move down; 3 and the move left
        std::array<float, 11> outline{};
        QString stepBefore; // the box's text before the turn's line
    };
    CentreTrace centreTrace_;
    std::array<float, 11> centreOutline() const;
    // The centre's steps from the outline as it is: down (uy) and left (ux), rounded to the
    // step box's precision, which is the value the logged line moves by when it is replayed.
    QString centreStep(bool down) const;
    void traceCentreMove(int index);
    // The step box's text rounded to the present precision when it holds finer digits, before
    // a move or turn reads and logs it.
    void normaliseStep();
    void redraw();
    // The lines each list holds for the modes that are on and the pads as they are.
    std::array<QStringList, 2> pinsForModes() const;
    void switchPropertiesOff();
    void modesOff();
    QString currentLine(int list) const;
    bool anyTicked(int list) const;
};

} // namespace tess
