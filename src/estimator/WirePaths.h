#pragma once

#include "estimator/EstimatorTypes.h"

#include <optional>

namespace zeph {

struct WirePoint {
    float X = 0, Y = 0, Z = 0; // Y is the KLD y negated
};

// Builds one path per wire: base-die wires, then stacked-die wires, then stitches.
// Throws RunFault for a wire whose path cannot be formed.
std::vector<WirePath> buildWirePaths(const EstDesign &design, const SetupValues &setup);

// The seven-point profile of one wire with its final run cut into pieces no longer than step.
// Throws RunFault (naming label) when start and end share one plan position.
std::vector<WirePoint> wirePoints(float x0, float y0, float z0, float x1, float y1, float z1, float loopHeight,
                                  float extension, float step, const QString &label);

// Plan distance from a stacked-die wire's start to the base die's edge on its pad's side, toward
// the centre of its substrate bond pad; nothing for an edge that is none of T, B, L, R.
std::optional<float> edgeExtension(const EstPad &pad, float compW, float compL);

float pointDistance(const WirePoint &a, const WirePoint &b);

} // namespace zeph
