/*
 * Cuts one entry of Pads into neighbouring segments and merges such a run back into one entry.
 * JoinPad finds the segments by their adjacent places and by names that SameSplitPad matches, so
 * the order and names SplitPad writes must stay intact. The side letter decides which axis is cut
 * and which way the letters run. Both operations can change the length of Pads, which shifts the
 * indexes of later pads.
 */
#include "paddialogs/PadSplit.h"

#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/TextHelpers.h"
#include "tiers/Snap.h"

#include <cmath>

namespace tess {

namespace {

bool validPad(const ProgramState &s, int pad)
{
    return pad >= 0 && pad < int(s.Pads.size());
}

// The number after "SD" of a stacked-die name (names read with two blanks appended).
float stackedNumber(const QString &name)
{
    return TextToNumber((name + QStringLiteral("  ")).mid(2));
}

void clearBondSiteOffsets(DiePad &p)
{
    p.CBPOffsetX = p.CBPOffsetY = 0;
    p.CBPUseOffset = false;
    p.SBPOffsetX = p.SBPOffsetY = 0;
    p.SBPUseOffset = false;
    p.SDPOffsetX = p.SDPOffsetY = 0;
    p.SDPUseOffset = false;
    p.BDPOffsetX = p.BDPOffsetY = 0;
    p.BDPUseOffset = false;
}

} // namespace

bool SameSplitPad(const QString &a, const QString &b)
{
    const QString pa = a + QStringLiteral("  "), pb = b + QStringLiteral("  ");
    const float na = TextToNumber(pa), nb = TextToNumber(pb);
    // The number must be above 0, or names without a leading number would all match each other.
    // "12a" and "12b" both read 12; "SD3a" and "SD3b" are matched below by the 3 after "SD".
    if (na == nb && na > 0)
        return true;
    if (pa.startsWith(QLatin1String("SD")) && pb.startsWith(QLatin1String("SD"))) {
        const float sa = stackedNumber(a), sb = stackedNumber(b);
        return sa == sb && sa > 0;
    }
    return false;
}

QChar PadSideLetter(const ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return {};
    const DiePad &p = s.Pads[size_t(pad)];
    const QString &edge = p.SDPad ? p.SDSiteEdge : p.Edge;
    return edge.isEmpty() ? QChar() : edge.at(0).toUpper();
}

// Turns the pad about the middle of the SD_DD rectangle. It reads the unrotated box and writes
// only SD fields, so repeated calls do not add up. With the middle at 0,0 and a rotation of 90
// degrees, a centre at 10,0 goes to 0,10.
void RotateStackedPad(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    const float cx = (s.SD_DDSX + s.SD_DDEX) / 2, cy = (s.SD_DDSY + s.SD_DDEY) / 2;
    const float t = s.SD_Rotation * s.Pi / 180;
    const float c = std::cos(t), sn = std::sin(t);
    auto turn = [&](float x, float y, float &ox, float &oy) {
        const float dx = x - cx, dy = y - cy;
        ox = dx * c - dy * sn + cx;
        oy = dx * sn + dy * c + cy;
    };
    turn(p.X1, p.Y1, p.SDCornerX1, p.SDCornerY1);
    turn(p.X2, p.Y1, p.SDCornerX2, p.SDCornerY2);
    turn(p.X2, p.Y2, p.SDCornerX3, p.SDCornerY3);
    turn(p.X1, p.Y2, p.SDCornerX4, p.SDCornerY4);
    turn(p.X, p.Y, p.SDX, p.SDY);
    const float hw = std::fabs(p.X2 - p.X1) / 2, hh = std::fabs(p.Y2 - p.Y1) / 2;
    p.SDBoxX1 = p.SDX - hw;
    p.SDBoxX2 = p.SDX + hw;
    p.SDBoxY1 = p.SDY - hh;
    p.SDBoxY2 = p.SDY + hh;
}

bool SplitPad(ProgramState &s, int pad, int count, bool merge)
{
    if (!validPad(s, pad) || count < 2 || count > MaxSegments)
        return false;
    const QChar side = PadSideLetter(s, pad);
    const bool alongY = side == QLatin1Char('L') || side == QLatin1Char('R');
    const bool alongX = side == QLatin1Char('B') || side == QLatin1Char('T');
    if (!alongY && !alongX)
        return false;
    const DiePad source = s.Pads[size_t(pad)];
    const float lo = alongY ? source.Y1 : source.X1;
    const float hi = alongY ? source.Y2 : source.X2;
    // With lo = 0, hi = 30 and count 3, w is 10. A left pad gets "a" at 0 to 10 and "c" at 20 to
    // 30; a right pad gets them the other way round.
    const float w = (hi - lo) / float(count);
    // Segment k runs from the far edge of segment k-1; "a" is at the top of a left pad, the
    // left end of a bottom pad, the bottom of a right pad and the right end of a top pad.
    const bool reversed = side == QLatin1Char('R') || side == QLatin1Char('T');
    std::vector<DiePad> segments(size_t(count), source);
    float edge = lo;
    for (int k = 0; k < count; ++k) {
        const int letter = reversed ? count - 1 - k : k;
        DiePad &g = segments[size_t(letter)];
        const float a = edge, b = edge + w;
        if (alongY) {
            g.Y1 = a;
            g.Y2 = b;
            g.Y = (a + b) / 2;
        } else {
            g.X1 = a;
            g.X2 = b;
            g.X = (a + b) / 2;
        }
        // Adding w repeatedly in float can miss the far edge, so the last segment takes hi itself.
        if (k == count - 1) {
            if (alongY)
                g.Y2 = hi;
            else
                g.X2 = hi;
        }
        edge = b;
        g.SplitSuffix = QString(QChar(char16_t(97 + letter)));
        g.SplitPos = letter == 0 ? QStringLiteral("F") : letter == count - 1 ? QStringLiteral("L") : QStringLiteral("M");
        g.PadName = source.PadName + g.SplitSuffix;
        clearBondSiteOffsets(g);
        g.MergeSBP = merge;
    }
    s.Pads.erase(s.Pads.begin() + pad);
    s.Pads.insert(s.Pads.begin() + pad, segments.begin(), segments.end());
    // RotateStackedPad works on Pads by index, so it has to follow the insert; until then the
    // segments carry the turned corners copied from the whole pad.
    for (int k = 0; k < count; ++k)
        if (s.Pads[size_t(pad + k)].SDPad)
            RotateStackedPad(s, pad + k);
    return true;
}

int JoinPad(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return -1;
    // Any segment of the run will do. For 11, 12a, 12b, 12c, 13 and pad 3, this loop stops at
    // first = 1 and the next one counts c = 3. Only neighbours are compared, so a pad of the same
    // number elsewhere is not joined.
    int first = pad;
    while (first > 0 && SameSplitPad(s.Pads[size_t(first)].PadName, s.Pads[size_t(first - 1)].PadName))
        --first;
    int c = 1;
    while (first + c < int(s.Pads.size())
           && SameSplitPad(s.Pads[size_t(first + c)].PadName, s.Pads[size_t(first + c - 1)].PadName))
        ++c;
    DiePad &p = s.Pads[size_t(first)];
    const DiePad &last = s.Pads[size_t(first + c - 1)];
    // The first segment grows to the far edge of the last. On right and top sides the letters run
    // towards lower coordinates, so there the last segment supplies Y1 or X1 rather than Y2 or X2.
    const QChar side = PadSideLetter(s, first);
    if (side == QLatin1Char('L')) {
        p.Y2 = last.Y2;
        p.Y = (p.Y1 + p.Y2) / 2;
    } else if (side == QLatin1Char('B')) {
        p.X2 = last.X2;
        p.X = (p.X1 + p.X2) / 2;
    } else if (side == QLatin1Char('R')) {
        p.Y1 = last.Y1;
        p.Y = (p.Y1 + p.Y2) / 2;
    } else if (side == QLatin1Char('T')) {
        p.X1 = last.X1;
        p.X = (p.X1 + p.X2) / 2;
    }
    if (p.SDPad)
        p.PadName = QStringLiteral("SD") + GeneralNumber(stackedNumber(p.PadName));
    else
        p.PadName = GeneralNumber(TextToNumber(p.PadName + QStringLiteral("  ")));
    clearBondSiteOffsets(p);
    p.SplitSuffix.clear();
    p.SplitPos.clear();
    p.MergeSBP = false;
    p.Selected = QStringLiteral("Y");
    if (p.SDPad)
        RotateStackedPad(s, first);
    // Comes after the last use of `last`, which the erase would leave dangling. With first = 1 and
    // c = 3 entries 2 and 3 go; with c = 1 the range is empty.
    s.Pads.erase(s.Pads.begin() + first + 1, s.Pads.begin() + first + c);
    return first;
}

} // namespace tess
