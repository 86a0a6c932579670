#pragma once

// How every reader of a KLD file (the import, the import as a pin list, the stacked die load,
// the viewer and the estimator) cuts a row into words and finds its columns. A row is cut at
// runs of blanks and TABs; a name that a cut at blanks would misread is written in double
// quotes (QuotedWords.h) and read back as one word.
//
// Each reader takes the rows that hold the columns it needs, whatever columns past them a file
// of another tool leaves out or adds at the end; a column it reads that the row leaves out reads
// empty (or 0). A row is named instead of read only where a column it needs is missing, or where
// a word too many (a name with a blank written without quotes) may have moved a column it reads.

#include "core/QuotedWords.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace tess {

// The words of a row, every one of them. A reader of views into its text cuts them with a
// WordCutter (QuotedWords.h), which counts them as well.
QStringList KldRowWords(const QString &line);

// The rows of the sections, by the columns they are written with (column 0 is the kind).
enum class KldRow {
    Pad,         // CBP, SD_CBP: pad, X, Y, layer, length, width, net, edge, shape
    BondPad,     // SBP: pad, X, Y, layer, length, width, rot, shape, net, row
    Wire,        // WB: pad, X, Y, pin, X, Y, pad Z, pin Z
    Stitch,      // STCH: pad 1, X, Y, pad 2, X, Y, Z 1, Z 2
    Ring,        // RING, SRING: tier, shape, four corners, width, bulge, net (may be left out)
    RingSegment, // SRSEG: tier, side, start, end
    AttachPad,   // DAP: "Rectangle" and four numbers, or "Line" and five
};

// What a reader takes of a row kind: it cannot place the object without columns 1 to `needs`,
// and reads no column past `reads`.
struct KldRowUse {
    int needs;
    int reads;
};

// The shape of a pad or bond pad row that leaves its shape out.
inline QString KldMissingShape() { return QStringLiteral("Rectangle"); }

// A bond pad row that says its pad has none: "NC" in place of its X.
template <typename Words>
bool KldBondPadRowNotConnected(const Words &words, qsizetype count)
{
    return count >= 3 && words[2] == QLatin1String("NC");
}

// Whether a word is written as a number: a digit first, after a sign or a decimal point.
template <typename Word>
bool KldWordIsNumber(const Word &word)
{
    const auto digit = [&](qsizetype i) {
        return i < word.size() && word[i].unicode() >= u'0' && word[i].unicode() <= u'9';
    };
    const auto is = [&](qsizetype i, char16_t c) { return i < word.size() && word[i].unicode() == c; };
    qsizetype i = is(0, u'-') || is(0, u'+') ? 1 : 0;
    if (is(i, u'.') || is(i, u','))
        ++i;
    return digit(i);
}

// Where the columns of one row stand among its words. The designer leaves some columns blank:
// the edge of a pad without a side (its pad row is a word short, its word 8 the shape), the Rot
// of that pad's bond pad (its word 7 the shape, no number), the width of a solid die attach pad.
class KldColumns {
public:
    template <typename Words>
    KldColumns(KldRow kind, const Words &words, qsizetype count);

    // The word that holds `column`, or -1 where the row leaves it out or blank.
    qsizetype word(int column) const
    {
        if (column >= held_ || column == blank_)
            return -1;
        return blank_ >= 0 && column > blank_ ? column - 1 : column;
    }
    // The text of `column`: an empty one where the row leaves it out or blank.
    template <typename Words>
    auto text(const Words &words, int column) const
    {
        using Word = std::decay_t<decltype(words[0])>;
        const qsizetype i = word(column);
        return i >= 0 ? Word(words[i]) : Word();
    }

    // Whether a reader of that use can take the row: it holds every column the reader needs,
    // and no word too many may have moved one it reads.
    bool usable(KldRowUse use) const { return held_ > use.needs && shiftedFrom_ > use.reads; }
    // Whether the row holds every column its kind is written with, and no word more.
    bool whole() const { return !extra_ && held_ >= full_; }

private:
    static constexpr int kNone = 256;

    int held_ = 0;              // columns 0 to held_ - 1 are in the row, written or blank
    int blank_ = -1;            // the column written as blanks
    int shiftedFrom_ = kNone;   // the first column a word too many may have moved
    int full_ = 0;             // the columns of a whole row
    bool extra_ = false;       // more words than the kind is written with
};

template <typename Words>
KldColumns::KldColumns(KldRow kind, const Words &w, qsizetype count)
{
    const int n = int(std::min<qsizetype>(count, kNone - 1));
    held_ = n;
    // Words past the columns of a kind: a name with a blank (every kind but the last three names
    // its pad in column 1), or columns of another tool added at the end.
    const auto columns = [&](int all, int firstName) {
        full_ = all;
        if (held_ > all) {
            extra_ = true;
            held_ = all;
            shiftedFrom_ = firstName;
        }
    };
    switch (kind) {
    case KldRow::Pad:
        if (n == 9 && w[8].size() > 1) { // no side
            blank_ = 8;
            held_ = 10;
        } else if (n >= 10 && w[8].size() != 1) { // the edge column holds no edge
            shiftedFrom_ = 1;
        }
        columns(10, 1);
        break;
    case KldRow::BondPad:
        if (n >= 8 && !KldWordIsNumber(w[7])) { // no Rot
            blank_ = 7;
            held_ = n + 1;
        }
        columns(11, 1);
        break;
    case KldRow::Wire:
    case KldRow::Stitch:
        columns(9, 1);
        break;
    case KldRow::Ring: // a net with a blank runs to the end of the row, and no reader takes it
        columns(10, 9);
        full_ = 9;
        break;
    case KldRow::RingSegment:
        columns(5, kNone);
        break;
    case KldRow::AttachPad:
        if (n == 6 && w[1].compare(QLatin1String("RECTANGLE"), Qt::CaseInsensitive) == 0) {
            blank_ = 6;
            held_ = 7;
        }
        columns(7, kNone);
        break;
    }
}

} // namespace tess
