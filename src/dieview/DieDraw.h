#pragma once

// The die view's drawing: the foreground redraw (DrawDieData with the pads, bond pads,
// wires, stitches and labels) and the background layer (tier rings, split-ring gaps, the
// origin cross, the die attach pad). Everything draws through a DieCanvas, so the same code
// paints the widget, an offscreen image in a test and the data-sheet picture.

#include <QPainter>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tess {

class DieCanvas;
struct DiePad;
struct ProgramState;

// ---- Foreground -------------------------------------------------------------------------
// The full redraw over the background layer and the die picture. Writes the handle boxes of
// the outline or of the last selected pad and the overview frame; nothing else.
void DrawDieData(DieCanvas &c);
void DrawDieData(QPainter &painter, ProgramState &state, QPainter *scratch = nullptr);
void ClrHandles(ProgramState &state);
void DrawAllDiePads(DieCanvas &c);
void DrawDiePad(DieCanvas &c, int pad);
void PadTxt(DieCanvas &c, int pad);
void SBPtxt(DieCanvas &c, int pad);
// The bond pad label of a pad, "(" package pin ") " pad name; of a merged split pad only
// segment "a" gets one, without the segment letter. Empty when the pad gets none.
std::optional<QString> SBPLabelText(const DiePad &pad);
// The turn of the bond pad label, tenths of a degree counter-clockwise, by the pad's side
// and where its bond pad lies.
int SBPLabelAngle(const DiePad &pad);
void DrawWBP(DieCanvas &c, int pad);
void DrawStich(DieCanvas &c);
void DrawFlippedMark(DieCanvas &c);
void DrawPadShape(DieCanvas &c, int pad);

// ---- Background layer -------------------------------------------------------------------
// Clears the painter's device to black and draws the layer. writeFlag is handed to the die
// attach pad drawing (the KLD writer's section).
void DrawBackgroundLayer(DieCanvas &c, bool writeFlag = false);
// The scales that DrawBackgroundLayer's ring drawing stores program-wide (DrawTierRing
// recomputes them from the die outline and the die size), stored without drawing. The die
// view stores them when the layer is asked for and paints the layer later without them, so
// that the design never depends on when the window system lets it paint.
void StoreBackgroundLayerScales(ProgramState &s);
void DrawOriginCross(DieCanvas &c);
void DrawTierRing(DieCanvas &c, int tier);
void DrawSplitRings(DieCanvas &c);
void DrawSplitRing(DieCanvas &c, int split, quint32 color);

// The arc geometry of a tier ring, from the tier's own data, the die outline and the die
// size. Top and bottom arcs share radius and chord, as do left and right. Centres are the
// coordinate across the side (y for top and bottom, x for left and right); the other
// coordinate is the middle of the die outline. All picture units; half angles in radians.
struct TierArcGeometry {
    double scaleX = 0, scaleY = 0;
    double topC = 0, bottomC = 0, topBottomR = 0, topBottomChord = 0, topBottomHalfAngle = 0;
    double leftC = 0, rightC = 0, leftRightR = 0, leftRightChord = 0, leftRightHalfAngle = 0;
    double centreX = 0, centreY = 0; // middle of the die outline
};
// Empty when no arc can be formed (no bulge, or a zero scale or die size).
std::optional<TierArcGeometry> TierArcs(const ProgramState &state, int tier);
// Whether the ring of a tier is drawn as arcs: a bulge and a FlatArc other than "Flat".
bool TierDrawnAsArc(const ProgramState &state, int tier);

// How far an arc ring lies outside the straight side at a split's position: the full
// bulge in the middle of the side, 0 at the ends. 0 when the tier has no arc.
float SplitRingArcOffset(const ProgramState &state, int split);

} // namespace tess
