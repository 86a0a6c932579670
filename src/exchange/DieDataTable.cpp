#include "exchange/DieDataTable.h"

#include "core/Coordinates.h"
#include "core/NameIndex.h"
#include "core/ProgramState.h"
#include "core/QuotedText.h"
#include "core/TextHelpers.h"

#include <cmath>

namespace tess {

namespace {

const char *const kNames[16] = {"*DiePad", "PckagePin", "Typ",  "X",    "Y",    "Width",  "Height", "Edge",
                                "Net",     "Tier",      "WBPX", "WBPY", "WBPW", "WBPH",   "WBPRot", "Shape"};

// A text the reader would cut, trim or take for a quoted one (it holds the separator or a TAB,
// has blanks at its ends, begins with a double quote) is written in double quotes.
QString quoted(const QString &text, QChar sep)
{
    return FieldText(text, sep);
}

// The pad name begins the row: one beginning with "*" would make it read as a comment.
QString quotedName(const QString &name, QChar sep)
{
    return name.startsWith(QLatin1Char('*')) ? QuotedText(name) : FieldText(name, sep);
}

bool leftOrRight(const QString &edge)
{
    const QChar e = edge.isEmpty() ? QChar() : edge.at(0).toUpper();
    return e == QLatin1Char('L') || e == QLatin1Char('R');
}

} // namespace

QChar DieDataSeparator(const ProgramState &s)
{
    return s.CommaSeparated ? QLatin1Char(',') : QLatin1Char('\t');
}

QString DieDataProblem(const ProgramState &s)
{
    const CoordFrame f = CoordFrame::of(s);
    if (!f.hasScaleX() || !f.hasScaleY())
        return QStringLiteral("The die has no scale: set the die outline and the die size first.");
    return QString();
}

QStringList DieDataLines(const ProgramState &s, bool bondPadTab)
{
    const QChar sep = DieDataSeparator(s);
    const CoordFrame f = CoordFrame::of(s);
    const QString &pr = s.DiePrecision;
    QStringList header;
    for (int i = 0; i < (bondPadTab ? 16 : 9); ++i)
        header << QString::fromLatin1(kNames[i]);
    QStringList out{header.join(sep)};
    for (const DiePad &p : s.Pads) {
        QStringList fields{quotedName(p.PadName, sep),
                           quoted(p.PckagePin, sep),
                           quoted(p.Typ, sep),
                           FormatNumber(UserX(f, p.X), pr),
                           FormatNumber(UserY(f, p.Y), pr),
                           FormatNumber(float(std::fabs(double(p.X2) - p.X1) / s.ScaleX), pr),
                           FormatNumber(float(std::fabs(double(p.Y2) - p.Y1) / s.ScaleY), pr),
                           quoted(p.Edge, sep),
                           quoted(p.Net, sep)};
        if (bondPadTab && !p.Tier.isEmpty()) {
            const float along = leftOrRight(p.Edge) ? std::fabs(p.WBPY2 - p.WBPY1) / s.ScaleY
                                                    : std::fabs(p.WBPX2 - p.WBPX1) / s.ScaleX;
            const float across = leftOrRight(p.Edge) ? std::fabs(p.WBPX2 - p.WBPX1) / s.ScaleX
                                                     : std::fabs(p.WBPY2 - p.WBPY1) / s.ScaleY;
            fields << quoted(p.Tier, sep) << FormatNumber(UserX(f, p.WBPX), pr) << FormatNumber(UserY(f, p.WBPY), pr)
                   << FormatNumber(along, pr) << FormatNumber(across, pr) << FormatNumber(p.WBPRot, pr);
        } else {
            fields << QString() << QString() << QString() << QString() << QString() << QString();
        }
        fields << quoted(p.Shape, sep);
        out << fields.join(sep);
    }
    return out;
}

QStringList SplitDieDataRow(const QString &line, QChar sep)
{
    // Blanks only: a TAB at either end of a TAB-separated row ends an empty field.
    qsizetype first = 0, last = line.size();
    while (first < last && line.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && line.at(last - 1) == QLatin1Char(' '))
        --last;
    const QString text = line.mid(first, last - first);
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        QString field;
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
            // Anything between the closing quote and the separator belongs to the field.
            while (i < n && text.at(i) != sep)
                field += text.at(i++);
            fields << field;
        } else {
            while (i < n && text.at(i) != sep)
                field += text.at(i++);
            // Trimmed of blanks (TABs among them) as the writer quotes them: other white space at
            // an end is the name's own.
            fields << SplitLine(field, QChar()).constFirst();
        }
        if (i >= n)
            break;
        ++i; // the separator
    }
    return fields;
}

