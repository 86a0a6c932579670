/*
 * Turns the text of a second die into stacked geometry in the program state, then moves and turns
 * it, and handles pad order and stitches. Parsing takes the state as const and fills a
 * StackedDieData; CommitStackedDie then replaces the old stacked die with it, so the caller can
 * check the parse result in between. A stacked pad keeps an unturned rectangle (X1 to Y2, X, Y)
 * beside its turned SD values, and a turn is computed from the former while a shift moves both.
 * Placing rebuilds the pad vector, whereas the edge lists and the stitch lookup are built from
 * that vector and describe it as it was at that moment.
 */
#include "editors/StackedDie.h"

#include "core/Coordinates.h"
#include "core/KldRows.h"
#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/QuotedText.h"
#include "core/QuotedWords.h"
#include "core/TextHelpers.h"
#include "exchange/KldReader.h"

#include <QLocale>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

namespace {

// The prefix test ignores case but the lookup in the taken parts does not. With "SDCHIP" taken,
// "CHIP" becomes "SDCHIP" and then "SDCHIP_"; underscores are added until the name is free.
QString uniquePart(QString name, const QSet<QString> &parts)
{
    if (name.left(2).toUpper() != QLatin1String("SD"))
        name.prepend(QStringLiteral("SD"));
    while (parts.contains(name))
        name += QLatin1Char('_');
    return name;
}

// What the load takes of a pad row: it places the pad by its name, centre and sizes, and reads
// its net, edge and shape as far as the row holds them.
constexpr KldRowUse kStackedPad{6, 9};

// Reads w[1] to w[6] directly, so the caller must have checked the row with usable(kStackedPad)
// first. The pad name gets "SD" whatever it begins with, while a net that already has the prefix
// keeps it: net "VDD" becomes "SDVDD", "sdGND" stays.
DiePad stackedPadFromRow(const QStringList &w, const KldColumns &c, const KldPlacement &at)
{
    DiePad p;
    p.SDPad = true;
    p.PadName = QStringLiteral("SD") + w[1];
    const double x = TextToNumber(w[2]), y = TextToNumber(w[3]);
    // Length and width stand for y and x whatever the pad's edge.
    const double hh = TextToNumber(w[5]) / 2, hw = TextToNumber(w[6]) / 2;
    // A row without its net gives a pad without one: "SD" alone would join all such pads.
    const QString net = c.text(w, 7);
    p.Net = net.isEmpty() || net.startsWith(QLatin1String("SD"), Qt::CaseInsensitive) ? net : QStringLiteral("SD") + net;
    // A row without an edge is a pad without a side, one without a shape a rectangle.
    p.Edge = p.SDEdge = p.SDSiteEdge = c.text(w, 8);
    p.Shape = c.word(9) >= 0 ? w[c.word(9)] : KldMissingShape();
    p.X1 = at.x(x - hw);
    p.X2 = at.x(x + hw);
    p.Y1 = at.y(y - hh);
    p.Y2 = at.y(y + hh);
    p.recomputeCentre();
    // A freshly loaded die has rotation 0, so the turned values start as copies of the unturned
    // ones. The corners go round the rectangle from (X1, Y1) by (X2, Y1) and (X2, Y2) to (X1, Y2),
    // the same order in which TurnStackedDie writes them.
    p.SDBoxX1 = p.X1;
    p.SDBoxX2 = p.X2;
    p.SDBoxY1 = p.Y1;
    p.SDBoxY2 = p.Y2;
    p.SDX = p.X;
    p.SDY = p.Y;
    p.SDCornerX1 = p.X1;
    p.SDCornerY1 = p.Y1;
    p.SDCornerX2 = p.X2;
    p.SDCornerY2 = p.Y1;
    p.SDCornerX3 = p.X2;
    p.SDCornerY3 = p.Y2;
    p.SDCornerX4 = p.X1;
    p.SDCornerY4 = p.Y2;
    return p;
}

// Rotation about (cx, cy) with the cosine c and sine s worked out beforehand, so one object serves
// the outline and the pads. With centre (0, 0), c = 0 and s = 1, the point (10, 0) goes to (0,
// 10). The sums run in double and are narrowed to float at the end.
struct Turn {
    double cx, cy, c, s;
    FloatPoint operator()(float x, float y) const
    {
        const double dx = double(x) - cx, dy = double(y) - cy;
        return {float(cx + dx * c - dy * s), float(cy + dx * s + dy * c)};
    }
};

} // namespace

