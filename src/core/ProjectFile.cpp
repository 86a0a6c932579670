/*
 * Turns the program state into the "key=value" lines of a project file, and reads single values
 * and pad rows back from such text. ProjectFileLines runs the Save functions in file order, the
 * stacked die and the split rings only where there are some, and ProjectFileBytes joins the
 * result. Two field tables fix the columns of the pad rows for writing and reading alike, so both
 * directions stay in step. A pad is read in two passes: its pad row first, then, for a stacked
 * die, the second row on top of it, which relies on what the first pass left. Saving may also fill
 * empty settings in the state with their defaults.
 */
#include "core/ProjectFile.h"

#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/QuotedText.h"
#include "core/TextHelpers.h"
#include "core/WholeNumber.h"

#include <QLocale>

#include <charconv>
#include <cstring>
#include <iterator>

#include <cmath>
#include <limits>

namespace tess {

namespace {
const QString kTab = QStringLiteral("\t");

// Dates go through one fixed English locale, so the AM/PM words and the digits do not depend on
// the system the program runs on.
const QLocale &dateLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}
// Month, day and hour carry no leading zero, and the clock has twelve hours. Milliseconds are not
// written, so a time read back is cut to the whole second.
const QString kDateFormat = QStringLiteral("M/d/yyyy h:mm:ss AP");

QString fixedNumber(float value, const QString &precision)
{
    return FormatNumber(value, precision.isEmpty() ? QStringLiteral("0.000") : precision);
}
} // namespace

// Seven significant digits, with a "." whatever the system's locale: 1234.5678 gives "1234.568",
// and 12345678 gives "1.234568E+07". Negative zero compares equal to 0 and so loses its sign here;
// infinite and not-a-number values are written as "0" too, so the file holds finite numbers.
QString GeneralNumber(float value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(double(value), 'G', 7);
}

QString FlagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// An invalid date gives an empty text, which ReadDate refuses, so the reader's value then stays as
// it was.
QString DateText(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return dateLocale().toString(value, kDateFormat);
}

namespace {
// A plain decimal as the project file writes it: an optional "-", a whole part without
// leading zeros, an optional fraction; short enough that it can neither overflow nor
// underflow a float. Such a text reads the same through from_chars as through the C locale,
// without the locale's work; anything else goes the locale's way.
template <typename View>
bool readPlainDecimal(View t, double &value)
{
    const qsizetype n = t.size();
    // The limit of 20 characters also keeps every write below inside buf.
    if (n == 0 || n > 20)
        return false;
    const auto c = [&t](qsizetype i) { return t[i].unicode(); };
    char buf[24];
    qsizetype i = 0;
    if (c(0) == u'-')
        buf[i++] = '-';
    // whole is 1 after a minus sign and 0 without one; the tests for "-0" at the end rely on that.
    const qsizetype whole = i;
    while (i < n && c(i) >= u'0' && c(i) <= u'9') {
        buf[i] = char(c(i));
        ++i;
    }
    // Refuses ".5" and "-", which have no whole part, and "007", which has leading zeros; "0.5"
    // passes, as its whole part is a single 0.
    if (i == whole || (c(whole) == u'0' && i - whole > 1))
        return false;
    if (i < n) {
        if (c(i) != u'.')
            return false;
        buf[i] = '.';
        const qsizetype fraction = ++i;
        while (i < n && c(i) >= u'0' && c(i) <= u'9') {
            buf[i] = char(c(i));
            ++i;
        }
        // Anything left after the fraction, such as the exponent in "1.5E3", or a point with no
        // digit behind it, sends the text the locale's way.
        if (i != n || i == fraction)
            return false;
    }
    // "-0" is left to the locale, whose sign of zero counts.
    if (ExactDecimal(buf, buf + n, value))
        return !(value == 0 && whole == 1);
    // Reached when ExactDecimal did not take the text. from_chars must use it up to the last
    // character, or the reading does not count.
    const auto res = std::from_chars(buf, buf + n, value);
    return res.ec == std::errc() && res.ptr == buf + n && !(value == 0 && whole == 1);
}
} // namespace

