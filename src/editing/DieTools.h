#pragma once

// The die view's mouse tools without a window: selection by band, block moves of die pads
// and bond pads, the die outline, pad creation, copy and edit, bond-pad moves, measuring,
// step-and-repeat picks and the two renumbering picks. The die view forwards its presses,
// moves and releases (view units relative to the die picture's top-left corner) and paints
// the overlay and pointer that the controller leaves; every commit logs one command line.
// The controller takes the steps all modes share and hands the rest to the tool of the edit
// mode (editing/tools/).

#include "core/DiePad.h"
#include "core/Services.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tess {

struct ProgramState;
struct DiePad;
class DieTool;

// Mouse pointer shapes the tools show on the die view.
enum class ToolPointer { Default, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Cross };

// What the view paints over the design: the rubber band or line of the current tool.
struct ToolOverlay {
    enum class Kind { None, Rect, Line };
    Kind kind = Kind::None;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // picture units
    quint32 color = 0xFFFFFF;             // 0xRRGGBB
};

// Services of the subsystems above the tools (snapping, the Properties window, the tool
// windows, the main window). Each is optional: an empty one is skipped.
struct DieToolHost {
    std::function<void(int pad)> snapToTier;        // SnapToTier
    // A bond pad after a move: snapped onto its tier or turned along its wire (SettleBondPad).
    std::function<void(int pad)> settleBondPad;
    // A bond pad moved with its box to a centre, picture units, and settled (MoveBondPadTo).
    std::function<void(int pad, float x, float y)> moveBondPadTo;
    std::function<void()> cleanMerge;               // split segments sharing one bond pad
    std::function<bool()> propertiesVisible;
    std::function<void(int pad)> showPadValues;
    std::function<void(int pad)> showPadGrid;
    std::function<void()> refreshPadPage;           // the Properties tree and pad page again
    std::function<void()> commonCancel;             // Esc in the die view
    std::function<void(const QString &menu)> showPopup; // "DoDieMenu", "DoWBMenu", "DoStch"
    std::function<void()> stepRepeatPick;           // the step-and-repeat dialog takes the selected pad
    // Manual renumbering: the window's two counters (total, next) and its closing.
    std::function<QString &(int label)> renumManLabel;
    std::function<void()> closeRenumMan;
    // Auto renumbering: whether the package pins follow the new names ("PkgPin = Pin").
    std::function<bool()> renumPkgPin;
    // Auto renumbering: whether the dialog has "CW" chosen.
    std::function<bool()> renumClockwise;
    std::function<void()> releaseNavButtons;        // NavTB 7 and 9 released
    std::function<void()> releaseBlockToolButtons;  // TB2 1-5 and TB3 1 released at a band start
    std::function<bool()> splitRingEditorShown;
    std::function<void()> splitRingListChanged;     // the editor's list follows Sel
    // The selected gaps picked up, and dropped: the editor logs the moves the drag made.
    std::function<void()> splitRingDragStarted;
    std::function<void()> splitRingDragEnded;
    // The stacked device editor's picks: a pad name looked for in one of its two pin lists (the
    // first line of that name is ticked; false when no line bears it), its lists refilled, the
    // pick and place of the two ticked lines, its two prompts, and its stitch mode switched off.
    std::function<bool(int list, const QString &name)> tickPin;
    std::function<void()> loadPins;
    std::function<void()> placePicked;
    std::function<void(const QString &)> pickPlacePrompt;
    std::function<void(const QString &)> stitchPrompt;
    std::function<void()> stitchModeOff;
    // Its properties mode: the stacked-die pad under the mouse chosen in its first list.
    std::function<void(const QString &name)> showStackedPin;
};

class DieToolController {
public:
    explicit DieToolController(Services services);
    ~DieToolController();
    DieToolController(const DieToolController &) = delete;
    DieToolController &operator=(const DieToolController &) = delete;

    DieToolHost host;

    // ---- Tool state (besides ProgramState's EditMode, band, picks and DieView flags) ----
    std::vector<int> BlockPads;   // indexes of the pads of the last band selection
    bool BlockMoved = false;      // the block moved since the last release
    float MeasureFromX = 0, MeasureFromY = 0;
    QString MeasureText;          // "*Distance = ..." of the last measure step
    ToolPointer pointer = ToolPointer::Default;
    ToolOverlay overlay;
    // The stacked-die picks: the pads under the mouse (index in Pads, -1 none) and the rubber
    // line from the picked pad to the mouse, which lasts from the first pick to the second.
    std::array<int, 2> PickPlacePads{-1, -1};
    std::array<int, 2> StitchPads{-1, -1};
    ToolOverlay pickLine;

