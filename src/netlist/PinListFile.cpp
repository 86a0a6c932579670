/*
 * Reads a pin list text into ProgramState, makes a net list and pads from its rows, and writes
 * pads back as a pin list. LoadPinList fills the PinList fields that NetListFromPins and
 * PadFromPinRow work from. ComputeDieScale sets the scale that PadFromPinRow multiplies by and
 * PinListBody divides by, so it has to run before either handles pads. Writer and reader share the
 * column order, the heading words and the quoting rules, and a change to one needs the matching
 * change to the other.
 */
#include "netlist/PinListFile.h"

#include "core/DiePad.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/QuotedText.h"
#include "core/TextHelpers.h"
#include "netlist/NetListTables.h"

#include <QSet>

#include <cmath>

namespace tess {

namespace {

bool onlyBlanks(const QString &line)
{
    for (QChar c : line)
        if (c != u' ')
            return false;
    return true;
}

bool keyIs(const QString &line, const char *key)
{
    const QLatin1String k(key);
    return line.left(k.size()).toUpper() == k;
}

// The words LoadPinList tests the beginnings of lines for. A word added there belongs here too, or
// a pad name that begins with it would be written without quotes and read as a heading.
const char *const kKeys[] = {"COMPONENT", "ORIGIN", "PIN", "DIE", "PART", "BACK BIAS", "TECHNOLOGY"};

bool blankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// Where the quoted name that begins at `at` ends when it is one word of a line cut at blanks:
// one past its closing quote, or -1.
qsizetype quotedWordEnd(QStringView line, qsizetype at)
{
    bool doubled = false;
    const qsizetype close = ClosingQuote(line, at, &doubled);
    if (close < 0 || (close + 1 < line.size() && !blankOrTab(line[close + 1])))
        return -1;
    return close + 1;
}

// The line without the names in double quotes it holds: what may choose the separator.
QString outsideQuotedWords(const QString &line)
{
    QString out;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        if (blankOrTab(line[i])) {
            out += line[i++];
            continue;
        }
        const qsizetype end = line[i] == u'"' ? quotedWordEnd(line, i) : -1;
        if (end >= 0) {
            i = end;
            continue;
        }
        // A word without a valid closing quote is copied whole, separators included, whereas the
        // quoted name in Component "A;B" is left out and its semicolon chooses nothing.
        while (i < n && !blankOrTab(line[i]))
            out += line[i++];
    }
    return out;
}

} // namespace

QStringList PinListFields(const QString &line, QChar sep)
{
    // A field that begins with a double quote and closes with one before the next separator
    // (blanks aside) is the name inside; lines without a quote are cut as they always were.
    return line.contains(u'"') ? SplitQuotedLine(line, sep) : SplitLine(line, sep);
}

QString PinListWord(const QString &text, PinListPlace place)
{
    bool quoted = WordNeedsQuotes(text);
    // The reader tests beginnings and not whole words, so a row for a pad named PIN1 would match
    // the PIN heading in LoadPinList and be lost.
    if (place == PinListPlace::RowStart)
        for (const char *key : kKeys)
            quoted = quoted || keyIs(text, key);
    // The Component line picks the separator for the lines after it, so a bare semicolon or comma
    // in the name could change how they are cut.
    if (place == PinListPlace::Component)
        quoted = quoted || text.contains(u';') || text.contains(u',');
    return quoted ? QuotedWord(text) : text;
}

void TellSkippedPinRows(Prompter &prompter, const PinListReadResult &r, const QString &path)
{
    if (r.skipped.skipped > 0)
        prompter.message(SkippedRowsMessage(r.skipped, path), QStringLiteral("Pin List"), MsgIcon::Warning);
}

QString PinListReadFailure(const PinListReadResult &r, const QString &path)
{
    if (r.noPin)
        return QStringLiteral("The pin list %1 holds no row that names a pin.\n").arg(path)
               + SkippedRowsMessage(r.skipped, path);
    // One arg call with three texts fills the places in a single pass, so a path that holds "%3"
    // is not filled in again.
    return QStringLiteral("The pin number in line %1 of the pin list %2 is out of range (-32768 to 32767):\r\n%3")
        .arg(QString::number(r.errorLine), path, r.errorText);
}