// Tries the exact words, then the words in any case with blanks around them, then a number. When
// none fits, it returns false and leaves value alone, so a caller may put a default there first.
bool ReadFlag(QStringView text, bool &value)
{
    // The file's own words first, as they are written.
    if (text == u"True") {
        value = true;
        return true;
    }
    if (text == u"False") {
        value = false;
        return true;
    }
    const QString t = text.trimmed().toString();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    // "nan" and "inf" are words, not numbers, in a project file.
    if (!ok || !std::isfinite(d))
        return false;
    // Any number but zero counts as true: "-1" and "0.5" give true, "0" and "0.0" give false.
    value = d != 0;
    return true;
}

bool ReadFlag(QLatin1StringView text, bool &value)
{
    if (text == QLatin1String("True")) {
        value = true;
        return true;
    }
    if (text == QLatin1String("False")) {
        value = false;
        return true;
    }
    // Everything but the two exact words goes through the other overload, so both kinds of text
    // follow the same rules; only the usual case is spared the conversion.
    return ReadFlag(text.toString(), value);
}

// The plain form is read straight from the Latin-1 bytes, and a QString is made only for what that
// form does not cover.
bool ReadLocaleNumber(QLatin1StringView text, float &value)
{
    double plain = 0;
    if (readPlainDecimal(text, plain)) {
        value = float(plain);
        return true;
    }
    return ReadLocaleNumber(text.toString(), value);
}

