#include "core/QuotedWords.h"

#include "core/QuotedText.h"

namespace tess {

bool WordNeedsQuotes(QStringView name)
{
    // A leading quote is quoted whether or not it closes in the name: a quote of a later word
    // of the row may close it ("a and b" would read as one name).
    return name.isEmpty() || name.contains(u' ') || name.contains(u'\t') || name.startsWith(u'"');
}

QString QuotedWord(const QString &name) { return QuotedText(name); }

QString WrittenWord(const QString &name) { return WordNeedsQuotes(name) ? QuotedWord(name) : name; }

QString SkippedRowsMessage(const SkippedRows &rows, const QString &path)
{
    return QStringLiteral("%1 row(s) of %2 could not be read and were skipped.\nThe first is line %3:\n%4")
        .arg(QString::number(rows.skipped), path, QString::number(rows.firstSkippedLine), rows.firstSkipped);
}

} // namespace tess
