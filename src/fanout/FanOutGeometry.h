#pragma once

#include <cstddef>
#include <vector>

namespace tess {

struct DiePad;
struct ProgramState;

// The measures of the fan-out. Lengths are user units measured from the die picture's origin
// (a picture coordinate divided by ScaleX or ScaleY); only differences are ever used.
// A clearance is signed: positive while two bond pads (or a bond pad and a wire) keep the
// order of their pads along the side, negative once they have crossed or overlap.

// What a clearance measure reports besides its value: whether it fell short of its rule.
// The measures only ever set `shortClearance`, never clear it.
struct ClearanceProbe {
    bool shortClearance = false;
    // The Effort slider stands at 10: every measure counts as short.
    bool effortMax = false;
};

// The turned corners of every bond pad in user units, by pad index: a run takes a pad's corners
// once per turn instead of once per measure. Measures given a table read a pad of Pads from it.
class CornerTable {
public:
    struct Point {
        double x = 0, y = 0;
    };
    void reset(const ProgramState &state);
    void take(const ProgramState &state, int pad);
    // The four corners of p, or nullptr for a pad the table does not hold.
    const Point *find(const ProgramState &state, const DiePad &p) const;

private:
    std::vector<Point> corners_; // four per pad
};

// True when no angle of the triangle with sides a, b, c is obtuse; a cosine that cannot be
// computed (a side of 0) counts as 0.
bool IsNonObtuseTriangle(double a, double b, double c);

// Height onto side c of the triangle a, b, c (0 when the sides form none).
float TriangleHeight(float a, float b, float c);
// Whether neither angle at the ends of side c is obtuse.
bool FootOnEdge(const ProgramState &state, float a, float b, float c);
float ArcSin(float x);
float ArcCos(float x);

// Signed shortest distance between the bond pads of two pads of one tier. `a` is the lower
// pad (left and right sides) or the left-hand pad (top and bottom sides). Two bond pads that
// overlap measure minus the distance b must move along the side to come clear.
float PadToPadClearance(const ProgramState &state, const DiePad &a, const DiePad &b,
                        ClearanceProbe *probe = nullptr, const CornerTable *table = nullptr);

// Clearance between p's bond pad (p on the lower tier number) and q's wire, from the wire's
// edge; negative once the bond pad has crossed the wire or the wire runs through it.
float WireToPadClearance(const ProgramState &state, const DiePad &p, const DiePad &q,
                         ClearanceProbe *probe = nullptr, const CornerTable *table = nullptr);

// Number of pads with a selection mark.
int CountSelectedPads(const ProgramState &state);

} // namespace tess
