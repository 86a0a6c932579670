#pragma once

// How every reader of a KLD file (the import, the import as a pin list, the stacked die load,
// the viewer and the estimator) cuts a row into words and tells a row it can use from one it
// cannot. A row is cut at runs of blanks and TABs; a name that holds a blank, a TAB or a double
// quote, or is empty, is written in double quotes (QuotedWords.h) and read back as one word.

#include "core/QuotedWords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tess {

// The words of a row, every one of them. A reader of views into its text cuts them with a
// WordCutter (QuotedWords.h), which counts them as well.
QStringList KldRowWords(const QString &line);

// The rows of the sections, by the words they are written with.
enum class KldRow {
    Pad,         // CBP, SD_CBP: kind, pad, X, Y, layer, length, width, net, edge, shape
    BondPad,     // SBP: kind, pad, X, Y, layer, length, width, rot, shape, net, row
    Wire,        // WB: kind, pad, X, Y, pin, X, Y, pad Z, pin Z
    Stitch,      // STCH: kind, pad 1, X, Y, pad 2, X, Y, Z 1, Z 2
    Ring,        // RING, SRING: kind, tier, shape, four corners, width, bulge, net (may be left out)
    RingSegment, // SRSEG: kind, tier, side, start, end
    AttachPad,   // DAP: kind, "Rectangle" and four numbers, or "Line" and five
};

// A pad row holds one letter in its edge column, or blanks alone for a pad without a side: that
// row has nine words, and its word 8 is the shape. `count` is the number of words of the row.
template <typename Words>
bool KldPadRowWithoutSide(const Words &words, qsizetype count)
{
    return count == 9 && words[8].size() > 1;
}

// The bond pad row of a pad without a side leaves out its Rot column: it has ten words, and its
// words 7 to 9 are the shape, the net and the row.
inline bool KldBondPadRowWithoutRot(qsizetype count) { return count == 10; }

// A bond pad row that says its pad has none: "NC" in place of its X.
template <typename Words>
bool KldBondPadRowNotConnected(const Words &words, qsizetype count)
{
    return count >= 3 && words[2] == QLatin1String("NC");
}

// Whether a row of that kind holds the words it is written with, so that every word a reader
// takes is the one its column holds. A row cut short, or one with a word too many (a name with a
// blank written without quotes), is none a reader can use.
template <typename Words>
bool KldRowWhole(KldRow kind, const Words &words, qsizetype count)
{
    switch (kind) {
    case KldRow::Pad:
        return (count == 10 && words[8].size() == 1) || KldPadRowWithoutSide(words, count);
    case KldRow::BondPad:
        return count == 11 || KldBondPadRowWithoutRot(count) || KldBondPadRowNotConnected(words, count);
    case KldRow::Wire:
    case KldRow::Stitch:
        return count == 9;
    case KldRow::Ring: // no reader takes the net at its end
        return count == 9 || count == 10;
    case KldRow::RingSegment:
        return count == 5;
    case KldRow::AttachPad:
        return count >= 2
            && count == (words[1].compare(QLatin1String("RECTANGLE"), Qt::CaseInsensitive) == 0 ? 6 : 7);
    }
    return false;
}

} // namespace tess
