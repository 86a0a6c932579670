// The statistics of a finished run and its report file.

#include "fanout/FanOutEngine.h"

#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "fanout/FanOutSides.h"

#include <cmath>

namespace tess {

// Adds one block per enabled side to FOTxt: the extremes of wire angle and length, then the pads
// that exceed their tier's limits. It reads the pads as they stand, so it belongs after the
// stepping.
void FanOutEngine::AppendFanOutStatistics()
{
    const ProgramState &st = svc_.state;
    const QString &prec = st.DiePrecision;
    const std::pair<FoSide, bool> order[4] = {{FoSide::Left, settings.Left},
                                              {FoSide::Bottom, settings.Bottom},
                                              {FoSide::Right, settings.Right},
                                              {FoSide::Top, settings.Top}};
    // Builds a table row of fixed width: six characters of name, twelve of value, two spaces and
    // the tier. Longer names lose their end, longer values their beginning.
    auto errorLine = [](const QString &name, const QString &value, int tierNumber) {
        QString line = name.left(6).leftJustified(6, QLatin1Char(' '));
        line += value.rightJustified(12, QLatin1Char(' ')).right(12);
        line += QStringLiteral("  ") + QString::number(tierNumber) + kCrLf;
        return line;
    };
    for (const auto &[side, enabled] : order) {
        if (!enabled)
            continue;
        const QString n = word(side);
        // The starting values lie outside any real measure, so the first tiered pad replaces them.
        float a = -1, lMax = -1, lMin = st.NoNeighbour;
        QString aPad, maxPad, minPad, lenErrors, angErrors;
        for (int j : side_[int(side)]) {
            const DiePad &p = st.Pads[size_t(j)];
            const int t = tierOf(p);
            if (t < 0)
                continue;
            const Tier &tier = st.Tiers[size_t(t)];
            // The limit applies to both directions of turn, so -50 breaks a MaxAngle of 45 just as
            // 50 does. Tiers count from 0 inside and from 1 in the report.
            if (std::fabs(p.WBPRot) > tier.MaxAngle)
                angErrors += errorLine(p.PadName, FormatNumber(p.WBPRot, prec), t + 1);
            if (std::fabs(p.WBPRot) > a) {
                a = p.WBPRot;
                aPad = p.PadName;
            }
            // The wire length is the straight distance from die pad to bond pad with the scale
            // taken out, so it compares directly with MaxLen. Differences of 3 and 4 give 5.
            const float dx = p.X / st.ScaleX - p.WBPX / st.ScaleX;
            const float dy = p.Y / st.ScaleY - p.WBPY / st.ScaleY;
            const float sum = float(dx * dx) + float(dy * dy);
            const double len = std::sqrt(double(sum));
            // The comparisons use the value rounded to float, like the limits they are held
            // against, while the error row prints the double.
            const float lenF = float(len);
            if (lenF > tier.MaxLen)
                lenErrors += errorLine(p.PadName, FormatDouble(len, prec), t + 1);
            if (lenF > lMax) {
                lMax = lenF;
                maxPad = p.PadName;
            }
            if (lenF < lMin) {
                lMin = lenF;
                minPad = p.PadName;
            }
        }
        FOTxt += QStringLiteral("*") + kCrLf + n + QStringLiteral(" Statistics") + kCrLf;
        // A side without tiered pads has no wire to report.
        if (side_[int(side)].empty())
            continue;
        if (a != -1)
            FOTxt += n + QStringLiteral(" Max. Angle      = ") + FormatNumber(a, prec) + QStringLiteral(" Pad ") + aPad
                     + kCrLf;
        FOTxt += n + QStringLiteral(" Min. Wire Len.  = ") + FormatNumber(lMin, prec) + QStringLiteral(" Pad ") + minPad
                 + kCrLf;
        if (lMax != -1)
            FOTxt += n + QStringLiteral(" Max. Wire Len.  = ") + FormatNumber(lMax, prec) + QStringLiteral(" Pad ")
                     + maxPad + kCrLf;
        if (!lenErrors.isEmpty())
            FOTxt += QStringLiteral("*") + n + QStringLiteral(" Max. Wire Length Errors:") + kCrLf
                     + QStringLiteral("Pad     MaxWireLen  Tier") + kCrLf + lenErrors;
        if (!angErrors.isEmpty())
            FOTxt += QStringLiteral("*") + (side == FoSide::Bottom ? QStringLiteral("Botom") : n)
                     + QStringLiteral(" Max. Wire Angle Errors:") + kCrLf + QStringLiteral("Pad   MaxWireAngle  Tier")
                     + kCrLf + angErrors;
    }
}

// The report goes to the work folder, or beside the project file when none is set. Without a
// project file the path is empty.
QString FanOutEngine::FanOutStatisticsFile() const
{
    const ProgramState &st = svc_.state;
    if (st.CurrentProjectFile.isEmpty())
        return QString();
    QString name = FileNameOnly(st.CurrentProjectFile);
    // Takes off a dot and three letters, so the project file's name must end in an extension of
    // that length.
    name.chop(4);
    QString folder = st.WorkFolder.isEmpty() ? PathOnly(st.CurrentProjectFile) : st.WorkFolder;
    // No separator is put in between, so the folder has to end with one.
    return folder + name + QStringLiteral("_FanOutStatistics.doc");
}

// Saves the collected text and leaves FOTxt as it is. A failure is shown to the user with its
// reason and also returned, so the caller need not report it again.
bool FanOutEngine::WriteFanOutReport()
{
    const QString path = FanOutStatisticsFile();
    // The file is written in Latin-1, so a character outside that set does not survive in the
    // report.
    const QByteArray bytes = (FOTxt + kCrLf).toLatin1();
    QString why;
    const bool ok = SaveWholeFile(SlashPath(path), bytes, &why);
    if (!ok)
        svc_.prompter.message(QStringLiteral("The fan-out report cannot be written:") + kCrLf + SlashPath(path)
                                  + kCrLf + why,
                              kFanoutError, MsgIcon::Warning);
    return ok;
}

} // namespace tess
