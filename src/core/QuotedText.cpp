/*
 * Puts text in double quotes and reads it back, alone or as fields of a record line. FieldText
 * decides when a field needs the quotes, and SplitQuotedLine takes them off through
 * ReadQuotedText, reading a field plainly when its quoted text is not the whole field.
 */
#include "core/QuotedText.h"

namespace tess {

QString QuotedText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

std::optional<QString> ReadQuotedText(QStringView line, qsizetype from, qsizetype *end)
{
    if (from >= line.size() || line[from] != QLatin1Char('"'))
        return std::nullopt;
    QString inside;
    for (qsizetype i = from + 1; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('"')) {
            inside += line[i];
            continue;
        }
        // The pair is tested before the closing quote, or the first of two quotes would end the
        // text: "a""b" reads as a"b.
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            inside += QLatin1Char('"');
            ++i;
            continue;
        }
        if (end)
            *end = i + 1;
        return inside;
    }
    return std::nullopt;
}

std::optional<QString> WholeQuotedText(QStringView text)
{
    qsizetype end = 0;
    std::optional<QString> inside = ReadQuotedText(text, 0, &end);
    // Anything after the closing quote, even a blank, means the text is not one quoted whole.
    if (!inside || end != text.size())
        return std::nullopt;
    return inside;
}

QString FieldText(const QString &text, QChar delimiter)
{
    const QChar blank(QLatin1Char(' '));
    // A quote further inside needs no quoting, as the reader looks for one only at a field's
    // start.
    if (text.contains(delimiter) || text.contains(QLatin1Char('\t')) || text.startsWith(blank) || text.endsWith(blank)
        || text.startsWith(QLatin1Char('"')))
        return QuotedText(text);
    return text;
}

QStringList SplitQuotedLine(QStringView line, QChar delimiter)
{
    const QChar tab(QLatin1Char('\t'));
    const bool tabDelimiter = delimiter == tab;
    const bool blankDelimiter = delimiter == QLatin1Char(' ');
    // As SplitLine reads a line: TABs are blanks unless they cut it.
    const auto blank = [&](QChar c) { return c == QLatin1Char(' ') || (!tabDelimiter && c == tab); };
    const auto cuts = [&](QChar c) { return blankDelimiter ? blank(c) : !delimiter.isNull() && c == delimiter; };
    const auto plain = [&](QStringView v) {
        QString t = v.toString();
        if (!tabDelimiter)
            t.replace(tab, QLatin1Char(' '));
        return t;
    };
    QStringList fields;
    // With a TAB delimiter, TABs at the end are not trimmed and still cut: "a", TAB, TAB gives
    // three fields, the last two empty.
    qsizetype end = line.size();
    while (end > 0 && blank(line[end - 1]))
        --end;
    const QStringView text = line.left(end);
    qsizetype pos = 0;
    for (;;) {
        while (pos < end && blank(text[pos]))
            ++pos;
        // A delimiter at the end leaves one more empty field, and an empty line gives a single
        // empty field.
        if (pos >= end) {
            fields << QString();
            return fields;
        }
        if (text[pos] == QLatin1Char('"')) {
            qsizetype after = 0;
            if (std::optional<QString> inside = ReadQuotedText(text, pos, &after)) {
                qsizetype k = after;
                while (k < end && blank(text[k]))
                    ++k;
                if (k >= end) {
                    fields << *inside;
                    return fields;
                }
                // With ";" as delimiter, "a;b" ; c gives a;b and c. In "a" x;c the x follows the
                // closing quote, so the field is read plainly and keeps its quotes.
                if (blankDelimiter ? k > after : text[k] == delimiter) {
                    fields << *inside;
                    pos = blankDelimiter ? k : k + 1;
                    continue;
                }
            }
        }
        // Quotes do not shield a delimiter here: an unclosed "a;b is cut into "a and b.
        qsizetype hit = pos;
        while (hit < end && !cuts(text[hit]))
            ++hit;
        if (hit >= end) {
            fields << plain(text.sliced(pos, end - pos));
            return fields;
        }
        qsizetype fieldEnd = hit;
        while (fieldEnd > pos && blank(text[fieldEnd - 1]))
            --fieldEnd;
        fields << plain(text.sliced(pos, fieldEnd - pos));
        // Under a blank delimiter, the skip at the top of the loop uses up the rest of the run, so
        // several blanks cut once.
        pos = hit + 1;
    }
}

} // namespace tess