// Reads a number written with a point, or with a single decimal comma. On failure it returns false
// and value keeps what it held, which storeField relies on for offsets and sites.
bool ReadLocaleNumber(QStringView text, float &value)
{
    double plain = 0;
    if (readPlainDecimal(text, plain)) {
        value = float(plain);
        return true;
    }
    // Group separators are refused so that a comma is not silently dropped: "1,234" fails here and
    // is then read below as 1.234, not as 1234. "1,234.5" holds both signs and is refused
    // altogether.
    static const QLocale numbers = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    QString t = text.trimmed().toString();
    float f = numbers.toFloat(t, &ok);
    // A file from a system with a decimal comma holds "1,5" here; read it as meant
    // instead of dropping the value.
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        f = numbers.toFloat(t.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // "nan" and "inf" would put non-finite geometry into the design.
    if (!ok || !std::isfinite(f))
        return false;
    value = f;
    return true;
}

// Rounds to the nearest whole number, halves to the even one by default ("2.5" gives 2, "3.5"
// gives 4), and takes only the signed 16-bit range. "40000" returns false and leaves value as it
// was.
bool ReadInteger(const QString &text, int &value)
{
    const double r = std::nearbyint(double(TextToNumber(text)));
    if (r < -32768 || r > 32767)
        return false;
    value = int(r);
    return true;
}

bool ReadDate(const QString &text, QDateTime &value)
{
    const QString t = text.trimmed();
    // The form DateText writes comes first, as the usual case, then the shorter ones; ISO is the
    // last resort. Each format must fit the whole text, so a date without a time fails the first
    // and is caught by the second.
    for (const QString &format : {kDateFormat, QStringLiteral("M/d/yyyy"),
                                  QStringLiteral("M/d/yyyy h:mm AP")}) {
        const QDateTime d = dateLocale().toDateTime(t, format);
        if (d.isValid()) {
            value = d;
            return true;
        }
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid()) {
        value = iso;
        return true;
    }
    return false;
}

// Builds one row that RowSeparator and the field splitting can take apart again. With "," as
// separator, the fields "A,B" and "1" become A,B, a TAB and 1, with no quotes needed, because a
// row with a TAB in it is not cut at commas.
QString JoinRecordFields(const QStringList &fields, const QString &separator)
{
    const QChar tab(QLatin1Char('\t'));
    // Only the first character of the separator counts, and an empty one means TAB.
    const QChar sep = separator.isEmpty() ? tab : separator.at(0);
    // The reader cuts a row that holds a TAB at its TABs, so a row with a field that holds the
    // separator, or a TAB, is written with TAB; a field that would still be misread (a TAB in
    // it, blanks at its ends, a leading double quote) is written in double quotes.
    bool tabRow = sep == tab;
    bool quoted = false;
    for (const QString &f : fields) {
        tabRow = tabRow || f.contains(sep) || f.contains(tab);
        // FieldText makes a field longer only when it quotes it, so a changed length tells that
        // quotes are needed.
        quoted = quoted || FieldText(f, tab).size() != f.size();
    }
    const QChar rowSep = tabRow ? tab : sep;
    if (!quoted)
        return fields.join(rowSep);
    QStringList out;
    out.reserve(fields.size());
    // The fields are quoted for the separator really used, which is known only after the loop over
    // all of them.
    for (const QString &f : fields)
        out << FieldText(f, rowSep);
    return out.join(rowSep);
}

namespace {
// The forms of the record fields and the pad members they hold, in field order.
enum class Form { Text, General, Locale, Flag };
// One column of a row. The member pointer that belongs to form is set and the other two are null,
// so code must choose by form before it follows a pointer. General and Locale are written the same
// way but read differently: see storeField.
struct PadField {
    Form form;
    QString DiePad::*text = nullptr;
    float DiePad::*number = nullptr;
    bool DiePad::*flag = nullptr;
};
// These four makers tie each form to the matching pointer, so a table entry cannot pair a flag
// with a number member.
PadField T(QString DiePad::*m) { return {Form::Text, m, nullptr, nullptr}; }
PadField G(float DiePad::*m) { return {Form::General, nullptr, m, nullptr}; }
PadField L(float DiePad::*m) { return {Form::Locale, nullptr, m, nullptr}; }
PadField F(bool DiePad::*m) { return {Form::Flag, nullptr, nullptr, m}; }

// The columns of a "Pad=" row, 60 in all; their order is the file format. readPadRow counts on
// fixed places: 1 PadName, 2 PckagePin, 34 Shape, 55 SDEdge and 56 SDSiteEdge. A new column
// belongs at the end: put in the middle, it would shift what existing files mean, while shorter
// rows are read without trouble.
const std::vector<PadField> &padFields()
{
    static const std::vector<PadField> fields = {
        T(&DiePad::Net), T(&DiePad::PadName), T(&DiePad::PckagePin), T(&DiePad::Typ),
        G(&DiePad::X1), G(&DiePad::Y1), G(&DiePad::X2), G(&DiePad::Y2),
        T(&DiePad::Edge), G(&DiePad::WBPX), G(&DiePad::WBPY), G(&DiePad::WBPAux), G(&DiePad::WBPRot),
        T(&DiePad::Tier),
        G(&DiePad::WBPX1), G(&DiePad::WBPX2), G(&DiePad::WBPY1), G(&DiePad::WBPY2),
        G(&DiePad::WBPCornerX1), G(&DiePad::WBPCornerY1), G(&DiePad::WBPCornerX2), G(&DiePad::WBPCornerY2),
        G(&DiePad::WBPCornerX3), G(&DiePad::WBPCornerY3), G(&DiePad::WBPCornerX4), G(&DiePad::WBPCornerY4),
        G(&DiePad::WBPCoreX1), G(&DiePad::WBPCoreY1), G(&DiePad::WBPCoreX2), G(&DiePad::WBPCoreY2),
        G(&DiePad::WBPCoreX3), G(&DiePad::WBPCoreY3), G(&DiePad::WBPCoreX4), G(&DiePad::WBPCoreY4),
        T(&DiePad::Shape),
        L(&DiePad::CBPOffsetX), L(&DiePad::CBPOffsetY), F(&DiePad::CBPUseOffset),
        L(&DiePad::CBPSiteX), L(&DiePad::CBPSiteY),
        L(&DiePad::SBPOffsetX), L(&DiePad::SBPOffsetY), F(&DiePad::SBPUseOffset),
        L(&DiePad::SBPSiteX), L(&DiePad::SBPSiteY),
        L(&DiePad::SDPOffsetX), L(&DiePad::SDPOffsetY), F(&DiePad::SDPUseOffset),
        L(&DiePad::SDPSiteX), L(&DiePad::SDPSiteY),
        L(&DiePad::BDPOffsetX), L(&DiePad::BDPOffsetY), F(&DiePad::BDPUseOffset),
        L(&DiePad::BDPSiteX), L(&DiePad::BDPSiteY),
        T(&DiePad::SDEdge), T(&DiePad::SDSiteEdge), T(&DiePad::SplitSuffix), T(&DiePad::SplitPos),
        F(&DiePad::MergeSBP),
    };
    return fields;
}

// The columns of an "SD_Pad=" row, 20 in all, whose order is again the file format.
// applyStackedRow counts on 0 being the name, 18 SDEdge and 19 SDSiteEdge. Note that the box goes
// X1, X2, Y1, Y2 here, while the pad row has X1, Y1, X2, Y2.
const std::vector<PadField> &stackedPadFields()
{
    static const std::vector<PadField> fields = {
        T(&DiePad::PadName), F(&DiePad::PlaceBefore), T(&DiePad::Placed), F(&DiePad::SDPad),
        G(&DiePad::SDX), G(&DiePad::SDY),
        G(&DiePad::SDBoxX1), G(&DiePad::SDBoxX2), G(&DiePad::SDBoxY1), G(&DiePad::SDBoxY2),
        G(&DiePad::SDCornerX1), G(&DiePad::SDCornerY1), G(&DiePad::SDCornerX2), G(&DiePad::SDCornerY2),
        G(&DiePad::SDCornerX3), G(&DiePad::SDCornerY3), G(&DiePad::SDCornerX4), G(&DiePad::SDCornerY4),
        T(&DiePad::SDEdge), T(&DiePad::SDSiteEdge),
    };
    return fields;
}

QStringList rowFields(const DiePad &p, const std::vector<PadField> &table)
{
    QStringList out;
    out.reserve(int(table.size()));
    for (const PadField &f : table) {
        switch (f.form) {
        case Form::Text: out << p.*f.text; break;
        case Form::General:
        case Form::Locale: out << GeneralNumber(p.*f.number); break;
        case Form::Flag: out << FlagText(p.*f.flag); break;
        }
    }
    return out;
}

// An empty text becomes a null QString and does not take up a slot of the share. With a share,
// pads that hold the same text point at one buffer, as QString copies share their data.
template <typename View>
void storeText(QString &target, View text, TextShare *share)
{
    if (text.isEmpty())
        target = QString();
    else if (share)
        target = share->text(text);
    else
        target = text.toString();
}

// The results of the readers are dropped on purpose of the format: a Locale or Flag field that
// cannot be read keeps what the pad had, while a General one is set to whatever TextToNumber makes
// of the text.
template <typename View>
void storeField(DiePad &p, const PadField &f, View text, TextShare *share)
{
    switch (f.form) {
    case Form::Text: storeText(p.*f.text, text, share); break;
    case Form::General: p.*f.number = TextToNumber(text); break;
    case Form::Locale: ReadLocaleNumber(text, p.*f.number); break;
    case Form::Flag: ReadFlag(text, p.*f.flag); break;
    }
}

// Fills the pad from as many columns as both the row and the table have: a short row leaves the
// other members as they were, and extra fields are ignored. The result is true when Y1 and Y2 had
// to change places, which a caller can hand on as StackedBoxOrder::RowSwapped for the stacked row.
// A change of X1 and X2 is not reported.
template <typename View>
bool readPadRow(DiePad &p, const std::vector<View> &fields, TextShare *share)
{
    const auto &table = padFields();
    const size_t n = std::min(fields.size(), table.size());
    for (size_t i = 0; i < n; ++i)
        // Pad names and package pins differ from row to row: sharing them would gain nothing.
        storeField(p, table[i], fields[i], i == 1 || i == 2 ? nullptr : share);
    // Shape is column 34, so a row of 34 fields or fewer ends before it.
    if (fields.size() <= 34)
        p.Shape = QStringLiteral("Rectangle");
    // A row that has the site edge column but leaves it empty takes the die edge from column 55
    // instead. Rows too short to have the column are not touched here.
    if (fields.size() > 56 && fields[56].isEmpty())
        storeText(p.SDSiteEdge, fields[55], share);
    p.recomputeCentre();
    if (p.X1 > p.X2)
        std::swap(p.X1, p.X2);
    if (p.Y1 > p.Y2) {
        std::swap(p.Y1, p.Y2);
        return true;
    }
    return false;
}

// Puts a stacked row on a pad whose pad row has already been read; the other way round, readPadRow
// would overwrite the edges and order the box again.
template <typename View>
void applyStackedRow(DiePad &p, const std::vector<View> &fields, TextShare *share, StackedBoxOrder order)
{
    // Missing fields read as empty.
    const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : View(); };
    const auto &table = stackedPadFields();
    // Column 0, the pad's name, is skipped: the pad to fill is the caller's choice. An empty or
    // missing flag keeps its value, but an empty or missing text field clears the member.
    for (size_t i = 1; i < 20; ++i) {
        if (table[i].form == Form::Flag && field(i).isEmpty())
            continue;
        storeField(p, table[i], field(i), share);
    }
    if (field(19).isEmpty())
        storeText(p.SDSiteEdge, field(18), share);
    // The pad row put its box in order, as for a pad of the base die; a stacked-die pad keeps
    // the order its row was written in (the loader's is Y1 the larger picture y, an edit of the
    // pad may have ordered it), which its turned corners are the images of.
    if (!p.SDPad)
        return;
    // A row written with Y1 = 900 and Y2 = 800 was turned to 800 and 900 by the pad row;
    // RowSwapped turns it back. With Unknown, the larger Y1 is assumed to have come first, so 800
    // and 900 also become 900 and 800. Any other order leaves the box as it stands. SDPad is
    // tested after the loop because the row itself may have set it.
    const bool swap = order == StackedBoxOrder::RowSwapped
                      || (order == StackedBoxOrder::Unknown && p.Y1 < p.Y2);
    if (swap)
        std::swap(p.Y1, p.Y2);
}

// The views point into the strings of fields, so that list must outlive them; the callers here
// keep it for the length of the call.
std::vector<QStringView> views(const QStringList &fields)
{
    std::vector<QStringView> out;
    out.reserve(size_t(fields.size()));
    for (const QString &f : fields)
        out.emplace_back(f);
    return out;
}
} // namespace

