#pragma once

#include "estimator/EstimatorTypes.h"

#include <QStringList>

namespace zeph {

// The setup file's lines: the stacked-die keys only for a design with a stacked die.
QStringList setupTextLines(const QString &kldPath, const SetupValues &values, bool hasStackedDie);

} // namespace zeph
