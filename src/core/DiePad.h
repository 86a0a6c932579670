#pragma once

#include <QString>

namespace tess {

// The most die pads a design holds: pad positions are 16-bit numbers in the tables and
// lists that index them (the project's rows, the Properties tree, the fan-out's sides).
constexpr int MaxPads = 32767;

// One bond pad of the die (CBP) together with the substrate bond pad (SBP/WBP) its wire
// goes to, the bond points at both wire ends and, for a pad of a stacked second die, the
// rotated geometry of that pad. Members keep their declared order; a default record has
// every text empty and every number and flag 0/false.
//
// Units: picture units are twips of the die picture at zoom 1 (x right, y down); offsets
// are user units (microns of the die); angles are degrees.
struct DiePad {
    int Group = 0;             // fan-out group number within its side list
    QString GroupMark;         // "S" first, "M" middle, "E" last pad of its fan-out group
    QString Shape;             // first letter "O" = round, anything else rectangular
    int TreeNode = 0;          // node index in the Properties tree
    QString Net;
    QString PadName;           // pad number or name; the key pads are found by
    QString PckagePin;
    QString Typ;               // "Power", "Ground", "Signal" or empty
    float X1 = 0;              // pad box, picture units
    float Y1 = 0;
    float X = 0;               // (X1 + X2) / 2
    float X2 = 0;
    float Y2 = 0;
    float Y = 0;               // (Y1 + Y2) / 2
    float CBPOffsetX = 0;      // die-end bond point offset along the die edge, user units
    float CBPOffsetY = 0;      // ... across the die edge
    bool CBPUseOffset = false;
    float SBPOffsetX = 0;      // substrate-end bond point offset, user units
    float SBPOffsetY = 0;
    bool SBPUseOffset = false;
    float SDPOffsetX = 0;      // bond point offset on a stacked-die pad, user units
    float SDPOffsetY = 0;
    bool SDPUseOffset = false;
    float BDPOffsetX = 0;      // stitch end offset on a base-die pad, user units
    float BDPOffsetY = 0;
    bool BDPUseOffset = false;
    float SBPSiteX = 0;        // computed bond points, picture units
    float SBPSiteY = 0;
    float CBPSiteX = 0;
    float CBPSiteY = 0;
    float SDPSiteX = 0;
    float SDPSiteY = 0;
    float BDPSiteX = 0;
    float BDPSiteY = 0;
    float SDCornerX1 = 0;      // corners of the rotated stacked-die pad (x, y alternate)
    float SDCornerY1 = 0;
    float SDCornerX2 = 0;
    float SDCornerY2 = 0;
    float SDCornerX3 = 0;
    float SDCornerY3 = 0;
    float SDCornerX4 = 0;
    float SDCornerY4 = 0;
    float SDX = 0;             // rotated centre of the stacked-die pad
    float SDY = 0;
    float SDBoxX1 = 0;         // hit box of the stacked-die pad
    float SDBoxX2 = 0;
    float SDBoxY1 = 0;
    float SDBoxY2 = 0;
    bool SDPad = false;        // the pad belongs to the stacked (second) die
    QString SDEdge;
    QString SDSiteEdge;
    QString Selected;          // "Y" = selected
    QString Edge;              // first letter "T", "L", "B" or "R"
    QString Tier;              // "0".."3" or empty = no tier
    float WBPX1 = 0;           // SBP box and centre, picture units
    float WBPX2 = 0;
    float WBPX = 0;
    float WBPY1 = 0;
    float WBPY2 = 0;
    float WBPY = 0;
    float WBPRot = 0;          // SBP rotation = wire angle, degrees
    float WBPCornerX1 = 0;     // rotated SBP rectangle: four x, then four y
    float WBPCornerX2 = 0;
    float WBPCornerX3 = 0;
    float WBPCornerX4 = 0;
    float WBPCornerY1 = 0;
    float WBPCornerY2 = 0;
    float WBPCornerY3 = 0;
    float WBPCornerY4 = 0;
    float WBPCoreX1 = 0;       // straight core of the SBP (rectangle less the end caps)
    float WBPCoreX2 = 0;
    float WBPCoreX3 = 0;
    float WBPCoreX4 = 0;
    float WBPCoreY1 = 0;
    float WBPCoreY2 = 0;
    float WBPCoreY3 = 0;
    float WBPCoreY4 = 0;
    float WBPAux = 0;          // carried through the project file only
    int Seq = 0;               // position in the list last renumbered by Quick Edit
    bool PlaceBefore = false;  // stacked-die pad placed before its target by pick and place
    QString Placed;            // "Y" = placed by pick and place
    QString SplitSuffix;       // "a", "b", ... ; empty = not split
    QString SplitPos;          // "F" first, "M" middle, "L" last segment
    bool MergeSBP = false;     // segments of a split pad share one SBP

    // A pad whose shape begins with a capital "O" is drawn round.
    bool isRound() const { return Shape.startsWith(QLatin1Char('O')); }
    void recomputeCentre()
    {
        X = (X1 + X2) / 2;
        Y = (Y1 + Y2) / 2;
    }
};

} // namespace tess
