#include "core/QuotedWords.h"

#include "core/QuotedText.h"

namespace tess {

bool WordNeedsQuotes(QStringView name)
{
    if (name.isEmpty())
        return true;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'"' || u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isSpace())
            return true;
    }
    return false;
}

QString QuotedWord(const QString &name) { return QuotedText(name); }

QString WrittenWord(const QString &name) { return WordNeedsQuotes(name) ? QuotedWord(name) : name; }

QString SkippedRowsMessage(const SkippedRows &rows, const QString &path)
{
    return QStringLiteral("%1 row(s) of %2 could not be read and were skipped.\nThe first is line %3:\n%4")
        .arg(QString::number(rows.skipped), path, QString::number(rows.firstSkippedLine), rows.firstSkipped);
}

} // namespace tess