// On a pad row that can't be used the load stops and returns the line's number, counted from 1,
// with its text. By then `out` may hold what the earlier lines gave, so it is to be committed only
// after a successful result.
StackedDieParse ParseStackedKld(const ProgramState &s, const QStringList &lines, const QStringList &parts,
                                StackedDieData &out)
{
    out = StackedDieData();
    // The stacked die is laid centred on the base die's outline, whatever position its own file
    // has in mind.
    const double cx = (double(s.DieOutlineSX) + s.DieOutlineEX) / 2;
    const double cy = (double(s.DieOutlineSY) + s.DieOutlineEY) / 2;
    const KldPlacement at = KldPlacementOf(s, s.ScaleX, s.ScaleY);
    // The parts taken, looked up for every part name line.
    const QSet<QString> partSet(parts.begin(), parts.end());
    for (int n = 0; n < lines.size(); ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList w = KldRowWords(lines[n]);
        switch (ClassifyKldLine(w)) {
        case KldLineKind::Technology:
            out.Flip = w[1].toUpper() == QLatin1String("FLIP_CHIP");
            break;
        case KldLineKind::BackBias:
            out.Bias = w[3];
            break;
        case KldLineKind::PartName:
            out.Part = uniquePart(w[1], partSet);
            out.PartLines << out.Part;
            break;
        case KldLineKind::CompL: {
            out.Height = w[1];
            const double l = TextToNumber(w[1]);
            // The length is spread evenly about the centre in y, as the width is in x below. With
            // cy = 50, ScaleY = 1 and a length of 40 the die runs from 30 to 70.
            out.DDSY = float(cy - s.ScaleY * l / 2);
            out.DDEY = float(cy + s.ScaleY * l / 2);
            // Tells the commit that the y extent was read; without it the zeros set by ClrKLD stay
            // in place.
            out.HasHeight = true;
            break;
        }
        case KldLineKind::CompW: {
            out.Width = w[1];
            const double l = TextToNumber(w[1]);
            out.DDSX = float(cx - s.ScaleX * l / 2);
            out.DDEX = float(cx + s.ScaleX * l / 2);
            out.HasWidth = true;
            break;
        }
        case KldLineKind::CompZ:
            out.Thick = w[1];
            break;
        case KldLineKind::CBP: {
            const KldColumns c(KldRow::Pad, w, w.size());
            if (!c.usable(kStackedPad))
                return {false, n + 1, lines[n]};
            out.Pads.push_back(stackedPadFromRow(w, c, at));
            break;
        }
        default:
            break;
        }
    }
    return {true, 0, {}};
}

StackedDieParse ParseStackedKldBytes(const ProgramState &state, const QByteArray &bytes, const QStringList &parts,
                                     StackedDieData &out)
{
    return ParseStackedKld(state, splitLinesAnyEol(bytes), parts, out);
}

// Removes the stacked die's pads and empties its values, but leaves SD_Rotation and the entries in
// Components as they are; CommitStackedDie sets the rotation itself.
void ClrKLD(ProgramState &s)
{
    s.SD_Width.clear();
    s.SD_Height.clear();
    s.SD_Thick.clear();
    s.SD_Bias.clear();
    s.SD_Flip = false;
    s.SD_DDSX = s.SD_DDSY = s.SD_DDEX = s.SD_DDEY = 0;
    s.SD_LLx = s.SD_LLy = s.SD_LRx = s.SD_LRy = s.SD_URx = s.SD_URy = s.SD_ULx = s.SD_ULy = 0;
    s.SD_Part.clear();
    s.SD_FileName.clear();
    std::erase_if(s.Pads, [](const DiePad &p) { return p.SDPad; });
}

