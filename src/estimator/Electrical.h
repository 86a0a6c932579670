#pragma once

#include "estimator/EstimatorTypes.h"

namespace zeph {

// Pi held as a single, as every computation here uses it.
float singlePi();

float MicronsToCm(float v);
float MilsToMicrons(float v);
float MilsToCm(float v);

float segmentLength(const WireSegment &s);

// Resistivity of a material name (any case); 0 for a name it does not know.
float resistivity(const QString &material);

// Fills Resistance (milliohms) and Length (microns) of every wire. Each segment's resistance is the
// skin-effect value or, where that falls below it (low frequency, or frequency 0), the DC value.
void calcResistance(std::vector<WirePath> &paths, const SetupValues &setup);

// Fills the four inductances (nH) of every wire; needs Length. Throws RunFault when a value
// cannot be formed (a logarithm of zero or less, a result that is not a finite number).
void calcInductance(std::vector<WirePath> &paths, const SetupValues &setup, const EstDesign &design);

} // namespace zeph
