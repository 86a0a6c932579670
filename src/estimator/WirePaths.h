#pragma once

#include "estimator/EstimatorTypes.h"

#include <optional>

namespace zeph {

struct WirePoint {
    float X = 0, Y = 0, Z = 0; // Y is the KLD y negated
};

// All paths of one design together: a few hundred thousand points serve thousands of real
// wires, while a short file of absurd wires would otherwise take a gigabyte per few dozen lines.
constexpr size_t DesignPointLimit = 2000000;

// The points the paths of one design may still take.
struct PointBudget {
    size_t Limit = DesignPointLimit;
    size_t Used = 0;
};

// Builds one path per wire: base-die wires, then stacked-die wires, then stitches.
// Throws RunFault for a wire whose path cannot be formed or would pass pointLimit points in all.
std::vector<WirePath> buildWirePaths(const EstDesign &design, const SetupValues &setup,
                                     size_t pointLimit = DesignPointLimit);

// The seven-point profile of one wire with its final run cut into pieces no longer than step.
// Throws RunFault (naming label) when start and end share one plan position, when the run
// needs more points than one path or the budget allows, or when the step is too small to move
// a point at the wire's coordinates. The points are charged to budget, if one is given.
std::vector<WirePoint> wirePoints(float x0, float y0, float z0, float x1, float y1, float z1, float loopHeight,
                                  float extension, float step, const QString &label,
                                  PointBudget *budget = nullptr);

// Plan distance from a stacked-die wire's start to the base die's edge on its pad's side, toward
// the centre of its substrate bond pad; nothing for an edge that is none of T, B, L, R.
std::optional<float> edgeExtension(const EstPad &pad, float compW, float compL);

float pointDistance(const WirePoint &a, const WirePoint &b);

} // namespace zeph