void CommitStackedDie(ProgramState &s, const StackedDieData &die, const QString &fileName)
{
    // Has to come before the new pads are added, since it erases every pad marked SDPad.
    ClrKLD(s);
    s.SD_FileName = fileName;
    s.SD_Part = die.Part;
    s.SD_Width = die.Width;
    s.SD_Height = die.Height;
    s.SD_Thick = die.Thick;
    s.SD_Bias = die.Bias;
    s.SD_Flip = die.Flip;
    s.SD_Rotation = 0;
    if (die.HasHeight) {
        s.SD_DDSY = die.DDSY;
        s.SD_DDEY = die.DDEY;
        // At rotation 0 the four turned corners coincide with the unturned outline.
        s.SD_LLy = s.SD_LRy = die.DDSY;
        s.SD_ULy = s.SD_URy = die.DDEY;
    }
    if (die.HasWidth) {
        s.SD_DDSX = die.DDSX;
        s.SD_DDEX = die.DDEX;
        s.SD_LLx = s.SD_ULx = die.DDSX;
        s.SD_LRx = s.SD_URx = die.DDEX;
    }
    const QString name = FileNameOnly(fileName);
    // Drops the last four characters of the file name, so "TOP.KLD" gives "TOP". The lower bound
    // of 0 matters because left() with a negative count returns the whole string; a name shorter
    // than four characters gives an empty one instead.
    for (const QString &part : die.PartLines)
        s.Components.push_back({part, name.left(std::max<qsizetype>(0, name.size() - 4)), false});
    s.Pads.insert(s.Pads.end(), die.Pads.begin(), die.Pads.end());
    FixSDxy(s);
}

// Orders the box limits so that the first is not above the second. The corners and X1 to Y2 keep
// their order, which may be reversed if the placement mirrors an axis.
void FixSDxy(ProgramState &s)
{
    for (DiePad &p : s.Pads) {
        if (!p.SDPad)
            continue;
        if (p.SDBoxX1 > p.SDBoxX2)
            std::swap(p.SDBoxX1, p.SDBoxX2);
        if (p.SDBoxY1 > p.SDBoxY2)
            std::swap(p.SDBoxY1, p.SDBoxY2);
    }
}

// Shifts the unturned and the turned values by the same amount. If the unturned ones were left
// behind, the next TurnStackedDie, which derives the turned values from them, would undo the move.
void ShiftStackedDie(ProgramState &s, float dx, float dy)
{
    for (float *v : {&s.SD_DDSX, &s.SD_DDEX, &s.SD_LLx, &s.SD_LRx, &s.SD_URx, &s.SD_ULx})
        *v += dx;
    for (float *v : {&s.SD_DDSY, &s.SD_DDEY, &s.SD_LLy, &s.SD_LRy, &s.SD_URy, &s.SD_ULy})
        *v += dy;
    for (DiePad &p : s.Pads) {
        if (!p.SDPad)
            continue;
        for (float *v : {&p.SDBoxX1, &p.SDBoxX2, &p.SDX, &p.SDCornerX1, &p.SDCornerX2, &p.SDCornerX3, &p.SDCornerX4,
                         &p.X1, &p.X2, &p.X})
            *v += dx;
        for (float *v : {&p.SDBoxY1, &p.SDBoxY2, &p.SDY, &p.SDCornerY1, &p.SDCornerY2, &p.SDCornerY3, &p.SDCornerY4,
                         &p.Y1, &p.Y2, &p.Y})
            *v += dy;
        if (p.SDPUseOffset) {
            p.SDPSiteX += dx;
            p.SDPSiteY += dy;
        }
    }
}

