#pragma once

// Zoom and pan of the die view: the navigation keys, the zoom window and pan drag, the
// wheel and the middle button, the overview picture and the status read-outs. These
// change the picture's place and Zoom in ProgramState::DieView, log their command lines
// and ask for redraws through the ViewHooks.
//
// A zoom asks for DrawBackgroundLayer and DrawDieData. A move that keeps the zoom asks
// for DrawDieData only: the background layer is kept relative to the picture, so the view
// moves it along without rebuilding it.

#include <QString>

namespace tess {

struct ProgramState;
struct Services;

// The largest displayed picture, in view units (16383 screen pixels).
constexpr float kMaxPictureSize = 245745.0f;
// The farthest the picture's corner may lie from the view's, in view units. Past it no part
// of even the largest picture shows in the largest view; the bound keeps the corner a finite
// number that the drawing can turn into pixels.
constexpr float kMaxPictureOffset = 2 * kMaxPictureSize;

// The die view's size in view units; called by the widget when it is laid out.
void SetDieViewSize(ProgramState &state, float width, float height);

// Shows a freshly loaded picture at zoom 1 in the top-left corner (the loaders then fit it).
void PlaceDiePicture(ProgramState &state, float pictureWidth, float pictureHeight);

// ---- Navigation keys ----------------------------------------------------------------------
// "ZIn", "ZOut", "PanUp", "PanRight", "PanDown", "PanLeft", "ZoomAll", "Pan", "ZoomWindow".
void NavTBclk(const Services &sv, const QString &key);
// Zoom in by two about the view centre. False when the picture would pass the size limit
// (nothing is logged or changed then).
bool Zdn_Click(const Services &sv);
void Zup_Click(const Services &sv);
// 0 up, 1 right, 2 down, 3 left (a quarter of the view), 4 fit.
void Pan_Click(const Services &sv, int index);

// ---- Zoom window and pan drag (mouse positions in view units relative to the picture) ----
void ZoomPanStart(const Services &sv, float x, float y);
void ZoomPanDrag(const Services &sv, float x, float y);
// True when it zoomed or panned (and logged); false when the mode only moved on, the box has
// no size, or the zoom would pass the size limit.
bool ZoomPanFinish(const Services &sv, float x, float y);

// ---- Replay -------------------------------------------------------------------------------
// Moves the picture by a distance in user units (x to the right, y upwards), as a replayed
// "PAN" line does. False, with nothing moved, when the corner would pass kMaxPictureOffset.
bool MovePictureByUser(ProgramState &state, float dx, float dy);
// Zooms to the rectangle of two user points, as a replayed "ZW" line does: logs its line
// and leaves the zoom window armed. Without a picture (Zoom 0) it does nothing and is true;
// a box of no size, past the zoom limit or taking the picture's corner past
// kMaxPictureOffset is false, with nothing done or logged.
bool ZoomWindowUser(const Services &sv, const QString &x1, const QString &y1, const QString &x2,
                    const QString &y2);

// ---- Wheel and middle button --------------------------------------------------------------
void WheelZoomIn(const Services &sv);
void WheelZoomOut(const Services &sv);
void CenterOnMousePoint(const Services &sv);
// Records a mouse move over the die view (position relative to the picture, view units) for
// the wheel, and updates the status read-outs.
void DieViewMouseMoved(ProgramState &state, float x, float y);

// ---- Overview picture ---------------------------------------------------------------------
// Lays out the overview for a box width (overview units) and the picture file shown on the
// die tab (empty: none).
void ScaleWorld(ProgramState &state, const QString &file);
void SetOverviewWidth(ProgramState &state, float boxWidth);
void FrameWorld(ProgramState &state);
// Mouse events of the overview image (position relative to the image; button 1 left,
// 2 right, 4 middle).
void OverviewMouseDown(const Services &sv, int button, float x, float y);
void OverviewMouseMove(const Services &sv, int button, float x, float y);
void OverviewMouseUp(const Services &sv, int button, float x, float y);
void OverviewDoubleClick(const Services &sv);

// ---- Read-outs ----------------------------------------------------------------------------
// Status bar panels from a mouse position relative to the picture (view units).
void PanelXY(ProgramState &state, float x, float y);
// The measure read-out of the command box from the measure line.
void DispFC(ProgramState &state);

} // namespace tess