    // ---- The die view's mouse, view units relative to the picture ----
    // Button: 1 left, 2 right, 4 middle (a move reports the held buttons); Shift: 1 Shift,
    // 2 Ctrl, 4 Alt.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

    // The tools' part of the common cancel.
    void Cancel();

    // ---- Commands ----
    // Removes the selected pads and logs DPD or BDPD; the block selection ends with them.
    void DeleteSelectedPads();
    // Removes the pads that `gone` picks; returns their names. The block selection, the
    // picks and the stitches of the removed pads go with them.
    QStringList RemovePads(const std::function<bool(const DiePad &)> &gone);
    // True when a pad left in Pads bears one of `names` (exactly): a delete line naming the
    // removed pads would, on replay, take that pad too.
    bool NameLeftBehind(const QStringList &names) const;
    // The band selection of the release over the band corners: Shift 1 adds, 2 toggles.
    void BandSelect(int shift);
    // The block of the current selection (a command selected it).
    void TakeSelectionAsBlock();
    // AutoRenumber with PickedPads[0] as pin 1.
    void AutoRenumber();
    // The manual renumbering's click on a pad (index in Pads): it gets the next number. False
    // when it has one already or is no pad.
    bool RenumberManualPad(int pad);
    // The stitch pop-up: delete the stitches of the stacked-die pad of the picked pad's first
    // stitch (as its logged line replays), move one of its ends, start the stitch mode over, leave it.
    void DeleteStitch();
    void MoveStitchEnd();
    void AbortStitch();
    void CancelStitch();
    // Block moves of the selected die pads or bond pads by a distance in picture units.
    void MoveSelectedDiePads(float dxPicture, float dyPicture);
    void MoveSelectedBondPads(float dxPicture, float dyPicture);

    // ---- Pad edits shared by the mouse commits and their commands ----
    // Texts are user values as the lines carry them (coordinates through TextToX/TextToY,
    // sizes in user units). Each logs its line and returns the new or edited pad's index
    // after GetEdges, or -1 when refused (a zero scale is refused with a message).
    int CreatePad(const QString &x, const QString &y, const QString &width, const QString &height);
    int CopyPad(int source, const QString &x, const QString &y);
    int CopyPadAt(int source, float x, float y, const QString &line);
    int EditPad(int pad, const QString &x, const QString &y, const QString &width, const QString &height,
                bool logLine = true);

    // Sets the outline to the corners (any order) and computes the scales from the die size
    // as the drawing tool does; false with a message when the die size is missing (the
    // outline is kept all the same).
    bool SetOutline(float x1, float y1, float x2, float y2);
    // The outline as its logged corners read back, so that a replay sets the same values.
    void RoundOutlineToText();
    // The scales from the outline and the die size; false (nothing changed) without a size.
    bool OutlineScales();

private:
    struct Tools;
    DieTool *active() const;

    Services sv_;
    ProgramState &s_;
    std::unique_ptr<Tools> t_;
};

// The name a new pad gets: the number of pads plus one, or the next number after it that no
// pad bears.
QString NewPadName(const ProgramState &state);

// Mends the stitches after pads were renamed: a stitch's stacked-die end follows the renamed
// stacked-die pads, its base-die end the base-die pads.
struct PadRename {
    QString from, to;
    bool stacked = false;
};
void RenameStitches(ProgramState &state, const std::vector<PadRename> &renamed);
// Removes every stitch whose stacked-die end means the stacked-die pad `stackedPad` means (a
// pad of that spelling first, else one equal to it regardless of case), in order; returns how
// many went.
int DeleteStitchesOf(ProgramState &state, const QString &stackedPad);
// The names of the pads of one die (the stacked die for `stackedEnd`) that the stitches' ends
// on that die mean: a pad of that very spelling, else one equal to it regardless of case.
QSet<QString> StitchedPadNames(const ProgramState &state, bool stackedEnd);
// Drops the stitches that named removed pads which no remaining pad is named after.
void DropStitchesOf(ProgramState &state, const QStringList &removedNames);

// A distance in user units (a logged text) as picture units along an axis of that scale: the
// product goes through its text, as a logged move replays.
float PictureDistance(const QString &userText, float scale);

// The die outline corners as the outline lines write them: "(sx:sy) (ex:ey)".
QString OutlineCornersText(const ProgramState &state);

} // namespace tess
