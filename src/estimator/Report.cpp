/*
 * Turns one run's setup values and wire paths into the lines of a plain-text report, and stores
 * text on disk. A header of starred lines comes first, then one block per wire, in the order the
 * paths are given. Numbers pass through one right-aligned field, so their columns line up. Nothing
 * is computed here except the choice of the frequency's unit.
 */
#include "estimator/Report.h"

#include "core/LineReader.h"
#include "core/SaveFile.h"
#include "estimator/EstimatorNumbers.h"
#include "viewer/ViewerText.h"

namespace zeph {

// Padding never cuts: a number longer than 12 characters is kept whole and pushes its unit to the
// right.
QString reportField(float value) { return format000(double(value)).rightJustified(12, QLatin1Char(' ')); }

std::pair<float, QString> reportFrequency(float hertz)
{
    // The three tests run one after another on the already divided value, so 2500000 becomes 2500
    // Khz and then 2.5 Mhz. Ghz is the last unit, so larger values simply grow in it.
    float v = hertz;
    QString unit = QStringLiteral("hz");
    if (v >= 1000.0f) {
        v = v / 1000.0f;
        unit = QStringLiteral("Khz");
    }
    if (v >= 1000.0f) {
        v = v / 1000.0f;
        unit = QStringLiteral("Mhz");
    }
    if (v >= 1000.0f) {
        v = v / 1000.0f;
        unit = QStringLiteral("Ghz");
    }
    return {v, unit};
}

QStringList reportLines(const QString &setupPath, const SetupValues &s, bool hasStackedDie, bool hasStitches,
                        const std::vector<WirePath> &paths)
{
    const QString name = vantrel::FileNameOnly(setupPath);
    QStringList out;
    out << QStringLiteral("*Input File: ") + name;
    out << QStringLiteral("*Output File: ") + name + QStringLiteral(".doc");
    out << QStringLiteral("*");
    // The 22 blanks put a two-letter material at columns 34 and 35, where the numbers below end:
    // 23 characters of caption plus the field of 12.
    out << QStringLiteral("*Material: ") + QString(22, QLatin1Char(' ')) + s.Material;
    const auto [freq, unit] = reportFrequency(s.Frequency);
    out << QStringLiteral("*Frequency:            ") + reportField(freq) + QLatin1Char(' ') + unit;
    out << QStringLiteral("*Wire Diameter:        ") + reportField(s.WireDiameter) + QStringLiteral(" Mils");
    out << QStringLiteral("*Wire Distance:        ") + reportField(s.WireDistance) + QStringLiteral(" Microns");
    out << QStringLiteral("*");
    out << QStringLiteral("*Base Loop Height:     ") + reportField(s.BaseLoopHeight) + QStringLiteral(" Microns");
    out << QStringLiteral("*Base Extension:       ") + reportField(s.BaseExtension) + QStringLiteral(" Microns");
    if (hasStackedDie) {
        out << QStringLiteral("*");
        out << QStringLiteral("*Stack Loop Height:    ") + reportField(s.StackLoopHeight) + QStringLiteral(" Microns");
        // An extension of -1, the mark for a wire that runs to the base die's edge, is printed as
        // -1.000.
        out << QStringLiteral("*Stack Extension:      ") + reportField(s.StackExtension) + QStringLiteral(" Microns");
    }
    if (hasStitches)
        out << QStringLiteral("*Stich Extension:      ") + reportField(s.StichExtension) + QStringLiteral(" Microns");
    out << QStringLiteral("*");
    for (const WirePath &w : paths) {
        out << QStringLiteral("Pad: ") + w.Label;
        out << QStringLiteral("  Length:              ") + reportField(w.Length) + QStringLiteral(" Microns");
        out << QStringLiteral("  Resistance:          ") + reportField(w.Resistance) + QStringLiteral(" mOhms");
        out << QStringLiteral("  Inductance DC:       ") + reportField(w.InductanceDC) + QStringLiteral(" nH");
        out << QStringLiteral("  Inductance AC:       ") + reportField(w.InductanceAC) + QStringLiteral(" nH");
        out << QStringLiteral("  Inductance Self:     ") + reportField(w.InductanceSelf) + QStringLiteral(" nH");
        out << QStringLiteral("  Inductance Mutual:   ") + reportField(w.InductanceMutual) + QStringLiteral(" nH");
        // An empty line closes each wire's block, the last one included.
        out << QString();
    }
    return out;
}

bool writeTextFile(const QString &path, const QByteArray &bytes, QString *errorText)
{
    return tess::SaveWholeFile(path, bytes, errorText);
}

bool writeTextFile(const QString &path, const QStringList &lines, QString *errorText)
{
    // Only the line ends are settled here; the byte overload does the writing and reports failure.
    return writeTextFile(path, tess::joinLinesCrLf(lines), errorText);
}

} // namespace zeph
