#include "exchange/KldReader.h"

#include "core/Coordinates.h"
#include "core/KldRows.h"
#include "core/NameIndex.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "exchange/Columns.h"
#include "netlist/PinListFile.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

namespace {

// The first pad of a name, through an index brought up to the pads before each look-up (a scan
// of all pads for every row took minutes on a large die).
int firstPadNamed(const ProgramState &s, FirstIndexByName &index, const QString &name)
{
    index.follow(s.Pads, [](const DiePad &p) -> const QString & { return p.PadName; });
    return int(index.find(name));
}

// A line without the blanks and TABs at its ends: other white space there is part of the name
// the line ends with (a part name, a back bias), which a cut at blanks reads whole.
QString trimBlanksAndTabs(const QString &line)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype a = 0, b = line.size();
    while (a < b && blank(line[a]))
        ++a;
    while (b > a && blank(line[b - 1]))
        --b;
    return line.mid(a, b - a);
}

// What the import takes of a pad row: it places the pad by its name, centre and sizes, and reads
// its net, edge and shape as far as the row holds them.
constexpr KldRowUse kImportPad{6, 9};
// Of a bond pad row: the name, centre and sizes; Rot, shape, net and row are not read.
constexpr KldRowUse kImportBondPad{6, 6};
// What the conversion into a pin list takes of a pad row: the name, centre and sizes that a pin
// row is made of, then the net and the edge where the row holds them.
constexpr KldRowUse kPinListPad{6, 8};

// Whether the import can read a pad or bond pad row; NC bond pad rows name no bond pad and are
// passed over before.
bool importable(KldLineKind kind, const QStringList &w)
{
    const bool pad = kind == KldLineKind::CBP;
    return KldColumns(pad ? KldRow::Pad : KldRow::BondPad, w, w.size()).usable(pad ? kImportPad : kImportBondPad);
}

} // namespace

KldLineKind ClassifyKldLine(const QStringList &w)
{
    if (w.isEmpty())
        return KldLineKind::Other;
    const QString &kind = w[0];
    if (w.size() == 2 && kind == QLatin1String("TECHNOLOGY"))
        return KldLineKind::Technology;
    if (w.size() == 4 && w[0] + w[1] + w[2] == QLatin1String("*BackBias"))
        return KldLineKind::BackBias;
    if (kind.startsWith(QLatin1Char('*')))
        return KldLineKind::Comment;
    if (w.size() == 2) {
        if (kind == QLatin1String("KLD_PART_NAME"))
            return KldLineKind::PartName;
        if (kind == QLatin1String("CompL"))
            return KldLineKind::CompL;
        if (kind == QLatin1String("CompW"))
            return KldLineKind::CompW;
        if (kind == QLatin1String("CompZ"))
            return KldLineKind::CompZ;
    }
    if (kind == QLatin1String("CBP"))
        return KldLineKind::CBP;
    if (kind == QLatin1String("SBP"))
        return KldLineKind::SBP;
    return KldLineKind::Other;
}

KldPlacement KldPlacementOf(const ProgramState &s, float scaleX, float scaleY)
{
    KldPlacement at;
    at.sx = s.DieOutlineSX;
    at.sy = s.DieOutlineSY;
    at.scaleX = scaleX;
    at.scaleY = scaleY;
    at.dieH = TextToNumber(s.DieHeight);
    at.halfOutlineW = std::fabs(double(s.DieOutlineSX) - s.DieOutlineEX) / 2;
    at.halfOutlineH = std::fabs(double(s.DieOutlineSY) - s.DieOutlineEY) / 2;
    at.center = s.Center;
    return at;
}

bool KldImportScales(const ProgramState &s, float &scaleX, float &scaleY)
{
    // The float extents the view's redraw takes too: a scale a digit apart from the one the next
    // redraw stores would move what is placed after the import by whether a redraw came between.
    scaleX = ScaleFor(std::fabs(s.DieOutlineSX - s.DieOutlineEX), TextToNumber(s.DieWidth));
    scaleY = ScaleFor(std::fabs(s.DieOutlineSY - s.DieOutlineEY), TextToNumber(s.DieHeight));
    return scaleX != 0 && scaleY != 0;
}