// Places the site from the pad's turned centre and its offsets, whose axes and signs change with
// the side. On side L with both scales 1, offsets (2, 5) and centre (100, 50) the point is (105,
// 48) before the rotation. SDX, SDY and SD_Rotation must be up to date. An empty or unknown side
// returns false and leaves the site unchanged.
bool SetSDPSite(const ProgramState &s, DiePad &p)
{
    const QChar side = p.SDSiteEdge.isEmpty() ? QChar() : p.SDSiteEdge.at(0).toUpper();
    const float ox = p.SDPOffsetX, oy = p.SDPOffsetY;
    float x, y;
    if (side == QLatin1Char('T')) {
        x = p.SDX - s.ScaleX * ox;
        y = p.SDY - s.ScaleY * oy;
    } else if (side == QLatin1Char('L')) {
        x = p.SDX + s.ScaleY * oy;
        y = p.SDY - s.ScaleX * ox;
    } else if (side == QLatin1Char('B')) {
        x = p.SDX + s.ScaleX * ox;
        y = p.SDY + s.ScaleY * oy;
    } else if (side == QLatin1Char('R')) {
        x = p.SDX - s.ScaleY * oy;
        y = p.SDY + s.ScaleX * ox;
    } else {
        return false;
    }
    const FloatPoint site = RotatePoint(x, y, p.SDX, p.SDY, -s.SD_Rotation);
    p.SDPSiteX = site.x;
    p.SDPSiteY = site.y;
    return true;
}

// The angle is absolute, not added to the present one: turning to 90 twice leaves the die at 90,
// and 0 brings back the unturned shape. Starting from the unturned values also keeps rounding
// errors from piling up over many turns.
void TurnStackedDie(ProgramState &s, float degrees)
{
    // Set before the pads are handled, because SetSDPSite reads it.
    s.SD_Rotation = degrees;
    const double a = double(degrees * s.Pi / 180);
    const Turn turn{(double(s.SD_DDSX) + s.SD_DDEX) / 2, (double(s.SD_DDSY) + s.SD_DDEY) / 2, std::cos(a),
                    std::sin(a)};
    const auto put = [&](float x, float y, float &ox, float &oy) {
        const FloatPoint q = turn(x, y);
        ox = q.x;
        oy = q.y;
    };
    put(s.SD_DDSX, s.SD_DDSY, s.SD_LLx, s.SD_LLy);
    put(s.SD_DDEX, s.SD_DDSY, s.SD_LRx, s.SD_LRy);
    put(s.SD_DDEX, s.SD_DDEY, s.SD_URx, s.SD_URy);
    put(s.SD_DDSX, s.SD_DDEY, s.SD_ULx, s.SD_ULy);
    for (DiePad &p : s.Pads) {
        if (!p.SDPad)
            continue;
        put(p.X1, p.Y1, p.SDCornerX1, p.SDCornerY1);
        put(p.X2, p.Y1, p.SDCornerX2, p.SDCornerY2);
        put(p.X2, p.Y2, p.SDCornerX3, p.SDCornerY3);
        put(p.X1, p.Y2, p.SDCornerX4, p.SDCornerY4);
        put(p.X, p.Y, p.SDX, p.SDY);
        // The box keeps the pad's unturned width and height about the turned centre, so it is not
        // the extent of the turned corners: a pad 10 wide and 4 high turned by 90 still has a box
        // of 10 by 4. The absolute values keep the box limits ordered even where X1 lies above X2.
        const float hw = std::fabs(p.X2 - p.X1) / 2, hh = std::fabs(p.Y2 - p.Y1) / 2;
        p.SDBoxX1 = p.SDX - hw;
        p.SDBoxX2 = p.SDX + hw;
        p.SDBoxY1 = p.SDY - hh;
        p.SDBoxY2 = p.SDY + hh;
        // Must follow the update of SDX and SDY, from which the site is measured.
        if (p.SDPUseOffset)
            SetSDPSite(s, p);
    }
}

