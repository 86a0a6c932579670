#pragma once

#include "estimator/EstimatorTypes.h"

#include <optional>

namespace zeph {

// The pitch of one side's pads: the mean gap, with gaps above twice the mean dropped until
// none is. Nothing for a side of fewer than two pads.
std::optional<float> sidePitch(const std::vector<EstPad> &side, bool alongY);

// 1.5 times the mean pitch of the sides that have at least two pads; nothing when no side has.
std::optional<float> estimateWireDistance(const EstDesign &design);

} // namespace zeph
