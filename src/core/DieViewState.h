#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace tess {

class DieCanvas;

// A box in picture units: left, top, right, bottom.
struct HandleBox {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The die view's own state. Lengths in "view units" are twips of the die view
// (ProgramState::TwipsPerPixelX per screen pixel); picture units are twips of the die
// picture at zoom 1. A picture point (px, py) lies at view point
// (Zoom * px + PicLeft, Zoom * py + PicTop).
struct DieViewState {
    // Where the die picture lies in the view: the pan offset and the displayed size.
    float PicLeft = 0, PicTop = 0, PicWidth = 0, PicHeight = 0;
    // Size of the die view.
    float ViewWidth = 0, ViewHeight = 0;

    // Tool tab strip: 0 = die tab, 1 = wire-bond (bond pad) tab. The main window keeps it.
    int Tab = 0;
    // Toggle buttons of the navigation toolbar: 7 "ZoomWindow" and 9 "Pan".
    bool ZoomWindowPressed = false;
    bool PanPressed = false;
    // The four-way move pointer is shown on the view (a tool hovers a movable object).
    bool MovePointer = false;
    // A drag preview is being drawn: only selected pads, no labels, no clear.
    bool Dragging = false;
    // The rotate-die preview is running, or the view is hidden while a project loads:
    // the redraw draws nothing.
    bool RotatePreview = false;
    bool Hidden = false;
    // The four-way size pointer of a pending navigation tool (zoom window, pan drag).
    bool NavPointer = false;
    // The first of two clicks of a tool has been made (option "Click and Drag" on).
    bool FirstPointTaken = false;
    // A block selection is active.
    bool BlockSelect = false;
    // Manual renumbering: per pad index, already renumbered.
    std::vector<int> RenumberedFlags;

    // Zoom window and pan drag rubber band, picture units.
    float ZoomBoxX1 = 0, ZoomBoxY1 = 0, ZoomBoxX2 = 0, ZoomBoxY2 = 0;

    // The nine handle boxes written by the redraw and hit-tested by the mouse tools.
    std::array<HandleBox, 9> Handles{};

    // Last mouse position for the wheel: over the die view (view units) and the picture
    // point under it (picture units).
    float DieMouseX = 0, DieMouseY = 0;
    float LastMouseX = 0, LastMouseY = 0;

    // Overview picture: the box (WorldX) and the image inside it (World), in overview
    // units (pixels of the overview box), the frame of the visible part, and its drag.
    float BoxWidth = 0, BoxHeight = 0;
    float ImageLeft = 0, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;
    float RefPicWidth = 0;
    float FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
    std::array<int, 2> OverviewDrag{};  // [0] true = the view follows the mouse; [1] last button
    float OverviewMouseX = 0, OverviewMouseY = 0;
    QString OverviewFile;               // picture shown in the overview on the die tab

    // Draws the die attach pad into the background layer (its subsystem sets it); the
    // flag asks it to write its section into the open KLD file as well.
    std::function<void(DieCanvas &, bool writeFlag)> DieAttachDrawer;

    // Data-sheet picture: every primitive also draws into the scratch picture.
    bool DrawToScratch = false;
    float ScratchScale = 1;

    // Status bar read-outs (panel 1 and 2) and the measure read-out of the command box.
    QString StatusX = QStringLiteral("X=");
    QString StatusY = QStringLiteral("Y=");
    QString MeasureText;
};

} // namespace tess
