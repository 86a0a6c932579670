#include "estimator/EstimatorKld.h"

#include "core/KldRows.h"
#include "core/LineReader.h"
#include "core/NameIndex.h"
#include "estimator/EstimatorNumbers.h"
#include "viewer/ViewerText.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace zeph {

void EstDesign::clearTables()
{
    EstCBPs.clear();
    EstSDPads.clear();
    EstStitches.clear();
    EstLeftPads.clear();
    EstBottomPads.clear();
    EstRightPads.clear();
    EstTopPads.clear();
    HeightLineRead = false;
    RowsSkipped = {};
    NumberFault.clear();
}

namespace {

// The first word as the reader compares it: in upper case (of the whole Unicode text where it
// holds more than ASCII).
template <typename View>
bool keyIs(View word, QLatin1StringView key)
{
    for (qsizetype i = 0; i < word.size(); ++i)
        if (word[i].unicode() >= 128)
            return word.toString().toUpper() == key;
    return word.compare(key, Qt::CaseInsensitive) == 0;
}

// The side letter of an edge in upper case, or 0 when the edge is not one letter of a side.
QChar sideOf(const QString &edge)
{
    if (edge.size() == 1 && edge.at(0).unicode() < 128) {
        const QChar c = edge.at(0).toUpper();
        return c == u'L' || c == u'B' || c == u'R' || c == u'T' ? c : QChar();
    }
    const QString e = edge.toUpper();
    return e.size() == 1 && (e == QLatin1String("L") || e == QLatin1String("B") || e == QLatin1String("R")
                             || e == QLatin1String("T"))
        ? e.at(0)
        : QChar();
}

// What the estimator takes of each row kind (KldRowUse): a pad by its name and centre, its edge
// where the row holds one; a bond pad by its name and centre; a stitch by both ends in full, a
// wire too but for the height of its substrate end, 0 where the row leaves it out (as the writer
// writes it).
constexpr tess::KldRowUse kPad{3, 8};
constexpr tess::KldRowUse kBondPad{3, 3};
constexpr tess::KldRowUse kWire{7, 8};
constexpr tess::KldRowUse kStitch{8, 8};

// The lines of a KLD file as views (View) into its text, which outlives the reading.
template <typename View>
class KldLines {
public:
    explicit KldLines(EstDesign &d) : d_(d) {}

    void read(const std::vector<View> &lines)
    {
        for (size_t n = 0; n < lines.size(); ++n) {
            lineNumber_ = int(n + 1);
            if (!line(lines[n]))
                d_.RowsSkipped.skip(lineNumber_, lines[n].toString());
        }
        d_.EstLeftPads = sortEdgePads(d_.EstLeftPads);
        d_.EstBottomPads = sortEdgePads(d_.EstBottomPads);
        d_.EstRightPads = sortEdgePads(d_.EstRightPads);
        d_.EstTopPads = sortEdgePads(d_.EstTopPads);
    }

private:
    // A name as the file spells it: the texts that repeat from row to row (sides) shared.
    QString text(View v)
    {
        for (const QString &t : shared_)
            if (t == v)
                return t;
        QString t = v.toString();
        if (v.size() <= 2 && shared_.size() < 8)
            shared_.push_back(t);
        return t;
    }

    // The numbers of the row's words at `columns`, read into `into`; false where one holds no
    // number (a word, or a number past a single's range), which makes the row one not read.
    template <size_t N>
    bool numbers(const int (&columns)[N], float *const (&into)[N]) const
    {
        float v[N];
        for (size_t i = 0; i < N; ++i) {
            const auto n = numberOf(f_[size_t(columns[i])]);
            if (!n)
                return false;
            v[i] = *n;
        }
        for (size_t i = 0; i < N; ++i)
            *into[i] = v[i];
        return true;
    }

    // A die size of the head. A value left out reads 0, as before, and so does the "?" that the
    // designer writes for a thickness it does not know; one that holds no number is not taken,
    // and the first such is kept to be said.
    bool headNumber(float &into)
    {
        const View v = f_[1];
        if (v.isEmpty() || v == QLatin1String("?")) {
            into = 0;
            return true;
        }
        if (const auto n = numberOf(v)) {
            into = *n;
            return true;
        }
        if (d_.NumberFault.isEmpty()) {
            const QString text = v.toString();
            d_.NumberFault = QStringLiteral("%1 in line %2: %3")
                                 .arg(f_[0].toString())
                                 .arg(lineNumber_)
                                 .arg(notANumber(text, numberTextOf(text)));
        }
        return false;
    }

