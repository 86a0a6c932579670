#pragma once

#include "core/QuotedWords.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace tess {
class SetRead;
}

namespace vantrel {

// One die pad with its substrate bond pad and its bond wire. Lengths are in view units
// (the file's microns divided by ViewScale); angles in degrees as written.
struct ViewPad {
    float X = 0, Y = 0, Z = 0;
    float SizeY = 0, SizeX = 0;
    QString Edge;
    QString Shape;
    QString Name;
    QString Row;
    float SBPX = 0, SBPY = 0;
    float SBPWidth = 0, SBPLength = 0, SBPRot = 0;
    QString SBPShape;
    float WirePadX = 0, WirePadY = 0, WirePadZ = 0;
    float WirePinX = 0, WirePinY = 0, WirePinZ = 0;
    // The turned outline of a stacked-die pad (depth = negated plan y), filled by the scene.
    std::array<float, 4> CornerX{}, CornerY{};
};

struct ViewRing {
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    float Width = 0;
    QString Kind;
    float Bulge = 0;
};

struct ViewRingSegment {
    QString Edge;
    float Start = 0, End = 0;
};

struct ViewSplitRing {
    QString Name;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    float Width = 0;
    QString Kind;
    float Bulge = 0;
    std::vector<ViewRingSegment> Segments;
};

struct ViewDAPItem {
    QString Shape;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Width = 0;
};

struct ViewStitch {
    QString Name; // first pad ":" second pad
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
};

struct WireListEntry {
    QString PadName;
    QString PadName2; // second pad of a stitch wire; empty for a bond wire
    QString PadType;
    QString TierLabel;
};

// The bond-wire setup: lengths in the file's microns, the diameter in mils, the frequency in hertz.
struct WireSetup {
    QString WireMaterial;
    float WireDiameter = 0;
    float BaseLoopHeight = 0;
    float BaseExtension = 0;
    float StackLoopHeight = 0;
    float StackExtension = 0; // -1: the stacked-die wires run to the edge of the base die
    float StichExtension = 0;
    float Frequency = 0;
};

// The design one KLD file describes, as the viewer shows it. Every reading replaces it whole.
struct ViewModel {
    float ViewScale = 0;
    float CompL = 0, CompW = 0, CompZ = 0;
    QString ViewTechnology;
    float SDCompL = 0, SDCompW = 0, SDCompZ = 0;
    float SDRotation = 0;
    float SDXOffset = 0, SDYOffset = 0;
    bool PadTypesLoaded = false;

    std::vector<ViewPad> ViewPads;
    std::vector<ViewPad> ViewSDPads;
    std::vector<ViewRing> ViewRings;
    std::vector<ViewSplitRing> ViewSplitRings;
    std::vector<ViewDAPItem> ViewDAPItems;
    std::vector<ViewStitch> ViewStitches;
    std::vector<WireListEntry> WireList;

    WireSetup setup;

    // The rows of the sections that could not be read (short of what places their object, or a
    // word too many before a column the viewer reads) and so drew nothing: how many, and the first.
    tess::SkippedRows RowsSkipped;

    bool wireBond() const { return ViewTechnology == QLatin1String("WIRE_BOND"); }
    bool hasStackedPads() const { return !ViewSDPads.empty(); }
    // The die thicknesses in microns: the "Default to Die Height" loop values.
    float baseDefault() const { return CompZ * ViewScale; }
    float stackedDefault() const { return SDCompZ * ViewScale; }
    // Whether there is anything to show: a die outline or a pad, read after the COMPZ line.
    bool holdsPackage() const
    {
        return ViewScale > 0 && ((CompL != 0 && CompW != 0) || !ViewPads.empty() || !ViewSDPads.empty());
    }
};

// Empty: the file holds nothing but blanks; NoPackage: it holds no die outline and no pad;
// Unusable: it holds pad rows but none that can be read.
enum class ReadResult { Ok, Missing, Unreadable, Empty, NoPackage, Unusable };

// Reads a KLD file, and the pad-type list beside it (the path with ".vu" added), into the model,
// which is emptied first. The set-up values keep what the model held and only get defaults
// where they are unset. On any result but Ok the model is left as it was. `skipped` gets the
// rows that could not be read, whatever the result. With `opened`, both are read from the files
// opened there as one set (core/FileSetReading.h).
ReadResult ReadKLDFile(const QString &kldPath, ViewModel &model, tess::SkippedRows *skipped = nullptr,
                       const tess::SetRead *opened = nullptr);
// The same on the bytes of a KLD file and of its pad-type list (empty: no list).
void ReadKLDText(const QByteArray &kld, const QByteArray *padTypes, ViewModel &model);

// Loop heights and extensions at the die thicknesses, the rest at their start values.
void SetSetupDefaults(ViewModel &model);

} // namespace vantrel