// Returns the pad's new index, or -1 with nothing changed when the source is not found. A missing
// target is no failure: the pad then goes to the end of the vector.
int PlaceStackedPad(ProgramState &s, const QString &source, const QString &target, bool before)
{
    int src = -1, tgt = -1;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        if (s.Pads[size_t(i)].PadName == source)
            src = i;
        if (s.Pads[size_t(i)].PadName == target)
            tgt = i;
    }
    if (src < 0)
        return -1;
    DiePad moved = s.Pads[size_t(src)];
    std::vector<DiePad> first, second;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        const DiePad &p = s.Pads[size_t(i)];
        // The source is left out of both halves and put between them. For A B C D, moving D before
        // B splits into A and B C and gives A D B C, index 1; after B it gives A B D C, index 2.
        const bool inFirst = tgt < 0 || i < tgt || (i == tgt && !before);
        if (p.PadName != source)
            (inFirst ? first : second).push_back(p);
    }
    if (tgt >= 0) {
        const DiePad &t = s.Pads[size_t(tgt)];
        const QChar e = moved.Edge.isEmpty() ? QChar() : moved.Edge.at(0).toUpper();
        // The moved pad's own edge, not the target's, picks the axis and sign. "Before" is one
        // unit up in x on T and in y on L, and one unit down on B and R: with the target at WBPX
        // 200, before gives 201 on T but 199 on B.
        const float step = before ? 1.0f : -1.0f;
        if (e == QLatin1Char('T'))
            moved.WBPX = t.WBPX + step;
        else if (e == QLatin1Char('L'))
            moved.WBPY = t.WBPY + step;
        else if (e == QLatin1Char('B'))
            moved.WBPX = t.WBPX - step;
        else if (e == QLatin1Char('R'))
            moved.WBPY = t.WBPY - step;
    }
    moved.PlaceBefore = before;
    moved.Placed = QStringLiteral("Y");
    const int at = int(first.size());
    first.push_back(moved);
    first.insert(first.end(), second.begin(), second.end());
    s.Pads = std::move(first);
    return at;
}

// The lists hold copies, so they must be filled again after the pads change or are reordered. They
// keep the order of Pads, and a pad with an empty or unknown edge is in none of them.
void FillEdgeLists(ProgramState &s)
{
    s.LeftPads.clear();
    s.BottomPads.clear();
    s.RightPads.clear();
    s.TopPads.clear();
    for (const DiePad &p : s.Pads) {
        const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
        if (e == QLatin1Char('L'))
            s.LeftPads.push_back(p);
        else if (e == QLatin1Char('B'))
            s.BottomPads.push_back(p);
        else if (e == QLatin1Char('R'))
            s.RightPads.push_back(p);
        else if (e == QLatin1Char('T'))
            s.TopPads.push_back(p);
    }
}

// Swaps the last three characters for "stch", whatever they are, so "board.prj" gives
// "board.stch". A shorter name gives an empty string.
QString DefaultStitchFileName(const QString &projectFile)
{
    const QString name = FileNameOnly(projectFile);
    if (name.size() < 3)
        return QString();
    return name.left(name.size() - 3) + QStringLiteral("stch");
}

// The form matches what ParseStitchLines reads: lines with a star are passed over, and the names
// are the second and fourth words. The C locale keeps the date text independent of the user's
// language settings.
QStringList StitchFileLines(const std::vector<NamePair> &stitches, const QString &path, const QDateTime &now)
{
    QStringList out;
    out << QStringLiteral("* Stitch File ") + FileNameOnly(path);
    out << QStringLiteral("* Created: ") + QLocale::c().toString(now, QStringLiteral("M/d/yyyy hh:mm:ss AP"));
    out << QStringLiteral("*");
    for (const NamePair &st : stitches)
        out << QStringLiteral("Pad ") + WrittenWord(st.Name1) + QStringLiteral(" to ") + WrittenWord(st.Name2);
    return out;
}