PinListReadResult LoadPinList(ProgramState &s, const QStringList &lines)
{
    PinListReadResult result;
    QChar sep = u' ';
    bool rows = false;
    // The pins are emptied at once, but the other PinList fields keep their old values when their
    // line is absent or has another number of fields.
    s.PinListPins.clear();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (onlyBlanks(line))
            continue;
        if (keyIs(line, "COMPONENT")) {
            // Must come before the cut below, since the Component line is itself cut with the
            // separator it chooses. A tab wins over a semicolon, and that over a comma, which
            // counts only when CommaSeparated is set.
            const QString chooser = line.contains(u'"') ? outsideQuotedWords(line) : line;
            if (chooser.contains(u'\t'))
                sep = u'\t';
            else if (chooser.contains(u';'))
                sep = u';';
            else if (chooser.contains(u',') && s.CommaSeparated)
                sep = u',';
        }
        const QStringList f = PinListFields(line, sep);
        if (keyIs(line, "COMPONENT")) {
            if (f.size() == 2)
                s.PinListComponent = f[1];
            continue;
        }
        if (keyIs(line, "ORIGIN")) {
            if (f.size() == 2)
                s.PinListOrigin = f[1];
            continue;
        }
        if (keyIs(line, "PIN")) {
            rows = true;
            continue;
        }
        if (keyIs(line, "DIE")) {
            if (f.size() == 3) {
                // The first letter decides, so "Die Width 200" sets the width; an empty second
                // field matches none of the three.
                const QChar which = f[1].isEmpty() ? QChar() : f[1].at(0).toUpper();
                if (which == u'W')
                    s.PinListDieWidth = f[2];
                else if (which == u'H')
                    s.PinListDieHeight = f[2];
                else if (which == u'T')
                    s.PinListDieThickness = f[2];
            }
            continue;
        }
        if (keyIs(line, "PART")) {
            if (f.size() == 2)
                s.PinListPart = f[1];
            continue;
        }
        if (keyIs(line, "BACK BIAS")) {
            if (f.size() == 2)
                s.PinListBias = f[1];
            continue;
        }
        if (keyIs(line, "TECHNOLOGY") && f.size() == 2) {
            s.PinListTechnology = f[1].startsWith(u'F', Qt::CaseInsensitive);
            continue;
        }
        if (!rows)
            continue;
        // A row's pin is a number: one whose pin field holds a word names no pin, and would
        // make pad 0 of whatever its other fields hold.
        if (!f[0].isEmpty() && !TextHoldsNumber(f[0])) {
            result.skipped.skip(i + 1, line);
            continue;
        }
        QStringList r = f;
        // Fills short rows up to nine fields so that r[0] to r[8] exist; fields after the ninth
        // are not used.
        while (r.size() < 9)
            r << QString();
        // The range is tested after rounding and before the cast to int: 32767.4 becomes 32767 and
        // passes, 32767.5 becomes 32768 and fails.
        const double pin = std::nearbyint(double(TextToNumber(r[0])));
        if (pin < -32768 || pin > 32767) {
            s.PinListPins.clear();
            return {false, i + 1, line, false, {}};
        }
        PinListPin row;
        row.Pin = int(pin);
        row.Height = TextToNumber(r[1]);
        row.Width = TextToNumber(r[2]);
        row.X = TextToNumber(r[3]);
        row.Y = TextToNumber(r[4]);
        row.PkgPin = r[5];
        row.Type = r[6];
        row.Net = r[7];
        row.Shape = r[8];
        s.PinListPins.push_back(std::move(row));
    }
    // Rows were there but none named a pin, which is a failure. A text without any rows stays ok
    // with an empty table.
    if (result.skipped.skipped > 0 && s.PinListPins.empty()) {
        result.ok = false;
        result.noPin = true;
        result.errorLine = result.skipped.firstSkippedLine;
        result.errorText = result.skipped.firstSkipped;
    }
    return result;
}

QStringList NetListFromPins(ProgramState &s)
{
    const QString comp = NetListReference(s.PinListComponent);
    const QString &part = s.PinListPart;
    QStringList out;
    out << QStringLiteral("PATH,") + part + QStringLiteral("(MAINHIER)")
        << QStringLiteral("(COMPONENTS") << comp + QStringLiteral(",") + part << QStringLiteral(")")
        << QStringLiteral("(VALUES") << comp + QStringLiteral(",NONE") << QStringLiteral(")")
        << QStringLiteral("(NODES");
    int counter = 0;
    for (PinListPin &row : s.PinListPins) {
        // The made-up name is stored in the row, so a pad made from it later by PadFromPinRow has
        // the same net. The counter moves for unnamed rows alone: empty, VCC, empty become NET1,
        // VCC, NET2.
        if (row.Net.isEmpty())
            row.Net = QStringLiteral("NET") + QString::number(++counter);
        out << QStringLiteral("(") + NetListNet(row.Net) << comp + QStringLiteral(",") + PinName(row)
            << QStringLiteral(")");
    }
    // After the last net's own ")" this is the second in a row, which is what ends the reading in
    // ReadEdWinXP.
    out << QStringLiteral(")") << QStringLiteral("),") + part;
    return out;
}