// A small cache with one slot for each hash value: a text that falls on a taken slot replaces what
// was there. Pads that got the older text keep it, as they hold their own QString. The reference
// returned is the slot itself, so it must be copied before the next call, as storeText does.
const QString &TextShare::text(QStringView t)
{
    QString &slot = slots_[qHash(t) % std::size(slots_)];
    if (slot != t)
        slot = t.toString();
    return slot;
}

const QString &TextShare::text(QLatin1StringView t)
{
    QString &slot = slots_[qHash(t) % std::size(slots_)];
    // Both overloads use the same slots, and the full comparison keeps a clash of hashes from
    // giving the wrong text.
    if (slot != t)
        slot = t.toString();
    return slot;
}

QStringList PadRowFields(const DiePad &p) { return rowFields(p, padFields()); }
QStringList StackedPadRowFields(const DiePad &p) { return rowFields(p, stackedPadFields()); }

// The counterpart of JoinRecordFields: one TAB anywhere, even inside quotes, makes it a TAB row,
// and without one the row is cut at commas.
QChar RowSeparator(QStringView rowText)
{
    return rowText.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
}

QChar RowSeparator(QLatin1StringView rowText)
{
    // An empty view may have no data at all, which memchr must not be given.
    if (rowText.isEmpty())
        return QLatin1Char(',');
    return std::memchr(rowText.latin1(), '\t', size_t(rowText.size())) ? QLatin1Char('\t') : QLatin1Char(',');
}

