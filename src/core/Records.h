#pragma once

#include <QString>

namespace tess {

constexpr int TierCount = 4;
constexpr int FKeyCount = 12; // FKeys[i] belongs to key F(i + 2); F2..F12 use 0..10

// One bond-finger tier (ring or guide row of substrate bond pads) with its design rules.
// User units are microns; the ring rectangle and the arc values are picture units.
struct Tier {
    QString Active;     // empty = not used; "Y" (switched on) or "Active" (read from a project)
    QString PadRing;    // "Ring" = ring style; anything else guide style
    QString FlatArc;    // "Flat" or "Arc"
    float Dist = 0;     // distance from the die outline
    float Bulge = 0;    // arc height of an arced side
    QString Net;        // "Signal", "Power" or "Ground"
    QString NetName;    // net of a power or ground tier
    QString OrthoAngle; // "Ortho" = SBPs axis-aligned; else turned to the wire angle
    float Wire = 0;
    float W2W = 0;
    float W2P = 0;
    float P2P = 0;
    float BPW = 0;      // SBP width
    float BPH = 0;      // SBP height (length along the wire)
    QString BPEnds;     // "Flat" or "Round"
    float BPOffset = 0;
    float RingX1 = 0;   // die outline grown by Dist; recomputed, never saved
    float RingX2 = 0;
    float RingY1 = 0;
    float RingY2 = 0;
    float MaxLen = 0;   // longest allowed wire
    float MaxAngle = 0; // largest allowed wire angle, degrees
    double ArcTopC = 0; // arc geometry of an arced tier, written by the ring drawing
    double ArcTopR = 0;
    double ArcTopChord = 0;
    double ArcLeftC = 0;
    double ArcLeftR = 0;
    double ArcLeftChord = 0;
    double ArcBottomC = 0;
    double ArcBottomR = 0;
    double ArcBottomChord = 0;
    double ArcRightC = 0;
    double ArcRightR = 0;
    double ArcRightChord = 0;

    bool isActive() const { return !Active.isEmpty(); }

    // The rules a tier gets from New; NetName and the arc values stay as they were.
    void setDefaults()
    {
        Active.clear();
        PadRing.clear();
        FlatArc = QStringLiteral("Flat");
        Dist = 1;
        Bulge = 1;
        Net.clear();
        OrthoAngle = QStringLiteral("Ortho");
        Wire = 1;
        W2W = 1;
        W2P = 1;
        P2P = 0;
        BPW = 1;
        BPH = 1;
        BPEnds = QStringLiteral("Flat");
        BPOffset = 0;
        RingX1 = RingX2 = RingY1 = RingY2 = 1;
        MaxLen = 0;
        MaxAngle = 0;
    }
};

// One gap cut into a ring-style tier.
struct RingSplit {
    int Tier = 0;      // tier index 0..3
    QString Edge;      // "T", "L", "B" or "R"
    float Pos = 0;     // position along the side, picture units
    float Gap = 0;     // gap width, user units
    bool Sel = false;  // selected (drawn highlighted)
    float BoxX1 = 0;   // box drawn for the split, picture units (hit test)
    float BoxY1 = 0;
    float BoxX2 = 0;
    float BoxY2 = 0;
};

// Two texts and a flag: stitches (stacked-die pad, base-die pad) and components
// (reference designator, part text, counted mark).
struct NamePair {
    QString Name1;
    QString Name2;
    bool Flag = false;
};

struct DocLink {
    QString Title;
    QString Link;    // web address or file path
    QString Comment;
};

// One row of a loaded pin list. The file has the type column before the net column.
struct PinListPin {
    int Pin = 0;
    float Height = 0;
    float Width = 0;
    float X = 0;
    float Y = 0;
    QString PkgPin;
    QString Net;
    QString Type;
    QString Shape;
};

// One node of the net list with natural-sort keys of its first three texts.
struct NetNode {
    QString RefDes;
    QString Net;
    QString Pin;
    QString RefDesKey;
    QString NetKey;
    QString PinKey;
};

struct NetSummary {
    QString Net;
    int Nodes = 0;
};

// One line of the language file; Key is the whole key in upper case.
struct LanguageEntry {
    QString Form;
    QString Control;
    QString Index1;
    QString Index2;
    QString Item;
    QString Text;
    QString Key;
};

struct HistoryEntry {
    QString Command;
};

} // namespace tess
