#pragma once

#include "estimator/EstimatorTypes.h"

#include <QStringList>

namespace zeph {

// The lines of the report of one processing run.
QStringList reportLines(const QString &setupPath, const SetupValues &setup, bool hasStackedDie, bool hasStitches,
                        const std::vector<WirePath> &paths);

// A number right-aligned in 12 characters with three decimals.
QString reportField(float value);

// The frequency as the report shows it: value and unit ("hz", "Khz", "Mhz" or "Ghz").
std::pair<float, QString> reportFrequency(float hertz);

// Writes the lines with CR-LF ends, replacing the file; false with errorText on failure.
bool writeTextFile(const QString &path, const QStringList &lines, QString *errorText);
bool writeTextFile(const QString &path, const QByteArray &bytes, QString *errorText);

} // namespace zeph