KldImportReport ImportKldLines(ProgramState &s, const QStringList &lines, const std::function<void(int)> &snap)
{
    KldImportReport report;
    KldImportScales(s, s.ScaleX, s.ScaleY);
    const KldPlacement at = KldPlacementOf(s, s.ScaleX, s.ScaleY);

    FirstIndexByName padIndex;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList w = KldRowWords(line);
        switch (ClassifyKldLine(w)) {
        case KldLineKind::Technology:
            s.Technology = w[1].toUpper() == QLatin1String("FLIP_CHIP");
            break;
        case KldLineKind::BackBias:
            s.Bias = w[3];
            break;
        case KldLineKind::PartName:
            s.Part = w[1];
            break;
        case KldLineKind::CBP: {
            const KldColumns c(KldRow::Pad, w, w.size());
            if (!c.usable(kImportPad)) {
                report.skip(n + 1, line);
                continue;
            }
            const int k = firstPadNamed(s, padIndex, w[1]);
            if (k < 0)
                continue;
            DiePad &p = s.Pads[size_t(k)];
            const double x = TextToNumber(w[2]), y = TextToNumber(w[3]);
            const double length = TextToNumber(w[5]), width = TextToNumber(w[6]);
            // A row without an edge is a pad without a side.
            p.Net = c.text(w, 7);
            p.Edge = c.text(w, 8);
            p.Shape = c.word(9) >= 0 ? w[c.word(9)] : KldMissingShape();
            const bool noSide = p.Edge.isEmpty();
            const double a = width / 2, b = length / 2;
            p.X1 = at.x(x - a);
            p.X2 = at.x(x + a);
            p.Y1 = at.y(y - b);
            p.Y2 = at.y(y + b);
            p.recomputeCentre();
            const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
            // A pad without a side is written as a left or right pad is.
            if (e == QLatin1Char('L') || e == QLatin1Char('R') || noSide) {
                // Left and right pads give Length along X: turn the box a quarter.
                const double halfY = std::fabs(double(p.X1) - p.X2) / s.ScaleX * s.ScaleY / 2;
                const double halfX = std::fabs(double(p.Y1) - p.Y2) / s.ScaleY * s.ScaleX / 2;
                p.X1 = float(p.X - halfX);
                p.X2 = float(p.X + halfX);
                p.Y1 = float(p.Y - halfY);
                p.Y2 = float(p.Y + halfY);
            }
            if (p.X1 > p.X2)
                std::swap(p.X1, p.X2);
            if (p.Y1 > p.Y2)
                std::swap(p.Y1, p.Y2);
            break;
        }
        case KldLineKind::SBP: {
            if (KldBondPadRowNotConnected(w, w.size()))
                continue;
            if (!importable(KldLineKind::SBP, w)) {
                report.skip(n + 1, line);
                continue;
            }
            const int k = firstPadNamed(s, padIndex, w[1]);
            if (k < 0)
                continue;
            DiePad &p = s.Pads[size_t(k)];
            const double x = TextToNumber(w[2]), y = TextToNumber(w[3]);
            const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
            const bool leftRight = e == QLatin1Char('L') || e == QLatin1Char('R');
            const double a = TextToNumber(leftRight ? w[5] : w[6]) / 2;
            const double b = TextToNumber(leftRight ? w[6] : w[5]) / 2;
            p.WBPX1 = at.x(x - a);
            p.WBPX2 = at.x(x + a);
            p.WBPX = at.x(x);
            p.WBPY1 = at.y(y + b);
            p.WBPY2 = at.y(y - b);
            p.WBPY = at.y(y);
            if (snap)
                snap(k);
            break;
        }
        default:
            break;
        }
    }
    return report;
}

bool KldLinesHoldAUsableRow(const QStringList &lines, KldImportReport *skipped)
{
    *skipped = {};
    for (int n = 0; n < lines.size(); ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList w = KldRowWords(lines[n]);
        const KldLineKind kind = ClassifyKldLine(w);
        if (kind != KldLineKind::CBP && kind != KldLineKind::SBP)
            continue;
        if (kind == KldLineKind::SBP && KldBondPadRowNotConnected(w, w.size()))
            continue;
        if (importable(kind, w))
            return true;
        skipped->skip(n + 1, lines[n]);
    }
    return false;
}

QStringList KldToPinListLines(const QStringList &kld, const QString &pinListPath, const QDateTime &now)
{
    return ConvertKldToPinList(kld, pinListPath, now).lines;
}

