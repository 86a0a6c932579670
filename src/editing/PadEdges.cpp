#include "editing/PadEdges.h"

#include "core/ProgramState.h"

#include <QString>

#include <algorithm>
#include <array>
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

// Sort key of a pad: its coordinate at three decimals, zero-filled on the left to 20
// characters. Keys compare as text.
QString edgeKey(float coordinate)
{
    QString number = QString::number(double(coordinate), 'f', 3);
    QString filled = QStringLiteral("00000000000000000000") + number;
    return filled.right(20);
}

// Orders the pads of one side (indexes into pads, in the order met) by their sort keys. Pads
// whose keys agree keep the order they had, so sorting a sorted side changes nothing: the
// order does not depend on how often the side was sorted on the way.
void sortSide(const std::vector<DiePad> &pads, std::vector<std::size_t> &side, bool alongY, bool descending)
{
    if (side.size() < 2)
        return;
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(side.size());
    for (std::size_t k = 0; k < side.size(); ++k) {
        const DiePad &p = pads[side[k]];
        float c = alongY ? (p.SDPad ? p.SDY : p.Y) : (p.SDPad ? p.SDX : p.X);
        keys.emplace_back(edgeKey(c), side[k]);
    }
    if (descending)
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return b.first < a.first; });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t k = 0; k < keys.size(); ++k)
        side[k] = keys[k].second;
}

} // namespace

void GetEdges(ProgramState &s)
{
    const std::array<std::size_t, 4> counts = AssignEdges(s);
    std::vector<DiePad> *const lists[4] = {&s.LeftPads, &s.BottomPads, &s.RightPads, &s.TopPads};
    auto at = s.Pads.cbegin();
    for (std::size_t k = 0; k < 4; ++k) {
        const auto n = std::ptrdiff_t(counts[k]);
        lists[k]->assign(at, at + n);
        at += n;
    }
}

std::array<std::size_t, 4> AssignEdges(ProgramState &s)
{
    if (s.Pads.empty()) {
        s.LeftPads.clear();
        s.BottomPads.clear();
        s.RightPads.clear();
        s.TopPads.clear();
        return {};
    }
    const bool keep = s.FoKeepEdges
        && (!s.LeftPads.empty() || !s.BottomPads.empty() || !s.RightPads.empty()
            || !s.TopPads.empty());
    s.LeftPads.clear();
    s.BottomPads.clear();
    s.RightPads.clear();
    s.TopPads.clear();

    // Pads whose kept edge names no side are not dropped: they follow the top side. The sides
    // are lists of indexes while they are sorted; the pads are moved once into their new order
    // and the edge lists copied from it.
    std::array<std::vector<std::size_t>, 5> sides; // L, B, R, T, none
    for (std::size_t i = 0; i < s.Pads.size(); ++i) {
        DiePad &p = s.Pads[i];
        QChar side;
        if (keep) {
            side = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
        } else {
            side = p.SDPad ? sideOf(p.SDX, p.SDY, s.DiePicWidth, s.DiePicHeight)
                           : sideOf(p.X, p.Y, s.DiePicWidth, s.DiePicHeight);
            p.Edge = QString(side);
        }
        const char16_t c = side.unicode();
        sides[c == u'L' ? 0 : c == u'B' ? 1 : c == u'R' ? 2 : c == u'T' ? 3 : 4].push_back(i);
    }
    if (!s.FoKeepPinOrder) {
        sortSide(s.Pads, sides[0], true, false);
        sortSide(s.Pads, sides[1], false, false);
        sortSide(s.Pads, sides[2], true, true);
        sortSide(s.Pads, sides[3], false, true);
    }
    // The pads are put in their new order where they stand, one cycle of the permutation at
    // a time: a design of many pads is not copied into fresh memory.
    std::vector<std::size_t> from;
    from.reserve(s.Pads.size());
    for (const auto &side : sides)
        from.insert(from.end(), side.begin(), side.end());
    std::vector<bool> placed(from.size(), false);
    for (std::size_t n = 0; n < from.size(); ++n) {
        if (placed[n] || from[n] == n) {
            placed[n] = true;
            continue;
        }
        DiePad held = std::move(s.Pads[n]);
        std::size_t at = n;
        while (from[at] != n) {
            s.Pads[at] = std::move(s.Pads[from[at]]);
            placed[at] = true;
            at = from[at];
        }
        s.Pads[at] = std::move(held);
        placed[at] = true;
    }
    s.PadWork.clear();
    return {sides[0].size(), sides[1].size(), sides[2].size(), sides[3].size()};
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

void PlaceDieBondSite(const ProgramState &s, DiePad &p)
{
    const QChar side = p.Edge.isEmpty() ? QChar() : p.Edge.front().toUpper();
    if (side == QLatin1Char('L')) {
        p.CBPSiteX = p.X - s.ScaleX * p.CBPOffsetY;
        p.CBPSiteY = p.Y - s.ScaleY * p.CBPOffsetX;
    } else if (side == QLatin1Char('B')) {
        p.CBPSiteX = p.X - s.ScaleX * p.CBPOffsetX;
        p.CBPSiteY = p.Y + s.ScaleY * p.CBPOffsetY;
    } else if (side == QLatin1Char('R')) {
        p.CBPSiteX = p.X + s.ScaleX * p.CBPOffsetY;
        p.CBPSiteY = p.Y + s.ScaleY * p.CBPOffsetX;
    } else if (side == QLatin1Char('T')) {
        p.CBPSiteX = p.X + s.ScaleX * p.CBPOffsetX;
        p.CBPSiteY = p.Y - s.ScaleY * p.CBPOffsetY;
    }
}

} // namespace tess