    std::optional<EstPad> padFromRow(const tess::KldColumns &c)
    {
        EstPad p;
        if (!numbers({2, 3}, {&p.X, &p.Y}))
            return std::nullopt;
        p.Name = f_[1].toString();
        // A pad without a side has no edge word, nor has a row cut short of it.
        if (const qsizetype edge = c.word(8); edge >= 0)
            p.Edge = text(f_[size_t(edge)]);
        return p;
    }

    // The columns of a row of that kind, when the estimator can take it for `use`; a row it
    // cannot is named, not read.
    std::optional<tess::KldColumns> columns(tess::KldRow kind, tess::KldRowUse use) const
    {
        const tess::KldColumns c(kind, f_, count_);
        return c.usable(use) ? std::optional(c) : std::nullopt;
    }

    // The first pad of that exact name on the base die, else on the stacked die; rows of a name
    // go to its first pad, found at once on dies of thousands of pads.
    EstPad *find(View name)
    {
        if (const qsizetype i = base_.find(name); i >= 0)
            return &d_.EstCBPs[size_t(i)];
        if (const qsizetype i = stacked_.find(name); i >= 0)
            return &d_.EstSDPads[size_t(i)];
        return nullptr;
    }

    // False for a row the estimator cannot take, of which nothing is made.
    bool line(View line)
    {
        if (line.isEmpty())
            return true;
        count_ = cutter_.cut(line, f_, 11);
        f_.resize(11);
        const View key = f_[0];

        if (header_) {
            if (keyIs(key, QLatin1String("COMPL"))) {
                headNumber(d_.CompL);
            } else if (keyIs(key, QLatin1String("COMPW"))) {
                headNumber(d_.CompW);
            } else if (keyIs(key, QLatin1String("SD_COMPZ"))) {
                headNumber(d_.SDCompZ);
            } else if (keyIs(key, QLatin1String("COMPZ"))) {
                // A height that is no number leaves the die without one: no design to show.
                if (!headNumber(d_.CompZ))
                    d_.CompZ = 0.0f;
                else if (d_.CompZ == 0.0f)
                    d_.CompZ = 1.0f;
                header_ = false;
                d_.HeightLineRead = true;
            }
            return true;
        }

        if (keyIs(key, QLatin1String("CBP"))) {
            const auto c = columns(tess::KldRow::Pad, kPad);
            if (!c)
                return false;
            auto p = padFromRow(*c);
            if (!p)
                return false;
            base_.addView(f_[1]);
            d_.EstCBPs.push_back(std::move(*p));
            const EstPad &added = d_.EstCBPs.back();
            switch (sideOf(added.Edge).unicode()) {
            case u'L': d_.EstLeftPads.push_back(added); break;
            case u'B': d_.EstBottomPads.push_back(added); break;
            case u'R': d_.EstRightPads.push_back(added); break;
            case u'T': d_.EstTopPads.push_back(added); break;
            default: break;
            }
        } else if (keyIs(key, QLatin1String("SD_CBP"))) {
            const auto c = columns(tess::KldRow::Pad, kPad);
            if (!c)
                return false;
            auto p = padFromRow(*c);
            if (!p)
                return false;
            stacked_.addView(f_[1]);
            d_.EstSDPads.push_back(std::move(*p));
        } else if (keyIs(key, QLatin1String("SBP"))) {
            if (tess::KldBondPadRowNotConnected(f_, count_))
                return true;
            if (!columns(tess::KldRow::BondPad, kBondPad))
                return false;
            float x = 0, y = 0;
            if (!numbers({2, 3}, {&x, &y}))
                return false;
            if (EstPad *p = find(f_[1])) {
                p->SBPX = x;
                p->SBPY = y;
            }
        } else if (keyIs(key, QLatin1String("WB"))) {
            if (!columns(tess::KldRow::Wire, kWire))
                return false;
            // The pin's Z where the row holds it, 0 where it leaves it out.
            float e[6] = {};
            const bool pinZ = !f_[8].isEmpty();
            if (pinZ ? !numbers({2, 3, 7, 5, 6, 8}, {&e[0], &e[1], &e[2], &e[3], &e[4], &e[5]})
                     : !numbers({2, 3, 7, 5, 6}, {&e[0], &e[1], &e[2], &e[3], &e[4]}))
                return false;
            if (EstPad *p = find(f_[1])) {
                p->PadEndX = e[0];
                p->PadEndY = e[1];
                p->PadEndZ = e[2];
                p->PinEndX = e[3];
                p->PinEndY = e[4];
                p->PinEndZ = e[5];
            }
        } else if (keyIs(key, QLatin1String("STCH"))) {
            if (!columns(tess::KldRow::Stitch, kStitch))
                return false;
            EstStitch st;
            if (!numbers({2, 5, 3, 6, 7, 8}, {&st.X1, &st.X2, &st.Y1, &st.Y2, &st.Z1, &st.Z2}))
                return false;
            st.Pad1Name = f_[1].toString();
            st.Pad2Name = f_[4].toString();
            d_.EstStitches.push_back(st);
        }
        return true;
    }

