/*
 * Turns a table that came back from another program into a short text and back again: unchanged
 * lines become numbers of the lines handed off, others stand in full between quotes. ReadBackWord
 * makes the text, ReadReadBackWords takes off the prefix and ReadBackLines rebuilds the lines from
 * the items. Both ways need the same handed-off table, or the numbers name other lines.
 */
#include "exchange/ReadBack.h"

#include "core/QuotedWords.h"

#include <QHash>

namespace tess {

// With A, B, C, D handed off and A, B, X, D back, the result is Rows=1-2 "X" 4: A opens a run, B
// extends it, X ends it and D opens another.
QString ReadBackWord(const QStringList &handedOff, const QStringList &cameBack)
{
    if (cameBack == handedOff)
        return QString();
    // The first place of each line handed off: a line that came back unchanged is named by it,
    // so an edit of a few rows logs those rows alone, however large the table.
    QHash<QString, qsizetype> firstAt;
    // Goes from the end because insert replaces an earlier value, so of equal lines the lowest
    // position is kept.
    for (qsizetype i = handedOff.size() - 1; i >= 0; --i)
        firstAt.insert(handedOff[i], i);
    QString out = QStringLiteral("Rows=");
    bool first = true;
    auto item = [&](const QString &text) {
        if (!first)
            out += QLatin1Char(' ');
        out += text;
        first = false;
    };
    qsizetype runFrom = -1, runTo = -1;
    auto endRun = [&] {
        if (runFrom < 0)
            return;
        item(runTo > runFrom ? QStringLiteral("%1-%2").arg(runFrom + 1).arg(runTo + 1) : QString::number(runFrom + 1));
        runFrom = runTo = -1;
    };
    for (const QString &line : cameBack) {
        // The open run is tried before the lookup, so a repeated line continues the run instead of
        // jumping back to its first place.
        if (runFrom >= 0 && runTo + 1 < handedOff.size() && handedOff[runTo + 1] == line) {
            ++runTo;
            continue;
        }
        endRun();
        const auto at = firstAt.constFind(line);
        if (at != firstAt.cend()) {
            runFrom = runTo = *at;
        } else {
            item(QuotedWord(line));
        }
    }
    endRun();
    return out;
}

namespace {

// A line number of the table handed off, from 1; 0 for anything else.
qsizetype lineNumber(QStringView digits, qsizetype lines)
{
    // Eighteen digits keep n under 10^18, which a 64-bit count holds without overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return 0;
    qsizetype n = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= lines ? n : 0;
}

} // namespace

std::optional<QStringList> ReadBackLines(QStringView items, const QStringList &handedOff)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = items.size();
    const QChar blank(QLatin1Char(' ')), quote(QLatin1Char('"'));
    while (true) {
        while (i < n && items[i] == blank)
            ++i;
        if (i >= n)
            break;
        if (items[i] == quote) {
            QString text;
            for (++i;; ++i) {
                if (i >= n)
                    return std::nullopt; // the quote is never closed
                if (items[i] != quote) {
                    text += items[i];
                } else if (i + 1 < n && items[i + 1] == quote) {
                    text += quote;
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            if (i < n && items[i] != blank)
                return std::nullopt;
            if (out.size() >= kMostReadBackLines)
                return std::nullopt;
            out << text;
            continue;
        }
        qsizetype end = i;
        while (end < n && items[end] != blank)
            ++end;
        const QStringView item = items.mid(i, end - i);
        i = end;
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        const qsizetype from = lineNumber(dash < 0 ? item : item.left(dash), handedOff.size());
        const qsizetype to = dash < 0 ? from : lineNumber(item.mid(dash + 1), handedOff.size());
        // from is at least 1 after the first test, so to < from also catches an unreadable end,
        // which is 0. The size is checked before anything is copied.
        if (from == 0 || to < from || out.size() + (to - from + 1) > kMostReadBackLines)
            return std::nullopt;
        for (qsizetype k = from; k <= to; ++k)
            out << handedOff[k - 1];
    }
    return out;
}

bool ReadReadBackWords(QStringView words, std::optional<QString> *items)
{
    items->reset();
    qsizetype from = 0;
    while (from < words.size() && words[from] == QLatin1Char(' '))
        ++from;
    const QStringView w = words.mid(from);
    if (w.isEmpty())
        return true;
    // With nothing after the prefix, items holds an empty string, which is not the same as the
    // nullopt of a line without the word.
    if (!w.startsWith(QLatin1String("Rows="), Qt::CaseInsensitive))
        return false;
    *items = w.mid(5).toString();
    return true;
}

} // namespace tess