DiePad PadFromRowFields(const QStringList &fields) { return PadFromRowFields(views(fields)); }

DiePad PadFromRowFields(const std::vector<QStringView> &fields, TextShare *share)
{
    // Starts from a fresh pad, so columns a short row lacks keep the defaults of DiePad. Whether
    // Y1 and Y2 changed places is lost here; ReadPadRowFields gives it.
    DiePad p;
    readPadRow(p, fields, share);
    return p;
}

bool ReadPadRowFields(DiePad &p, const std::vector<QStringView> &fields, TextShare *share)
{
    return readPadRow(p, fields, share);
}

bool ReadPadRowFields(DiePad &p, const std::vector<QLatin1StringView> &fields, TextShare *share)
{
    return readPadRow(p, fields, share);
}

void ApplyStackedPadRowFields(DiePad &p, QStringList fields, StackedBoxOrder order)
{
    // fields is taken by value and lives until the call ends, which the views made from it need.
    applyStackedRow(p, views(fields), nullptr, order);
}

void ApplyStackedPadRowFields(DiePad &p, const std::vector<QStringView> &fields, TextShare *share,
                              StackedBoxOrder order)
{
    applyStackedRow(p, fields, share, order);
}

void ApplyStackedPadRowFields(DiePad &p, const std::vector<QLatin1StringView> &fields, TextShare *share,
                              StackedBoxOrder order)
{
    applyStackedRow(p, fields, share, order);
}