    EstDesign &d_;
    bool header_ = true;
    // The names the index views must outlive the reading: the cutter keeps the quoted ones.
    tess::WordCutter<View> cutter_;
    std::vector<View> f_;
    qsizetype count_ = 0;
    int lineNumber_ = 0;
    tess::NameIndexOf<View> base_, stacked_;
    std::vector<QString> shared_;
};

// A file that reads as Latin-1 (most are ASCII) is read from its bytes where they stand; any
// other from its decoded text.
void readKldBytes(const QByteArray &bytes, const tess::ByteLineCutter &cutter, EstDesign &d)
{
    QString text;
    if (cutter.ascii() || tess::ReadsAsLatin1(bytes, &text))
        KldLines<QLatin1StringView>(d).read(cutter.lines(bytes.constData()));
    else
        KldLines<QStringView>(d).read(tess::LineViews(QStringView(text)));
}

} // namespace

bool readEstimatorKld(const QString &kldPath, EstDesign &d)
{
    d.clearTables();
    if (kldPath.isEmpty() || !vantrel::FileExists(kldPath))
        return false;
    QByteArray bytes;
    tess::ByteLineCutter cutter;
    if (!tess::ReadFileCutting(kldPath, bytes, cutter, [](QLatin1StringView, qsizetype) {}))
        return false;
    readKldBytes(bytes, cutter, d);
    return true;
}

void readEstimatorKldText(const QByteArray &data, EstDesign &d)
{
    d.clearTables();
    tess::ByteLineCutter cutter;
    cutter.feed(data.constData(), data.size(), true, [](QLatin1StringView, qsizetype) {});
    readKldBytes(data, cutter, d);
}

namespace {

// The position a side is ordered by: Y for left and right pads, else X.
double alongSide(const EstPad &p)
{
    const bool alongY = p.Edge == QLatin1String("L") || p.Edge == QLatin1String("R");
    return alongY ? double(p.Y) : double(p.X);
}

// The order key: the position to three decimals, offset so that every coordinate reads as a
// positive number of one fixed width, so that text order is numeric order.
QString orderKey(double c)
{
    return QString::number(c + 1e11, 'f', 3).rightJustified(28, QLatin1Char(' ')).right(28);
}

std::vector<EstPad> sortedByKeys(const std::vector<EstPad> &side)
{
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(side.size());
    for (qsizetype i = 0; i < qsizetype(side.size()); ++i)
        keys.emplace_back(orderKey(alongSide(side[size_t(i)])), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<EstPad> sorted;
    sorted.reserve(side.size());
    for (const auto &k : keys)
        sorted.push_back(side[size_t(k.second)]);
    return sorted;
}

} // namespace

std::vector<EstPad> sortEdgePads(const std::vector<EstPad> &side)
{
    // The order of the keys' texts, reached without making a text for every pad: where the
    // offset position is positive and short enough not to fill the key's width, text order is
    // the order of the positions rounded to three decimals, so the positions are sorted as
    // numbers and only neighbours too close to tell apart by number are keyed as text (equal
    // keys keep the pads' order). Positions beyond that range take the keys' texts throughout.
    std::vector<std::pair<double, qsizetype>> at;
    at.reserve(side.size());
    for (qsizetype i = 0; i < qsizetype(side.size()); ++i) {
        const double c = alongSide(side[size_t(i)]);
        const double offset = c + 1e11;
        if (!(offset > 0 && offset < 1e20))
            return sortedByKeys(side);
        at.emplace_back(offset, i);
    }
    std::sort(at.begin(), at.end());
    // Runs of neighbours closer than a rounding step might share a key: within each run the
    // keys decide, and equal keys keep the pads' order.
    for (size_t first = 0; first < at.size();) {
        size_t last = first + 1;
        while (last < at.size() && at[last].first - at[last - 1].first < 0.002)
            ++last;
        if (last - first > 1) {
            std::vector<std::pair<QString, qsizetype>> keys;
            for (size_t k = first; k < last; ++k)
                keys.emplace_back(orderKey(alongSide(side[size_t(at[k].second)])), at[k].second);
            std::sort(keys.begin(), keys.end());
            for (size_t k = first; k < last; ++k)
                at[k].second = keys[k - first].second;
        }
        first = last;
    }
    std::vector<EstPad> sorted;
    sorted.reserve(side.size());
    for (const auto &[offset, i] : at)
        sorted.push_back(side[size_t(i)]);
    return sorted;
}

} // namespace zeph