QStringList PinsWithoutPads(const ProgramState &s)
{
    QSet<QString> named;
    named.reserve(qsizetype(s.Pads.size()));
    for (const DiePad &p : s.Pads)
        named.insert(p.PadName);
    QStringList out;
    for (const PinListPin &row : s.PinListPins) {
        const QString pin = PinName(row);
        // Adding the missing pin to the set keeps a pin listed in several rows from being reported
        // twice.
        if (!named.contains(pin)) {
            named.insert(pin);
            out << pin;
        }
    }
    return out;
}

bool ComputeDieScale(ProgramState &s)
{
    const float w = TextToNumber(s.DieWidth);
    const float h = TextToNumber(s.DieHeight);
    // A width or height of 0 would divide by zero, so the old scales stay and the caller gets
    // false. An outline from 100 to 500 with die width 200 gives 400 / 200 = 2.
    if (w == 0 || h == 0)
        return false;
    s.ScaleX = (s.DieOutlineEX - s.DieOutlineSX) / w;
    s.ScaleY = (s.DieOutlineEY - s.DieOutlineSY) / h;
    return true;
}

DiePad PadFromPinRow(const ProgramState &s, const PinListPin &row)
{
    const double sx = s.ScaleX;
    const double sy = s.ScaleY;
    const double hw = double(row.Width) / 2;
    const double hh = double(row.Height) / 2;
    const double h = TextToNumber(s.DieHeight);
    double left = s.DieOutlineSX + sx * (row.X - hw);
    double right = s.DieOutlineSX + sx * (row.X + hw);
    // Row Y is the pad's middle and grows upwards, while outline Y grows downwards, so it is taken
    // off the lower edge. With the outline from 100 to 500, die height 200, scale 2, Y 50 and pad
    // height 10, lower is 500 - 2 * 45 = 410 and upper 500 - 2 * 55 = 390.
    double lower = s.DieOutlineSY + h * sy - sy * (row.Y - hh);
    double upper = s.DieOutlineSY + h * sy - sy * (row.Y + hh);
    if (s.Center) {
        // With a centred origin a row at 0, 0 belongs in the middle: from the lower edge 500 the
        // pad moves up by 400 / 2 = 200 to 300.
        const double halfW = std::abs(double(s.DieOutlineSX) - s.DieOutlineEX) / 2;
        const double halfH = std::abs(double(s.DieOutlineSY) - s.DieOutlineEY) / 2;
        left += halfW;
        right += halfW;
        lower -= halfH;
        upper -= halfH;
    }
    DiePad p;
    p.X1 = float(left);
    p.X2 = float(right);
    p.X = (p.X1 + p.X2) / 2;
    p.Y1 = float(lower);
    p.Y2 = float(upper);
    p.Y = (p.Y1 + p.Y2) / 2;
    if (p.X1 > p.X2)
        std::swap(p.X1, p.X2);
    // With a positive scale and pad height Y1 arrives as the larger value, 410 against 390 above,
    // so this swap is the usual case.
    if (p.Y1 > p.Y2)
        std::swap(p.Y1, p.Y2);
    p.PadName = PinName(row);
    p.PckagePin = row.PkgPin;
    p.Net = row.Net;
    p.Typ = row.Type;
    p.Shape = row.Shape;
    return p;
}