// Writes the lines that come before the die data. The net list's lines depend on NetListPath,
// although the name written is NLFiln. The state is not const because an empty font size is set to
// "8" in it, not just in the file.
void SaveHeadLines(ProgramState &s, QStringList &out)
{
    if (!s.NetListPath.isEmpty()) {
        out << QStringLiteral("NLFiln=") + s.NLFiln;
        out << QStringLiteral("NLDateTime=") + DateText(s.NLDateTime);
    }
    if (!s.PinList.isEmpty()) {
        out << QStringLiteral("PinList=") + s.PinList;
        out << QStringLiteral("PinListDateTime=") + DateText(s.PinListDateTime);
    }
    if (s.DieFontSize.isEmpty())
        s.DieFontSize = QStringLiteral("8");
    out << QStringLiteral("DieFontSize=") + s.DieFontSize;
}

// Writes the design apart from the stacked die and the split rings. Empty texts are either left
// out, as the die's size and Bias, or replaced by a default; for the tiers' Net and the attach
// pad's style and ring that default also goes into the state.
void SaveDieData(ProgramState &s, QStringList &out)
{
    const auto g = GeneralNumber;
    if (!s.DieFileName.isEmpty()) {
        out << QStringLiteral("DieFileName=") + s.DieFileName;
        out << QStringLiteral("DieDateTime=") + DateText(s.DieDateTime);
    }
    out << QStringLiteral("BMPwidth=") + g(s.BMPwidth);
    out << QStringLiteral("BMPheight=") + g(s.BMPheight);
    out << QStringLiteral("BMPratio=") + g(s.BMPratio);
    out << QStringLiteral("DieOutlineSX=") + g(s.DieOutlineSX);
    out << QStringLiteral("DieOutlineSY=") + g(s.DieOutlineSY);
    out << QStringLiteral("DieOutlineEX=") + g(s.DieOutlineEX);
    out << QStringLiteral("DieOutlineEY=") + g(s.DieOutlineEY);
    if (!s.DieWidth.isEmpty())
        out << QStringLiteral("DieWidth=") + s.DieWidth;
    if (!s.DieHeight.isEmpty())
        out << QStringLiteral("DieHeight=") + s.DieHeight;
    if (!s.DieThickness.isEmpty())
        out << QStringLiteral("DieThickness=") + s.DieThickness;
    out << QStringLiteral("Center=") + FlagText(s.Center);
    out << (s.Technology ? QStringLiteral("Technology=Flip_Chip") : QStringLiteral("Technology=Wire_Bond"));
    out << QStringLiteral("ClickDrag=") + FlagText(s.ClickDrag);
    out << QStringLiteral("DynamicSnap=") + FlagText(s.DynamicSnap);
    out << QStringLiteral("ToolTip=") + FlagText(s.ToolTip);
    out << QStringLiteral("ColorCode=") + FlagText(s.ColorCode);
    out << QStringLiteral("ViewDieAttachPad=") + FlagText(s.ViewDieAttachPad);
    out << QStringLiteral("ViewCBPNumbers=") + FlagText(s.ViewCBPNumbers);
    out << QStringLiteral("ViewsBPNumbers=") + FlagText(s.ViewSBPNumbers);
    out << QStringLiteral("ViewPadsAndPins=") + FlagText(s.ViewPadsAndPins);
    out << QStringLiteral("ToolsAlwaysOnTop=") + FlagText(s.ToolsAlwaysOnTop);
    if (!s.Bias.isEmpty())
        out << QStringLiteral("Bias=") + s.Bias;
    out << QStringLiteral("DiePrecision=")
            + (s.DiePrecision.isEmpty() ? QStringLiteral("0.000") : s.DiePrecision);

    // Only active tiers are written, and the key holds the index, so the tier shown as Tier 1 has
    // keys such as "Tier0Net".
    for (int t = 0; t < TierCount; ++t) {
        Tier &tier = s.Tiers[t];
        if (!tier.isActive())
            continue;
        if (tier.Net.isEmpty())
            tier.Net = QStringLiteral("Signal");
        const QString k = QStringLiteral("Tier") + QString::number(t);
        out << k + QStringLiteral("Net=") + tier.Net;
        out << k + QStringLiteral("PadRing=") + tier.PadRing;
        out << k + QStringLiteral("FlatArc=") + tier.FlatArc;
        out << k + QStringLiteral("OrthoAngle=") + tier.OrthoAngle;
        out << k + QStringLiteral("BPEnds=") + tier.BPEnds;
        out << k + QStringLiteral("Wire=") + g(tier.Wire);
        out << k + QStringLiteral("W2W=") + g(tier.W2W);
        out << k + QStringLiteral("W2P=") + g(tier.W2P);
        out << k + QStringLiteral("P2P=") + g(tier.P2P);
        out << k + QStringLiteral("Dist=") + g(tier.Dist);
        out << k + QStringLiteral("Bulge=") + g(tier.Bulge);
        out << k + QStringLiteral("NetName=") + tier.NetName;
        out << k + QStringLiteral("BPW=") + g(tier.BPW);
        out << k + QStringLiteral("BPH=") + g(tier.BPH);
        out << k + QStringLiteral("BPOffset=") + g(tier.BPOffset);
        // The key with nothing after the number, as in "Tier0=Active", marks the tier as in use.
        out << k + QStringLiteral("=Active");
        out << k + QStringLiteral("MaxLen=") + g(tier.MaxLen);
        out << k + QStringLiteral("MaxAngle=") + g(tier.MaxAngle);
    }

    out << QStringLiteral("Part=") + s.Part;
    out << QStringLiteral("PinOpt=") + QString::number(s.PinOpt);
    if (s.DieAttachStyle.isEmpty())
        s.DieAttachStyle = QStringLiteral("None");
    out << QStringLiteral("DieAttachStyle=") + s.DieAttachStyle;
    out << QStringLiteral("DieAttachStyleRows=") + QString::number(s.DieAttachGrid[0]);
    out << QStringLiteral("DieAttachStyleCols=") + QString::number(s.DieAttachGrid[1]);
    out << QStringLiteral("DieAttachStyleWidth=") + fixedNumber(s.DieAttachStyleWidth, s.DiePrecision);
    out << QStringLiteral("DieAttachStyleMargin=") + fixedNumber(s.DieAttachStyleMargin, s.DiePrecision);
    if (s.DieAttachRing.isEmpty())
        s.DieAttachRing = QStringLiteral("None");
    out << QStringLiteral("DieAttachRing=") + s.DieAttachRing;
    out << QStringLiteral("DieAttachRingWidth=") + fixedNumber(s.DieAttachRingWidth, s.DiePrecision);
    out << QStringLiteral("DieAttachRingCount=") + QString::number(s.DieAttachRingCount);
    out << QStringLiteral("DieAttachOrtho=") + FlagText(s.DieAttachOrtho);

    // These rows use TAB whatever FieldSeparator is, so a comma in a title, link or comment does
    // not split it; FieldText sees to the TABs and quotes inside.
    for (const DocLink &d : s.DocLinks)
        out << QStringLiteral("URL=") + FieldText(d.Title, QLatin1Char('\t')) + kTab + FieldText(d.Link, QLatin1Char('\t'))
                + kTab + FieldText(d.Comment, QLatin1Char('\t'));
    // FKeys[0] belongs to F2, so its line begins "FKey2=". Keys without a command get no line.
    for (int i = 0; i < FKeyCount; ++i) {
        if (!s.FKeys[i].isEmpty())
            out << QStringLiteral("FKey") + QString::number(i + 2) + QLatin1Char('=') + s.FKeys[i];
    }
    // The rows follow the order of Pads, so the file keeps that order. Each row picks its
    // separator by itself: one pad's row may use TAB while the next uses FieldSeparator.
    for (const DiePad &p : s.Pads)
        out << QStringLiteral("Pad=") + JoinRecordFields(PadRowFields(p), s.FieldSeparator);
}