KldPinList ConvertKldToPinList(const QStringList &kld, const QString &pinListPath, const QDateTime &now)
{
    KldPinList result;
    QStringList &out = result.lines;
    out << QStringLiteral("File Path: ") + pinListPath;
    out << QStringLiteral("Created: ") + QLocale::c().toString(now, QStringLiteral("M/d/yyyy hh:mm:ss AP"));
    out << QString();

    const auto wordOr = [](const QStringList &w, int i, const QString &fallback) {
        return i < w.size() && !w[i].isEmpty() ? w[i] : fallback;
    };
    const auto startsWith = [](const QString &line, const char *key) {
        return line.startsWith(QLatin1String(key), Qt::CaseInsensitive);
    };
    QString component, width, height, thickness, origin, bias;
    int n = 0;
    bool headerDone = false;
    for (; n < kld.size() && !headerDone; ++n) {
        const QString line = trimBlanksAndTabs(kld[n]);
        if (line.isEmpty())
            continue;
        const QStringList w = KldRowWords(line);
        if (line.startsWith(QLatin1Char('*')) && line.contains(QLatin1String("ORIGIN"), Qt::CaseInsensitive)) {
            origin = line.contains(QLatin1String("CENTER"), Qt::CaseInsensitive) ? QStringLiteral("Center")
                                                                                 : QStringLiteral("LLC");
        } else if (line.startsWith(QLatin1Char('*'))
                   && line.contains(QLatin1String("BACK BIAS"), Qt::CaseInsensitive)) {
            bias = w.size() > 3 ? w[3] : QString();
        } else if (startsWith(line, "KLD_PART_NAME")) {
            component = wordOr(w, 1, QStringLiteral("??"));
        } else if (startsWith(line, "COMPL") || startsWith(line, "COMPY")) {
            height = wordOr(w, 1, QStringLiteral("??"));
        } else if (startsWith(line, "COMPW") || startsWith(line, "COMPX")) {
            width = wordOr(w, 1, QStringLiteral("??"));
        } else if (startsWith(line, "COMPZ")) {
            thickness = wordOr(w, 1, QStringLiteral("??"));
            const QString name = FileNameOnly(pinListPath);
            // A name not found leaves its line a word short, as it always did.
            const auto written = [](const QString &text, PinListPlace place) {
                return text.isEmpty() ? text : PinListWord(text, place);
            };
            out << QStringLiteral("Component  ") + written(component, PinListPlace::Component);
            out << QStringLiteral("Part  ")
                       + written(name.left(std::max<qsizetype>(0, name.size() - 8)), PinListPlace::Field);
            out << QString();
            out << QStringLiteral("Die Width  ") + width << QStringLiteral("Die Height  ") + height
                << QStringLiteral("Die Thickness  ") + thickness;
            out << QString() << QStringLiteral("Origin  ") + origin << QString();
            out << QStringLiteral("Back Bias  ") + bias << QString();
            out << QStringLiteral("Pin             Height             Width                 X                 Y"
                                  "  PkgPin  Type    Net");
            headerDone = true;
        }
    }
    if (!headerDone)
        return result;

    for (; n < kld.size(); ++n) {
        const QString line = trimBlanksAndTabs(kld[n]);
        if (line.isEmpty())
            continue;
        const QStringList w = KldRowWords(line);
        const QString kind = w[0].toUpper();
        static const QStringList ends = {"SBP", "*SBP", "WB", "*WB", "RING", "DAP"};
        if (ends.contains(kind))
            break;
        if (kind != QLatin1String("CBP"))
            continue;
        // A row short of its sizes, or whose words a name with a blank moved, would make a pin
        // of the wrong columns.
        const KldColumns c(KldRow::Pad, w, w.size());
        if (!c.usable(kPinListPad)) {
            result.skipped.skip(n + 1, kld[n]);
            continue;
        }
        const QString edge = c.text(w, 8);
        const bool topBottom = edge == QLatin1String("T") || edge == QLatin1String("B");
        const QString pin = PinListWord(w[1], PinListPlace::RowStart);
        ColumnLine l;
        l.left(pin, 4).text("  ").right(topBottom ? w[5] : w[6], 16).text("  ").right(topBottom ? w[6] : w[5], 16);
        l.text("  ").right(w[2], 16).text("  ").right(w[3], 16).text("  ").left(PinListWord(w[1]), 8).text("??      ");
        // A row without its net makes a pin without one: its row ends with the type.
        if (c.word(7) >= 0)
            l.text(PinListWord(w[7]));
        out << l.str();
        ++result.pins;
    }
    return result;
}

} // namespace tess
