#pragma once

#include "core/ToolWindowController.h"

#include <QLineF>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace tess {

struct DiePad;

// One line of the Bond Site Editor's pad list: line i stands for pad i of Pads.
struct BondSiteLine {
    QString text;
    bool checked = false;
};

// What the picture strip beside the list shows: boxes, crosses, diagonals, the wire and the
// bond sites, in the strip's own coordinates (y down).
struct BondSiteSketch {
    struct Line {
        QLineF line;
        int width = 1;
    };
    struct Circle {
        QPointF centre;
        double radius = 0;
    };
    std::vector<Line> lines;
    std::vector<Circle> circles;
    bool empty() const { return lines.empty() && circles.empty(); }
    void clear()
    {
        lines.clear();
        circles.clear();
    }
};

// The "Bond Site Editor" window: the offsets of the wire ends on die pads (CBP), substrate bond
// pads (SBP), base-die pads at stitches (BDP) and stacked-die pads (SDP) of the pads chosen in its
// list; Apply and Reset per group and per tab, the selection rules of the list, the read-out of
// the chosen pads into the value boxes and the sketch. Its CBP boxes are also what the bond-pad
// snapping reads for a selected stacked-die pad while the editor is open.
class BondSiteController : public ToolWindowController {
public:
    explicit BondSiteController(Services services)
        : ToolWindowController(services, QStringLiteral("BondSite"), QStringLiteral("Bond Site Editor"), false)
    {
        esc = EscKind::Own;
        redrawOnDrag = true;
    }

    static constexpr int ButtonCount = 19;
    static constexpr double StripWidth = 37, StripHeight = 373; // the picture strip, pixels

    // ---- The values of the controls ------------------------------------------------------
    // Value boxes: 0 SBP X, 1 SBP Y, 2 CBP X, 3 CBP Y, 4 BDP X, 5 BDP Y, 6 SDP Y, 7 SDP X.
    std::array<QString, 8> Dat;
    // Check boxes: 0 SBP and 1 CBP "Use Offset", 2..5 tiers 1..4, 6 BDP and 7 SDP "Use Offset".
    std::array<bool, 8> Chk{};
    int APT = 0;                     // tab: 0 "CBP:SBP", 1 "BDP:SDP"
    std::vector<BondSiteLine> PL;    // the pad list
    int PLCurrent = -1;              // its current line; -1 none
    BondSiteSketch Pic;              // the picture strip
    int FocusedDat = -1;             // the value box that has the focus; -1 none
    bool InGlobalApply = false;
    // Captions, from the language file at every initialisation, and tool tips, on activation
    // while tool tips are on (emptied otherwise). Frames: 0 CBP, 1 SBP, 2 BDP, 3 SDP, 4 and 5 Global.
    QString Caption = QStringLiteral("Bond Site Editor");
    std::array<QString, 2> APTCaption = defaultTabs();
    std::array<QString, 6> FCaption = defaultFrames();
    std::array<QString, 8> ChkCaption = defaultChecks();
    std::array<QString, ButtonCount> CmdCaption = defaultButtons();
    std::array<QString, 10> LCaption = defaultLabels();
    std::array<QString, 8> ChkTip, DatTip;
    std::array<QString, ButtonCount> CmdTip;
    std::array<QString, 10> LTip;
    QString PicTip, PLTip;

    // ---- Handlers -------------------------------------------------------------------------
    void InitBondSiteEditor();
    // A release on the list, with the modifier state: 0 none, 1 Shift, 2 Ctrl, other: none of the rules.
    void PL_MU(int modifiers);
    // The read-outs of the two tabs.
    void PlLstUD0();
    void PlLstUD1();
    void HandleBondSiteButton(int index);
    void Chk_MU(int index);
    void APT_MU();
    // A mouse button pressed on a button, and released on it: the Use Offset rule, and the redraw
    // with the button's line.
    void ButtonPressed(int index);
    void ButtonReleased(int index);
    // The value boxes: the focus moves to a box (the box that had it loses it first), Enter in
    // a box, and the commit.
    void FocusDat(int index);
    void DatLostFocus();
    void DatEnter(int index);
    void LogBondSiteValue(int index);
    // The precision changed: every box shows its value in the new one, the focused box's text
    // before the edit too, so that leaving the box is no edit.
    void PrecisionChanged();
    // Esc released in the window.
    void Escape();

    // The tier list of the tier boxes: "1:3" for tiers 1 and 3.
    QString TierList() const;
    // The line a button's release logs.
    QString ButtonLine(int index) const;
    // The group operations.
    void ApplyCBP();
    void ApplySBP();
    void ApplyBDP();
    void ApplySDP();
    void ResetGroup(int group); // 0 SBP, 1 CBP, 2 BDP, 3 SDP
    void ResetTab(int tab);

    // Checks the stitch partner of every checked line, as the BDP:SDP read-out does; true when a
    // line was newly checked.
    bool checkStitchPartners();
    // Keeps the list one line per pad, in the order of Pads: rebuilt when the pads changed
    // (true then).
    bool SyncList();
    // The list follows the pads and their selection.
    bool follow() override;
    // Hands the CBP boxes to the snapping of stacked-die pads.
    void SyncSnapEntries();

    std::function<void()> refreshWindow;
    void Changed()
    {
        if (refreshWindow)
            refreshWindow();
    }

    static std::array<QString, 2> defaultTabs();
    static std::array<QString, 6> defaultFrames();
    static std::array<QString, 8> defaultChecks();
    static std::array<QString, ButtonCount> defaultButtons();
    static std::array<QString, 10> defaultLabels();

protected:
    void onLoad() override;
    void onActivate() override;
    void onEsc() override { Escape(); }
    void onClose(bool byUser) override;

private:
    void applyLabels();
    void fillList();
    QString lineText(const DiePad &p) const;
    bool lineShows(const QString &text, const DiePad &p) const;
    void select(int line, bool on);
    bool accepted(int line, int modifiers) const;
    bool stitched(const DiePad &p) const;
    void redraw(bool noClear);
    void snapAll();
    void unselectAll();
};

} // namespace tess
