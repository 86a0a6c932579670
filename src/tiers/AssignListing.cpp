#include "tiers/AssignListing.h"

#include "core/LineReader.h"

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

QSet<QString> ListingKeys(const QStringList &listing, bool netColumn)
{
    QSet<QString> keys;
    for (const QString &line : listing) {
        const qsizetype c = line.indexOf(QLatin1Char(','));
        if (c < 0)
            continue;
        keys.insert(netColumn ? trimBlanks(QStringView(line).mid(c + 1)) : trimBlanks(QStringView(line).left(c)));
    }
    return keys;
}

QStringList ListingLines(const QByteArray &reportText)
{
    const QStringList lines = splitLinesAnyEol(reportText);
    qsizetype start = 0;
    while (start < lines.size() && !lines[start].startsWith(QLatin1Char('(')))
        ++start;
    return start < lines.size() ? lines.mid(start + 1) : QStringList();
}

} // namespace tess