// Keeps a reference to the state and positions in its Pads, so the object must not outlive the
// state or be used after pads are added, removed or reordered.
StitchPads::StitchPads(const ProgramState &state) : state_(state)
{
    for (int i = 0; i < int(state.Pads.size()); ++i) {
        const QString &name = state.Pads[size_t(i)].PadName;
        exact_.insert(name, i); // the later pad of a name wins
        anyCase_.insert(name.toCaseFolded(), i);
    }
}

// The exact spelling goes first, so names differing only in case stay apart. With "Vdd" at 3 and
// "VDD" at 7, "Vdd" finds 3 while "vdd" finds 7, the later one.
int StitchPads::lastNamed(const QString &name) const
{
    if (const auto it = exact_.constFind(name); it != exact_.cend())
        return *it;
    return anyCase_.value(name.toCaseFolded(), -1);
}

// The result puts the stacked die's pad first and uses the names as the design spells them,
// whichever way round they came. Two pads of the same die, or an unknown name, give no stitch.
std::optional<NamePair> StitchPads::stitch(const QString &a, const QString &b) const
{
    const int pa = lastNamed(a), pb = lastNamed(b);
    if (pa < 0 || pb < 0)
        return std::nullopt;
    const DiePad &first = state_.Pads[size_t(pa)], &second = state_.Pads[size_t(pb)];
    if (first.SDPad == second.SDPad)
        return std::nullopt;
    return first.SDPad ? NamePair{first.PadName, second.PadName, false}
                       : NamePair{second.PadName, first.PadName, false};
}

StitchFileParse ParseStitchLines(const ProgramState &s, const QStringList &lines)
{
    StitchFileParse r;
    const StitchPads pads(s);
    QSet<QPair<QString, QString>> seen;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('*')))
            continue;
        const QStringList w = SplitQuotedLine(line, QLatin1Char(' '));
        if (w.size() < 4) {
            // Too few words reject the whole file: what was gathered so far is dropped and `ok` is
            // not set, so no partial list of stitches gets out.
            r.badLine = n + 1;
            r.badText = line;
            r.stitches.clear();
            r.skippedLines.clear();
            r.repeated = 0;
            return r;
        }
        const std::optional<NamePair> st = pads.stitch(w[1], w[3]);
        if (!st) {
            r.skippedLines.push_back(n + 1);
            continue;
        }
        // The pair is already in its fixed order and spelling, so "Pad SDA to B" and "Pad B to
        // SDA" count as one stitch and one repeat.
        if (seen.contains({st->Name1, st->Name2})) {
            ++r.repeated;
            continue;
        }
        seen.insert({st->Name1, st->Name2});
        r.stitches.push_back(*st);
    }
    r.ok = true;
    return r;
}

// Returns an empty string when nothing was skipped or repeated, so the caller can tell that there
// is nothing to show.
QString StitchFileSkipMessage(const StitchFileParse &r, const QString &path)
{
    QStringList parts;
    if (!r.skippedLines.empty()) {
        // The first lines by number; a file of thousands of them gets a count for the rest.
        constexpr size_t shown = 20;
        QStringList numbers;
        for (size_t k = 0; k < r.skippedLines.size() && k < shown; ++k)
            numbers << QString::number(r.skippedLines[k]);
        QString list = numbers.join(QStringLiteral(", "));
        // With 23 skipped lines the text lists 20 numbers and ends in "and 3 more".
        if (r.skippedLines.size() > shown)
            list += QStringLiteral(" and %1 more").arg(r.skippedLines.size() - shown);
        parts << QStringLiteral("Lines %1 were skipped: a stitch joins a pad of the stacked die to a pad of the "
                                "base die, and both must be in the design.")
                     .arg(list);
    }
    if (r.repeated > 0)
        parts << QStringLiteral("%1 repeated stitches were loaded once.").arg(r.repeated);
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("The stitch file %1: ").arg(path) + parts.join(QLatin1Char(' '));
}

StitchFileParse ParseStitchFile(const ProgramState &state, const QByteArray &bytes)
{
    return ParseStitchLines(state, splitLinesAnyEol(bytes));
}

} // namespace tess
