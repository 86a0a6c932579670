#pragma once

// Names in files whose rows are cut into words at blanks (the KLD file, the pin list, the stitch
// file, the pad-type list). The one rule of every writer of such files: a name that such a cut
// would misread (one with a blank or a TAB in it, an empty one, or one that begins with a double
// quote, which the reader may take for a name in quotes) is written in double quotes with a double quote inside doubled, as a
// logged line writes it ("VDD CORE" for VDD CORE); every other name is written as it is, so a
// name that a cut at blanks reads whole keeps its bytes (n"q, a name with another white space or
// a control character). A word that begins with a double quote and closes with one before the
// next cut is read as the text inside; one that does not close so is read as it stands.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <deque>
#include <type_traits>
#include <vector>

namespace tess {

// Whether a name must stand in double quotes to read back as the one word it is: it is empty,
// holds a blank or a TAB, or begins with a double quote.
bool WordNeedsQuotes(QStringView name);
// The name in double quotes, a double quote in it doubled.
QString QuotedWord(const QString &name);
// The name as a row writes it: in double quotes where WordNeedsQuotes, else as it is.
QString WrittenWord(const QString &name);

// Rows a reader could not use: how many, and the first of them (its line, from 1, and text).
struct SkippedRows {
    int skipped = 0;
    int firstSkippedLine = 0;
    QString firstSkipped;

    void skip(int lineNumber, const QString &line)
    {
        if (skipped++ == 0) {
            firstSkippedLine = lineNumber;
            firstSkipped = line;
        }
    }
};
// The message that names them: "2 row(s) of FILE could not be read and were skipped. ...".
QString SkippedRowsMessage(const SkippedRows &rows, const QString &path);

namespace quoted_words_detail {

template <typename View>
using Owned = std::conditional_t<std::is_same_v<View, QLatin1StringView>, QByteArray, QString>;

inline bool isQuote(QChar c) { return c == QLatin1Char('"'); }
inline bool isQuote(QLatin1Char c) { return c.toLatin1() == '"'; }
inline bool isBlankOrTab(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
inline bool isBlankOrTab(QLatin1Char c) { return c.toLatin1() == ' ' || c.toLatin1() == '\t'; }

} // namespace quoted_words_detail

// Where the quoted word that begins at `at` (a double quote) in `line` closes: the place of its
// closing quote, or -1 when there is none. `doubled` tells whether a quote inside is doubled.
template <typename View>
qsizetype ClosingQuote(View line, qsizetype at, bool *doubled)
{
    using namespace quoted_words_detail;
    *doubled = false;
    for (qsizetype k = at + 1; k < line.size(); ++k) {
        if (!isQuote(line[k]))
            continue;
        if (k + 1 < line.size() && isQuote(line[k + 1])) {
            *doubled = true;
            ++k;
            continue;
        }
        return k;
    }
    return -1;
}

// Cuts lines into words at runs of blanks and TABs, reading a quoted word as the text inside.
// The words are views into the line, or, for a quoted word with a doubled quote in it, into a
// text the cutter keeps for as long as it lives, so a reader that keeps views of names keeps
// its cutter with them.
template <typename View>
class WordCutter {
public:
    // The words of `line`, the first `most` of them into `words` (emptied first); returns how
    // many words the line holds, counted up to most + 1, so that a row with a word too many is
    // told from a whole one.
    qsizetype cut(View line, std::vector<View> &words, qsizetype most)
    {
        using namespace quoted_words_detail;
        words.clear();
        const qsizetype n = line.size();
        qsizetype count = 0, i = 0;
        while (count <= most) {
            while (i < n && isBlankOrTab(line[i]))
                ++i;
            if (i >= n)
                break;
            if (isQuote(line[i])) {
                bool doubled = false;
                const qsizetype close = ClosingQuote(line, i, &doubled);
                if (close >= 0 && (close + 1 == n || isBlankOrTab(line[close + 1]))) {
                    if (count < most)
                        words.push_back(doubled ? undoubled(line.sliced(i + 1, close - i - 1))
                                                : line.sliced(i + 1, close - i - 1));
                    ++count;
                    i = close + 1;
                    continue;
                }
            }
            const qsizetype start = i;
            while (i < n && !isBlankOrTab(line[i]))
                ++i;
            if (count < most)
                words.push_back(line.sliced(start, i - start));
            ++count;
        }
        return count;
    }

private:
    // The text inside quotes with each doubled quote read as one.
    View undoubled(View inside)
    {
        using namespace quoted_words_detail;
        Owned<View> text;
        text.reserve(inside.size());
        for (qsizetype k = 0; k < inside.size(); ++k) {
            if constexpr (std::is_same_v<View, QLatin1StringView>)
                text.append(inside[k].toLatin1());
            else
                text.append(inside[k]);
            if (isQuote(inside[k]))
                ++k;
        }
        kept_.push_back(std::move(text));
        return View(kept_.back());
    }

    std::deque<quoted_words_detail::Owned<View>> kept_;
};

} // namespace tess