DieDataImport ImportDieDataLines(ProgramState &s, const QStringList &lines, bool bondPadTab,
                                 const std::function<void(int)> &snap)
{
    DieDataImport done;
    const QChar sep = DieDataSeparator(s);
    const double H = TextToNumber(s.DieHeight);
    const double sx = s.DieOutlineSX, sy = s.DieOutlineSY;
    const double dxCentre = s.Center ? std::fabs(double(s.DieOutlineSX) - s.DieOutlineEX) / 2 : 0;
    const double dyCentre = s.Center ? std::fabs(double(s.DieOutlineSY) - s.DieOutlineEY) / 2 : 0;
    const auto X = [&](double u) { return float(sx + s.ScaleX * u + dxCentre); };
    const auto Y = [&](double v) { return float(sy + s.ScaleY * v - dyCentre); };

    // The pads of each name, found at once for every row (a scan of all pads per row took
    // minutes on a large die). The rows change no pad's name.
    AllIndexesByName byName;
    byName.build(s.Pads, [](const DiePad &p) -> const QString & { return p.PadName; });
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('*')))
            continue;
        QStringList f = SplitDieDataRow(line, sep);
        while (f.size() < 16)
            f << QString();
        f = f.mid(0, 16);
        ++done.rows;
        if (byName.first(f[0]) >= 0)
            ++done.used;
        for (qsizetype k = byName.first(f[0]); k >= 0; k = byName.next(k)) {
            DiePad &p = s.Pads[size_t(k)];
            p.PckagePin = f[1];
            p.Typ = f[2];
            p.Net = f[8];
            p.Shape = f[15];
            const double x = TextToNumber(f[3]), y = TextToNumber(f[4]);
            const double w = TextToNumber(f[5]), h = TextToNumber(f[6]);
            p.X1 = X(x - w / 2);
            p.X2 = X(x + w / 2);
            p.Y1 = Y(H - y + h / 2);
            p.Y2 = Y(H - y - h / 2);
            p.recomputeCentre();
            bool bondPadRead = false;
            // A row without bond pad fields (written on the die tab, or by a program that
            // dropped them) leaves the pad's tier and bond pad alone.
            const bool bondPadFields = !(f.mid(9, 6).join(QString()).trimmed().isEmpty());
            if (bondPadTab && bondPadFields) {
                p.Tier = f[9];
                const double bx = TextToNumber(f[10]), by = TextToNumber(f[11]);
                const bool lr = leftOrRight(f[7]);
                const double ex = TextToNumber(lr ? f[13] : f[12]), ey = TextToNumber(lr ? f[12] : f[13]);
                p.WBPX1 = X(bx - ex / 2);
                p.WBPX2 = X(bx + ex / 2);
                p.WBPX = X(bx);
                p.WBPY1 = Y(H - by - ey / 2);
                p.WBPY2 = Y(H - by + ey / 2);
                p.WBPY = Y(H - by);
                bondPadRead = true;
            }
            if (s.Center) {
                if (bondPadRead && snap)
                    snap(int(k));
                break;
            }
        }
    }
    return done;
}

} // namespace tess
