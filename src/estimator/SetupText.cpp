/*
 * Writes the setup values as the key=value lines of a setup file, with the KLD file first and
 * numbers to three decimals. The same lines serve as the setup text in the window.
 */
#include "estimator/SetupText.h"

#include "estimator/EstimatorNumbers.h"
#include "viewer/ViewerText.h"

namespace zeph {

QStringList setupTextLines(const QString &kldPath, const SetupValues &v, bool hasStackedDie)
{
    auto num = [](float x) { return format000(double(x)); };
    QStringList out;
    // Only the name is kept, and a reader looks for it beside the setup file.
    out << QStringLiteral("KLDFile=") + vantrel::NameOfSystemPath(kldPath);
    out << QStringLiteral("Material=") + v.Material;
    out << QStringLiteral("WireDiameter=") + num(v.WireDiameter);
    out << QStringLiteral("WireDistance=") + num(v.WireDistance);
    out << QStringLiteral("Frequency=") + num(v.Frequency);
    out << QStringLiteral("BaseLoopHeight=") + num(v.BaseLoopHeight);
    out << QStringLiteral("BaseExtension=") + num(v.BaseExtension);
    if (hasStackedDie) {
        out << QStringLiteral("StackLoopHeight=") + num(v.StackLoopHeight);
        // The mark -1 goes out as -1.000 and is recognised as the same mark when read back.
        out << QStringLiteral("StackExtension=") + num(v.StackExtension);
        out << QStringLiteral("StichExtension=") + num(v.StichExtension);
    }
    return out;
}

} // namespace zeph