bool PinListBody(const ProgramState &s, QStringList &out)
{
    const QString &prec = s.DiePrecision;
    QString part;
    bool found = false;
    for (const NamePair &c : s.Components) {
        if (c.Name1 == s.Part) {
            part = c.Name2;
            found = true;
            break;
        }
    }
    out << QString();
    out << QStringLiteral("Component  ")
               + PinListWord(s.Part.isEmpty() ? QStringLiteral("U1") : s.Part, PinListPlace::Component);
    // An empty part leaves its line a word short, as it always did: the reader keeps its part.
    out << (found ? QStringLiteral("Part  ") + (part.isEmpty() ? part : PinListWord(part))
                  : QStringLiteral("Part   Dummy"));
    out << QString();
    out << QStringLiteral("Die Width  ") + FormatNumber(TextToNumber(s.DieWidth), prec);
    out << QStringLiteral("Die Height  ") + FormatNumber(TextToNumber(s.DieHeight), prec);
    out << QStringLiteral("Die Thickness  ")
            + (s.DieThickness.isEmpty() ? QStringLiteral("??")
                                        : FormatNumber(TextToNumber(s.DieThickness), prec));
    out << QString();
    out << QStringLiteral("Origin  ") + (s.Center ? QStringLiteral("Center") : QStringLiteral("LLC"));
    out << QString();
    out << (s.Technology ? QStringLiteral("Technology Flip_Chip")
                         : QStringLiteral("Technology Wire_Bond"));
    out << QStringLiteral("Back Bias  ") + (s.Bias.isEmpty() ? QStringLiteral("??") : s.Bias);
    out << QString();

    // The texts of each pad as written: a name the reader would cut or misread in quotes.
    struct Texts {
        QString pin, pkg, typ, net, shape;
    };
    std::vector<Texts> texts;
    texts.reserve(s.Pads.size());
    for (const DiePad &p : s.Pads)
        texts.push_back({PinListWord(p.PadName, PinListPlace::RowStart),
                         p.PckagePin.isEmpty() ? QString() : PinListWord(p.PckagePin),
                         p.Typ.isEmpty() ? QString() : PinListWord(p.Typ),
                         PinListWord(p.Net.isEmpty() ? QStringLiteral("??") + p.PadName : p.Net),
                         p.Shape.isEmpty() ? QStringLiteral("Rectangle") : PinListWord(p.Shape)});

    // Column widths: a value never gets cut; a column grows past its usual width only when
    // a value needs it, and then keeps one blank before the next column.
    int pinW = 4, pkgW = 8, typW = 8, netW = 8;
    for (const Texts &t : texts) {
        pinW = std::max(pinW, int(t.pin.size()));
        // No gap is written after the package pin and type columns, so an 8-character text gets
        // width 9; the net column is followed by a gap and needs no extra.
        if (t.pkg.size() >= 8)
            pkgW = std::max(pkgW, int(t.pkg.size()) + 1);
        if (t.typ.size() >= 8)
            typW = std::max(typW, int(t.typ.size()) + 1);
        netW = std::max(netW, int(t.net.size()));
    }
    // The blanks put each number heading at the right end of its column: with pinW 4, Height ends
    // at 3 + 13 + 6 = 22, as does a row's 4 + 2 + 16.
    out << QStringLiteral("Pin") + QString(pinW - 4, u' ')
            + QStringLiteral(" ").repeated(13) + QStringLiteral("Height")
            + QStringLiteral(" ").repeated(13) + QStringLiteral("Width")
            + QStringLiteral(" ").repeated(17) + QStringLiteral("X")
            + QStringLiteral(" ").repeated(17) + QStringLiteral("Y") + QStringLiteral("  ")
            + QStringLiteral("PkgPin").leftJustified(pkgW) + QStringLiteral("Type").leftJustified(typW)
            + QStringLiteral("Net").leftJustified(netW) + QStringLiteral("  Shape");
    // Comes before the scale test, so that a list without pads is complete with its heading even
    // when no scale is set.
    if (s.Pads.empty())
        return true;
    // Both scales divide below. On false, out already holds the heading lines, so the caller must
    // not take it for a whole list.
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return false;

    const float dieW = TextToNumber(s.DieWidth);
    const float dieH = TextToNumber(s.DieHeight);
    auto number = [&](float v) {
        const QString t = FormatNumber(v, prec);
        return t.size() < 16 ? QString(16 - t.size(), u' ') + t : t;
    };
    auto textColumn = [](const QString &v, int width) {
        return v.isEmpty() ? QStringLiteral("??").leftJustified(width) : v.leftJustified(width);
    };
    const QString gap = QStringLiteral("  ");
    for (size_t i = 0; i < s.Pads.size(); ++i) {
        const DiePad &p = s.Pads[i];
        const Texts &t = texts[i];
        const float w = std::abs(p.X1 - p.X2) / s.ScaleX;
        const float h = std::abs(p.Y1 - p.Y2) / s.ScaleY;
        float x = (p.X - s.DieOutlineSX) / s.ScaleX;
        // Undoes PadFromPinRow: a pad middle of 400, with the outline starting at 100 and scale 2,
        // gives 150; less die height 200 that is -50, and the sign change below makes it 50.
        float y = (p.Y - s.DieOutlineSY) / s.ScaleY;
        if (s.Center) {
            x -= dieW / 2;
            y -= dieH / 2;
        } else {
            // Y upwards from the bottom edge of the outline, as the reader places pads.
            y -= dieH;
        }
        y = -y;
        out << t.pin.leftJustified(pinW) + gap + number(h) + gap + number(w) + gap + number(x) + gap
                + number(y) + gap + textColumn(t.pkg, pkgW) + textColumn(t.typ, typW)
                + (t.net + QString(16, u' ')).left(netW) + gap + t.shape;
    }
    return true;
}

QString ProjectNameForPinList(const QString &pinListPath)
{
    // No dot is added here, so the one before "prj" has to be left by StripExtension.
    return StripExtension(pinListPath) + QStringLiteral("prj");
}

} // namespace tess