void SaveSDData(const ProgramState &s, QStringList &out)
{
    const auto g = GeneralNumber;
    out << QStringLiteral("SD_FileName=") + s.SD_FileName;
    out << QStringLiteral("SD_Part=") + s.SD_Part;
    out << QStringLiteral("SD_Width=") + s.SD_Width;
    out << QStringLiteral("SD_Height=") + s.SD_Height;
    out << QStringLiteral("SD_Thick=") + s.SD_Thick;
    out << QStringLiteral("SD_Flip=") + FlagText(s.SD_Flip);
    out << QStringLiteral("SD_DDSX=") + g(s.SD_DDSX);
    out << QStringLiteral("SD_DDEX=") + g(s.SD_DDEX);
    out << QStringLiteral("SD_DDSY=") + g(s.SD_DDSY);
    out << QStringLiteral("SD_DDEY=") + g(s.SD_DDEY);
    out << QStringLiteral("SD_Bias=") + s.SD_Bias;
    out << QStringLiteral("SD_Rotation=") + g(s.SD_Rotation);
    out << QStringLiteral("SD_LLx=") + g(s.SD_LLx);
    out << QStringLiteral("SD_LLy=") + g(s.SD_LLy);
    out << QStringLiteral("SD_LRx=") + g(s.SD_LRx);
    out << QStringLiteral("SD_LRy=") + g(s.SD_LRy);
    out << QStringLiteral("SD_URx=") + g(s.SD_URx);
    out << QStringLiteral("SD_URy=") + g(s.SD_URy);
    out << QStringLiteral("SD_ULx=") + g(s.SD_ULx);
    out << QStringLiteral("SD_ULy=") + g(s.SD_ULy);
    // A stacked-die pad already has its "Pad=" row from SaveDieData; this second row adds the
    // members that row lacks and repeats the name to say which pad it belongs to.
    for (const DiePad &p : s.Pads) {
        if (p.SDPad)
            out << QStringLiteral("SD_Pad=") + JoinRecordFields(StackedPadRowFields(p), s.FieldSeparator);
    }
    for (const NamePair &st : s.Stitches)
        out << QStringLiteral("SD_Stich=") + JoinRecordFields({st.Name1, st.Name2}, s.FieldSeparator);
}

