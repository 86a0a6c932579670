#pragma once

#include "estimator/EstimatorTypes.h"

#include <QByteArray>

namespace zeph {

// Reads the design from a KLD file into the tables (emptied first; die sizes kept when their
// lines are missing) and orders the four side lists. False when the file is missing or unreadable.
bool readEstimatorKld(const QString &kldPath, EstDesign &design);
// The same over the file's bytes already read.
void readEstimatorKldText(const QByteArray &data, EstDesign &design);

// The pads of one side ordered along it: by Y for left and right pads, else by X;
// equal positions keep their order.
std::vector<EstPad> sortEdgePads(const std::vector<EstPad> &side);

} // namespace zeph
