#include "editing/PadEdges.h"

#include "core/ProgramState.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

namespace {

// The side of the picture nearest to a centre, within the quarter that holds it; on a tie
// the top or bottom side wins.
QChar sideOf(float x, float y, float w, float h)
{
    const float dx = x < w / 2 ? -x : w - x;
    const float dy = y < h / 2 ? y : y - h;
    if (dx < 0) {
        if (dy >= 0)
            return std::abs(dx) < dy ? u'L' : u'T';
        return std::abs(dx) < std::abs(dy) ? u'L' : u'B';
    }
    if (dy < 0)
        return dx < std::abs(dy) ? u'R' : u'B';
    return dx < dy ? u'R' : u'T';
}

// Sort key of the pad at position k: the coordinate at three decimals, zero-filled on the
// left to 20 characters, then the position. Keys compare as text, so pads whose
// coordinates agree to three decimals order by the text of their positions.
QString edgeKey(float coordinate, std::size_t k)
{
    QString number = QString::number(double(coordinate), 'f', 3);
    QString filled = QStringLiteral("00000000000000000000") + number;
    return filled.right(20) + QString::number(k);
}

void sortSide(std::vector<DiePad> &side, bool alongY, bool descending)
{
    if (side.size() < 2)
        return;
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(side.size());
    for (std::size_t k = 0; k < side.size(); ++k) {
        const DiePad &p = side[k];
        float c = alongY ? (p.SDPad ? p.SDY : p.Y) : (p.SDPad ? p.SDX : p.X);
        keys.emplace_back(edgeKey(c, k), k);
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    if (descending)
        std::reverse(keys.begin(), keys.end());
    std::vector<DiePad> sorted;
    sorted.reserve(side.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(side[key.second]));
    side = std::move(sorted);
}

} // namespace

void GetEdges(ProgramState &s)
{
    if (s.Pads.empty()) {
        s.LeftPads.clear();
        s.BottomPads.clear();
        s.RightPads.clear();
        s.TopPads.clear();
        return;
    }
    const bool keep = s.FoKeepEdges
        && (!s.LeftPads.empty() || !s.BottomPads.empty() || !s.RightPads.empty()
            || !s.TopPads.empty());
    s.LeftPads.clear();
    s.BottomPads.clear();
    s.RightPads.clear();
    s.TopPads.clear();

    // Pads whose kept edge names no side are not dropped: they follow the top side.
    std::vector<DiePad> unsided;
    // The sides first and the lists sized to them, so no list is copied as it grows.
    std::vector<QChar> sides;
    sides.reserve(s.Pads.size());
    size_t counts[5] = {};
    for (DiePad &p : s.Pads) {
        QChar side;
        if (keep) {
            side = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
        } else {
            side = p.SDPad ? sideOf(p.SDX, p.SDY, s.DiePicWidth, s.DiePicHeight)
                           : sideOf(p.X, p.Y, s.DiePicWidth, s.DiePicHeight);
            p.Edge = QString(side);
        }
        sides.push_back(side);
        const char16_t c = side.unicode();
        ++counts[c == u'L' ? 0 : c == u'B' ? 1 : c == u'R' ? 2 : c == u'T' ? 3 : 4];
    }
    s.LeftPads.reserve(counts[0]);
    s.BottomPads.reserve(counts[1]);
    s.RightPads.reserve(counts[2]);
    s.TopPads.reserve(counts[3]);
    unsided.reserve(counts[4]);
    for (size_t i = 0; i < s.Pads.size(); ++i) {
        const DiePad &p = s.Pads[i];
        switch (sides[i].unicode()) {
        case u'L': s.LeftPads.push_back(p); break;
        case u'B': s.BottomPads.push_back(p); break;
        case u'R': s.RightPads.push_back(p); break;
        case u'T': s.TopPads.push_back(p); break;
        default: unsided.push_back(p); break;
        }
    }
    if (!s.FoKeepPinOrder) {
        sortSide(s.LeftPads, true, false);
        sortSide(s.BottomPads, false, false);
        sortSide(s.RightPads, true, true);
        sortSide(s.TopPads, false, true);
    }
    s.PadWork.clear();
    s.Pads.clear();
    s.Pads.reserve(s.LeftPads.size() + s.BottomPads.size() + s.RightPads.size()
                   + s.TopPads.size() + unsided.size());
    for (const auto *list : {&s.LeftPads, &s.BottomPads, &s.RightPads, &s.TopPads, &unsided})
        s.Pads.insert(s.Pads.end(), list->begin(), list->end());
}

void CkBPData(ProgramState &s)
{
    for (DiePad &p : s.Pads) {
        if (p.X1 > p.X2)
            std::swap(p.X1, p.X2);
        if (p.Y1 > p.Y2)
            std::swap(p.Y1, p.Y2);
    }
}

} // namespace tess