// One row for each split, in the order edge, gap, tier, position; the tier is a whole number and
// the two measures have the general form.
void SaveSRing(const ProgramState &s, QStringList &out)
{
    for (const RingSplit &r : s.SplitRings) {
        out << QStringLiteral("SRing=")
                + JoinRecordFields({r.Edge, GeneralNumber(r.Gap), QString::number(r.Tier), GeneralNumber(r.Pos)},
                                   s.FieldSeparator);
    }
}

// The order of the calls is the order of the lines: the pad rows must come before the stacked rows
// that build on them. The state may come back with defaults filled in, as the two first Save
// functions do.
QStringList ProjectFileLines(ProgramState &s)
{
    QStringList out;
    // Room for two lines a pad, as a stacked-die pad has two; it is an estimate, and the list
    // still grows past it.
    out.reserve(80 + int(s.Pads.size()) * 2 + int(s.SplitRings.size()));
    SaveHeadLines(s, out);
    SaveDieData(s, out);
    if (!s.SD_FileName.isEmpty())
        SaveSDData(s, out);
    if (!s.SplitRings.empty())
        SaveSRing(s, out);
    // A line break inside a text would end its line early and turn the rest into a line of
    // its own (another key, even); such a text is written with a blank in its place.
    for (QString &line : out) {
        // Each character is replaced by itself, so a CR LF pair becomes two blanks. Running over
        // the finished lines covers every key at once, whichever function wrote it.
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    }
    return out;
}

QByteArray ProjectFileBytes(ProgramState &s)
{
    return joinLinesCrLf(ProjectFileLines(s));
}

} // namespace tess
