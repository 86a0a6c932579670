#pragma once

#include "core/QuotedWords.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace zeph {

// The setup values: what the window's controls say, in the units the estimator computes in.
struct SetupValues {
    QString Material;          // "Au", "Al" or "Cu"
    float WireDiameter = 0;    // mils
    float WireDistance = 0;    // microns
    float Frequency = 0;       // hertz
    float BaseLoopHeight = 0;  // microns
    float BaseExtension = 0;   // microns
    float StackLoopHeight = 0; // microns
    float StackExtension = 0;  // microns; -1: to the edge of the base die
    float StichExtension = 0;  // microns
};

// One die pad with its substrate bond pad and the two ends of its wire.
struct EstPad {
    float X = 0, Y = 0;
    QString Edge;
    QString Name;
    float SBPX = 0, SBPY = 0;
    float PadEndX = 0, PadEndY = 0, PadEndZ = 0;
    float PinEndX = 0, PinEndY = 0, PinEndZ = 0;
};

// One wire from a stacked-die pad to a base-die pad.
struct EstStitch {
    QString Pad1Name, Pad2Name;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
};

// What the estimator reads of a KLD file. The die sizes survive from one read to the next.
struct EstDesign {
    std::vector<EstPad> EstCBPs;
    std::vector<EstPad> EstSDPads;
    std::vector<EstPad> EstLeftPads, EstBottomPads, EstRightPads, EstTopPads;
    std::vector<EstStitch> EstStitches;
    float CompL = 0, CompW = 0, CompZ = 0, SDCompZ = 0;
    bool HeightLineRead = false; // the last read met the CompZ line that opens the pad rows
    tess::SkippedRows RowsSkipped; // rows of the last read it could not take, read as nothing
    // The first die size of the last read that holds no number, as `CompZ in line 22: "abc",
    // which is not a number`: the design cannot be processed.
    QString NumberFault;

    bool hasStackedDie() const { return !EstSDPads.empty(); }
    void clearTables();
};

struct WireSegment {
    float X1 = 0, Y1 = 0, Z1 = 0;
    float X2 = 0, Y2 = 0, Z2 = 0;
};

struct WirePath {
    QString Label;
    bool StackFlag = false;
    bool StitchFlag = false;
    std::vector<WireSegment> Segments;
    float InductanceDC = 0;
    float InductanceAC = 0;
    float InductanceMutual = 0;
    float InductanceSelf = 0;
    float Resistance = 0;
    float Length = 0;
};

// A fault that ends a processing run; its text names the cause for the person.
class RunFault : public std::runtime_error {
public:
    explicit RunFault(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};

} // namespace zeph
