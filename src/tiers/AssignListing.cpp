/*
 * Reads and writes the two columns, pin and net, of the listing in a net list target report.
 * ListingLines cuts the lines after the head out of the report, ListingPinAndNet splits one of
 * them at its dividing comma, and ListingKeys gathers one column as a set. ListingLine is the
 * writing side, so the cases it quotes have to match what ListingPinAndNet undoes.
 */
#include "tiers/AssignListing.h"

#include "core/LineReader.h"
#include "core/QuotedText.h"

namespace tess {

namespace {

QString trimBlanks(QStringView text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == QLatin1Char(' '))
        ++a;
    while (b > a && text[b - 1] == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a).toString();
}

} // namespace

std::optional<std::pair<QString, QString>> ListingPinAndNet(const QString &line)
{
    // A name in double quotes is the text inside them: a pin may hold a comma, either may have
    // blanks at its ends.
    const auto column = [](QStringView text) {
        const QString t = trimBlanks(text);
        const std::optional<QString> quoted = WholeQuotedText(t);
        return quoted ? *quoted : t;
    };
    qsizetype start = 0;
    while (start < line.size() && line[start] == QLatin1Char(' '))
        ++start;
    qsizetype c = -1;
    qsizetype end = 0;
    // A quoted pin may hide a comma, so the divider is looked for behind the quotes first: in
    // "A,1",  VDD the quoted text ends before index 5, and the comma found there splits the line.
    // Without a comma behind the quotes, c goes back to -1 and the line's first comma is taken.
    if (ReadQuotedText(line, start, &end)) {
        c = end;
        while (c < line.size() && line[c] == QLatin1Char(' '))
            ++c;
        if (c >= line.size() || line[c] != QLatin1Char(','))
            c = -1;
    }
    if (c < 0)
        c = line.indexOf(QLatin1Char(','));
    if (c < 0)
        return std::nullopt;
    return std::make_pair(column(QStringView(line).left(c)), column(QStringView(line).mid(c + 1)));
}

QSet<QString> ListingKeys(const QStringList &listing, bool netColumn)
{
    QSet<QString> keys;
    for (const QString &line : listing)
        if (const auto pinAndNet = ListingPinAndNet(line))
            keys.insert(netColumn ? pinAndNet->second : pinAndNet->first);
    return keys;
}

QString ListingLine(const QString &pin, const QString &net)
{
    const auto column = [](const QString &text, bool comma) {
        const QChar blank(QLatin1Char(' '));
        // A net keeps its commas bare: the split happens at the comma after the pin and leaves the
        // rest whole.
        if ((comma && text.contains(QLatin1Char(','))) || text.startsWith(blank) || text.endsWith(blank)
            || text.startsWith(QLatin1Char('"')))
            return QuotedText(text);
        return text;
    };
    return column(pin, true) + QStringLiteral(",  ") + column(net, false);
}

QStringList ListingLines(const QByteArray &reportText, qsizetype *firstLine)
{
    const QStringList lines = splitLinesAnyEol(reportText);
    qsizetype start = 0;
    while (start < lines.size() && !lines[start].startsWith(QLatin1Char('(')))
        ++start;
    if (firstLine)
        *firstLine = start + 2;
    return start < lines.size() ? lines.mid(start + 1) : QStringList();
}

} // namespace tess
