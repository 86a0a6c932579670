#pragma once

// How every reader of a KLD file takes the rows of a pad without a side. `words` is a row
// split at blanks, or that split widened with empty words (a word of the line is never empty).

namespace tess {

// A pad row (CBP, SD_CBP) holds one letter in its edge column, or blanks alone for a pad
// without a side: that row has nine words, and its word 8 is the shape.
template <typename Words>
bool KldPadRowWithoutSide(const Words &words)
{
    const auto n = words.size();
    return n >= 9 && (n == 9 || words[9].isEmpty()) && words[8].size() > 1;
}

// The bond pad row (SBP) of a pad without a side leaves out its Rot column: it has ten words,
// and its words 7 to 9 are the shape, the net and the row.
template <typename Words>
bool KldBondPadRowWithoutRot(const Words &words)
{
    const auto n = words.size();
    return n >= 10 && (n == 10 || words[10].isEmpty()) && !words[9].isEmpty();
}

} // namespace tess
