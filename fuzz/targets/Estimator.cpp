// Targets of the estimator: its KLD reader and its setup file.
#include "FuzzTargets.h"

#include "core/Prompter.h"
#include "estimator/Electrical.h"
#include "estimator/EstimatorKld.h"
#include "estimator/EstimatorNumbers.h"
#include "estimator/Report.h"
#include "estimator/WireDistance.h"
#include "estimator/WirePaths.h"
#include "estimator/ZephController.h"

#include <cstdlib>

namespace tess::fuzz {

namespace {

// The program allows two million points of wire path, which a short input can ask for; a
// harness that took them all would spend its time there instead of on the reader.
constexpr size_t HarnessPointLimit = 20000;

} // namespace

void runZephKld(const QByteArray &data)
{
    zeph::EstDesign design;
    zeph::readEstimatorKldText(data, design);
    zeph::SetupValues vals;
    vals.Material = QStringLiteral("Au");
    vals.WireDiameter = 1;
    vals.WireDistance = zeph::estimateWireDistance(design).value_or(50.0f);
    vals.Frequency = 1e6f;
    vals.BaseLoopHeight = design.CompZ;
    vals.BaseExtension = design.CompZ;
    vals.StackLoopHeight = design.CompZ;
    vals.StackExtension = -1;
    vals.StichExtension = design.CompZ;
    if (!design.HeightLineRead || !design.NumberFault.isEmpty())
        return; // the processing refuses a file without its CompZ line, or one of no number
    try {
        std::vector<zeph::WirePath> paths = zeph::buildWirePaths(design, vals, HarnessPointLimit);
        zeph::calcResistance(paths, vals);
        zeph::calcInductance(paths, vals, design);
        zeph::reportLines(FuzzFolder() + QStringLiteral("fuzz.zeph"), vals, design.hasStackedDie(),
                          !design.EstStitches.empty(), paths);
    } catch (const zeph::RunFault &) {
        // A fault the processing reports to the person.
    }
}

void runZephSetup(const QByteArray &data)
{
    if (NamesOtherPlaces(data))
        return;
    ScriptedPrompter prompter;
    zeph::ZephController c(prompter);
    c.SetupPath = FuzzFolder() + QStringLiteral("fuzz.zeph");
    c.PointLimit = HarnessPointLimit;
    c.ReadLCRText(data);
    c.UpdateVals();
    QString fault;
    const bool processed = c.processData(&fault);
    // A box whose text holds no number is named and stops the run: it is never read as 0.
    if (processed && !c.numberFault().isEmpty())
        std::abort();
    const QString typed = QString::fromLatin1(data.left(64)).section(QLatin1Char('\n'), 0, 0);
    c.FQc_Change(typed);
    const bool number = zeph::numberOf(QStringView(typed)).has_value();
    if (number != c.numberFault().isEmpty() || (!number && c.CMDEnabled[2]))
        std::abort();
    if (number && zeph::numberOf(QStringView(typed)) != vantrel::TextToNumber(typed))
        std::abort();
}

} // namespace tess::fuzz
