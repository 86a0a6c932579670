#include "estimator/EstimatorKld.h"

#include "core/LineReader.h"
#include "viewer/ViewerText.h"

#include <QHash>

#include <algorithm>

namespace zeph {

using vantrel::TextToNumber;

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
}

namespace {

// Where the first pad of each name stands in its table, so that rows find their pad at once
// on dies of thousands of pads.
struct PadIndex {
    QHash<QString, size_t> base, stacked;

    // The first pad of that exact name on the base die, else on the stacked die.
    EstPad *find(EstDesign &d, const QString &name) const
    {
        if (auto it = base.constFind(name); it != base.cend())
            return &d.EstCBPs[*it];
        if (auto it = stacked.constFind(name); it != stacked.cend())
            return &d.EstSDPads[*it];
        return nullptr;
    }
};

EstPad padFromRow(const QStringList &f)
{
    EstPad p;
    p.Name = f[1];
    p.X = TextToNumber(f[2]);
    p.Y = TextToNumber(f[3]);
    p.Edge = f[8];
    return p;
}

void readKldLines(tess::LineReader &reader, EstDesign &d);

} // namespace

bool readEstimatorKld(const QString &kldPath, EstDesign &d)
{
    d.clearTables();
    if (kldPath.isEmpty() || !vantrel::FileExists(kldPath))
        return false;
    tess::LineReader reader;
    if (!reader.open(kldPath))
        return false;
    readKldLines(reader, d);
    return true;
}

void readEstimatorKldText(const QByteArray &data, EstDesign &d)
{
    d.clearTables();
    tess::LineReader reader(data);
    readKldLines(reader, d);
}

namespace {

void readKldLines(tess::LineReader &reader, EstDesign &d)
{

    bool header = true;
    PadIndex index;
    while (!reader.atEnd()) {
        const QString line = tess::ReadLineAnyEol(reader);
        if (line.isEmpty())
            continue;
        const QStringList f = vantrel::SplitWords(line, 11);
        const QString key = f[0].toUpper();

        if (header) {
            if (key == QLatin1String("COMPL")) {
                d.CompL = TextToNumber(f[1]);
            } else if (key == QLatin1String("COMPW")) {
                d.CompW = TextToNumber(f[1]);
            } else if (key == QLatin1String("SD_COMPZ")) {
                d.SDCompZ = TextToNumber(f[1]);
            } else if (key == QLatin1String("COMPZ")) {
                d.CompZ = TextToNumber(f[1]);
                if (d.CompZ == 0.0f)
                    d.CompZ = 1.0f;
                header = false;
                d.HeightLineRead = true;
            }
            continue;
        }

        if (key == QLatin1String("CBP")) {
            const EstPad p = padFromRow(f);
            if (!index.base.contains(p.Name)) // rows of a name go to its first pad
                index.base.insert(p.Name, d.EstCBPs.size());
            d.EstCBPs.push_back(p);
            const QString edge = p.Edge.toUpper();
            if (edge == QLatin1String("L"))
                d.EstLeftPads.push_back(p);
            else if (edge == QLatin1String("B"))
                d.EstBottomPads.push_back(p);
            else if (edge == QLatin1String("R"))
                d.EstRightPads.push_back(p);
            else if (edge == QLatin1String("T"))
                d.EstTopPads.push_back(p);
        } else if (key == QLatin1String("SD_CBP")) {
            const EstPad p = padFromRow(f);
            if (!index.stacked.contains(p.Name))
                index.stacked.insert(p.Name, d.EstSDPads.size());
            d.EstSDPads.push_back(p);
        } else if (key == QLatin1String("SBP")) {
            if (EstPad *p = index.find(d, f[1])) {
                p->SBPX = TextToNumber(f[2]);
                p->SBPY = TextToNumber(f[3]);
            }
        } else if (key == QLatin1String("WB")) {
            if (EstPad *p = index.find(d, f[1])) {
                p->PadEndX = TextToNumber(f[2]);
                p->PadEndY = TextToNumber(f[3]);
                p->PadEndZ = TextToNumber(f[7]);
                p->PinEndX = TextToNumber(f[5]);
                p->PinEndY = TextToNumber(f[6]);
                p->PinEndZ = TextToNumber(f[8]);
            }
        } else if (key == QLatin1String("STCH")) {
            EstStitch s;
            s.Pad1Name = f[1];
            s.Pad2Name = f[4];
            s.X1 = TextToNumber(f[2]);
            s.X2 = TextToNumber(f[5]);
            s.Y1 = TextToNumber(f[3]);
            s.Y2 = TextToNumber(f[6]);
            s.Z1 = TextToNumber(f[7]);
            s.Z2 = TextToNumber(f[8]);
            d.EstStitches.push_back(s);
        }
    }

    d.EstLeftPads = sortEdgePads(d.EstLeftPads);
    d.EstBottomPads = sortEdgePads(d.EstBottomPads);
    d.EstRightPads = sortEdgePads(d.EstRightPads);
    d.EstTopPads = sortEdgePads(d.EstTopPads);
}

} // namespace

std::vector<EstPad> sortEdgePads(const std::vector<EstPad> &side)
{
    // The position to three decimals, offset so that every coordinate reads as a positive
    // number of one fixed width: text order is then numeric order.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(side.size());
    for (qsizetype i = 0; i < qsizetype(side.size()); ++i) {
        const EstPad &p = side[size_t(i)];
        const bool alongY = p.Edge == QLatin1String("L") || p.Edge == QLatin1String("R");
        const double c = alongY ? double(p.Y) : double(p.X);
        keys.emplace_back(QString::number(c + 1e11, 'f', 3).rightJustified(28, QLatin1Char(' ')).right(28), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<EstPad> sorted;
    sorted.reserve(side.size());
    for (const auto &k : keys)
        sorted.push_back(side[size_t(k.second)]);
    return sorted;
}

} // namespace zeph
