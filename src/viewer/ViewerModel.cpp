#include "viewer/ViewerModel.h"

#include "core/FileSetReading.h"
#include "core/KldRows.h"
#include "core/LineReader.h"
#include "core/QuotedText.h"
#include "viewer/ViewerText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace vantrel {

namespace {

// Where the first row of each name stands, so that every SBP, WB, SRSEG and pad-type line
// finds its row at once on designs of thousands of pads.
using NameIndex = QHash<QString, size_t>;

void indexFirst(NameIndex &index, const QString &name, size_t row)
{
    if (!index.contains(name))
        index.insert(name, row);
}

// The row kinds of the row pass, by their upper-cased word 0, and what the reader takes of each:
// the columns it cannot place the object without, and the last it reads (KldRowUse).
struct RowKind {
    tess::KldRow row;
    tess::KldRowUse use;
};

std::optional<RowKind> rowKind(const QString &key)
{
    using tess::KldRow;
    // Pads and bond pads by name, centre and sizes; stitches by both ends in full, wires too but
    // for the height of the substrate end, 0 where a row leaves it out (as the writer writes it);
    // rings by their rectangle and width, a bulge left out a flat ring's 0; die attach shapes by
    // their two points, a width left out 0 (as a rectangle's).
    if (key == QLatin1String("CBP") || key == QLatin1String("SD_CBP"))
        return RowKind{KldRow::Pad, {6, 9}};
    if (key == QLatin1String("SBP"))
        return RowKind{KldRow::BondPad, {6, 10}};
    if (key == QLatin1String("WB"))
        return RowKind{KldRow::Wire, {7, 8}};
    if (key == QLatin1String("STCH"))
        return RowKind{KldRow::Stitch, {8, 8}};
    if (key == QLatin1String("RING") || key == QLatin1String("SRING"))
        return RowKind{KldRow::Ring, {7, 8}};
    if (key == QLatin1String("SRSEG"))
        return RowKind{KldRow::RingSegment, {4, 4}};
    if (key == QLatin1String("DAP"))
        return RowKind{KldRow::AttachPad, {5, 6}};
    return std::nullopt;
}

struct Reader {
    ViewModel &m;
    NameIndex base, stacked, splitRings;
    qsizetype count = 0; // the words of the row being read

    float length(const QStringList &t, int i) const { return TextToNumber(t[i]) / m.ViewScale; }
    // The shape of a row that may leave it out: a rectangle then.
    static QString shape(const QStringList &t, const tess::KldColumns &c, int column)
    {
        const qsizetype i = c.word(column);
        return i >= 0 ? t[i] : tess::KldMissingShape();
    }

    // The first pad of that exact name on the base die, else on the stacked die.
    ViewPad *findPad(const QString &name)
    {
        if (auto it = base.constFind(name); it != base.cend())
            return &m.ViewPads[*it];
        if (auto it = stacked.constFind(name); it != stacked.cend())
            return &m.ViewSDPads[*it];
        return nullptr;
    }

    ViewPad padRow(const QStringList &t, const tess::KldColumns &c, bool stackedDie) const
    {
        ViewPad p;
        p.Name = t[1];
        p.X = length(t, 2);
        p.Y = length(t, 3);
        p.Z = m.CompZ;
        // A pad without a side has no edge word.
        p.Edge = c.text(t, 8);
        p.Shape = shape(t, c, 9);
        // Length runs across the die edge, Width along it; stacked-die rows are not turned by edge.
        const bool across = !stackedDie && (p.Edge == QLatin1String("B") || p.Edge == QLatin1String("T"));
        if (stackedDie || across) {
            p.SizeY = length(t, 5);
            p.SizeX = length(t, 6);
        } else {
            p.SizeX = length(t, 5);
            p.SizeY = length(t, 6);
        }
        return p;
    }

    // Returns true when the line was the COMPZ line that ends the header.
    bool header(const QStringList &t)
    {
        const QString key = t[0].toUpper();
        const float v = TextToNumber(t[1]);
        if (key == QLatin1String("TECHNOLOGY"))
            m.ViewTechnology = t[1].toUpper();
        else if (key == QLatin1String("SD_ROTATION"))
            m.SDRotation = v;
        else if (key == QLatin1String("SD_XOFFSET"))
            m.SDXOffset = v;
        else if (key == QLatin1String("SD_YOFFSET"))
            m.SDYOffset = -v;
        else if (key == QLatin1String("COMPL"))
            m.CompL = v;
        else if (key == QLatin1String("COMPW"))
            m.CompW = v;
        else if (key == QLatin1String("SD_COMPL"))
            m.SDCompL = v;
        else if (key == QLatin1String("SD_COMPW"))
            m.SDCompW = v;
        else if (key == QLatin1String("SD_COMPZ"))
            m.SDCompZ = v;
        else if (key == QLatin1String("COMPZ")) {
            m.ViewScale = 1;
            m.CompZ = v == 0.0f ? 1.0f : v;
            // The largest power of ten that brings both die sides to 10 view units or less.
            while (m.CompL > 10 || m.CompW > 10) {
                for (float *f : {&m.CompW, &m.CompL, &m.CompZ, &m.SDCompW, &m.SDCompL, &m.SDCompZ,
                                 &m.SDXOffset, &m.SDYOffset})
                    *f /= 10;
                m.ViewScale *= 10;
            }
            return true;
        }
        return false;
    }

    // False for a row of the sections the viewer cannot take: nothing is made of it.
    bool row(const QStringList &t)
    {
        const QString key = t[0].toUpper();
        const std::optional<RowKind> kind = rowKind(key);
        if (!kind)
            return true;
        if (kind->row == tess::KldRow::BondPad && tess::KldBondPadRowNotConnected(t, count))
            return true;
        const tess::KldColumns c(kind->row, t, count);
        if (!c.usable(kind->use))
            return false;
        if (key == QLatin1String("CBP")) {
            indexFirst(base, t[1], m.ViewPads.size());
            m.ViewPads.push_back(padRow(t, c, false));
        } else if (key == QLatin1String("SD_CBP")) {
            indexFirst(stacked, t[1], m.ViewSDPads.size());
            m.ViewSDPads.push_back(padRow(t, c, true));
        } else if (key == QLatin1String("SBP")) {
            if (ViewPad *p = findPad(t[1])) {
                p->SBPX = length(t, 2);
                p->SBPY = length(t, 3);
                p->SBPLength = length(t, 5);
                p->SBPWidth = length(t, 6);
                // The row of a pad without a side has no Rot column.
                p->SBPRot = TextToNumber(c.text(t, 7));
                p->SBPShape = shape(t, c, 8);
                p->Row = c.text(t, 10);
            }
        } else if (key == QLatin1String("WB")) {
            if (ViewPad *p = findPad(t[1])) {
                p->WirePadX = length(t, 2);
                p->WirePadY = length(t, 3);
                p->WirePadZ = length(t, 7);
                p->WirePinX = length(t, 5);
                p->WirePinY = length(t, 6);
                p->WirePinZ = length(t, 8);
                m.WireList.push_back({p->Name, {}, {}, {}});
            }
        } else if (key == QLatin1String("STCH")) {
            ViewStitch s;
            s.Name = t[1] + QLatin1Char(':') + t[4];
            s.X1 = length(t, 2);
            s.Y1 = length(t, 3);
            s.X2 = length(t, 5);
            s.Y2 = length(t, 6);
            s.Z1 = length(t, 7);
            s.Z2 = length(t, 8);
            m.ViewStitches.push_back(s);
            m.WireList.push_back({t[1], t[4], {}, {}});
        } else if (key == QLatin1String("RING")) {
            ViewRing r;
            r.Kind = t[2];
            r.X1 = length(t, 3);
            r.Y1 = length(t, 4);
            r.X2 = length(t, 5);
            r.Y2 = length(t, 6);
            r.Width = length(t, 7);
            r.Bulge = length(t, 8);
            m.ViewRings.push_back(r);
        } else if (key == QLatin1String("SRING")) {
            ViewSplitRing r;
            r.Name = t[1];
            r.Kind = t[2];
            r.X1 = length(t, 3);
            r.Y1 = length(t, 4);
            r.X2 = length(t, 5);
            r.Y2 = length(t, 6);
            r.Width = length(t, 7);
            r.Bulge = length(t, 8);
            indexFirst(splitRings, r.Name, m.ViewSplitRings.size());
            m.ViewSplitRings.push_back(r);
        } else if (key == QLatin1String("SRSEG")) {
            if (auto it = splitRings.constFind(t[1]); it != splitRings.cend())
                m.ViewSplitRings[*it].Segments.push_back({t[2], length(t, 3), length(t, 4)});
        } else if (key == QLatin1String("DAP")) {
            m.ViewDAPItems.push_back({t[1], length(t, 2), length(t, 3), length(t, 4), length(t, 5), length(t, 6)});
        }
        return true;
    }

    void padTypes(const QByteArray &list)
    {
        QHash<QString, size_t> firstEntry;
        for (size_t i = 0; i < m.WireList.size(); ++i)
            indexFirst(firstEntry, m.WireList[i].PadName, i);
        for (const QString &line : tess::splitLinesAnyEol(list)) {
            const QStringList t = tess::SplitQuotedLine(line, QLatin1Char(' '));
            if (t.size() != 2)
                continue;
            if (auto it = firstEntry.constFind(t[0]); it != firstEntry.cend())
                m.WireList[*it].PadType = t[1];
        }
        m.PadTypesLoaded = true;
    }

    // Tier labels from the pads' Row column, renumbered from 1 when the file counts from 0.
    void tiers()
    {
        QString lowest = QStringLiteral("4");
        auto pass = [&](const std::vector<ViewPad> &pads, const NameIndex &index) {
            for (WireListEntry &e : m.WireList) {
                auto it = index.constFind(e.PadName);
                if (it == index.cend())
                    continue;
                const QString &row = pads[*it].Row;
                e.TierLabel = row;
                if (TextToNumber(lowest) > TextToNumber(row))
                    lowest = row;
            }
        };
        pass(m.ViewPads, base);
        pass(m.ViewSDPads, stacked);
        if (lowest == QLatin1String("0"))
            for (WireListEntry &e : m.WireList)
                e.TierLabel = QString::number(double(TextToNumber(e.TierLabel) + 1.0f), 'g', 7);
    }
};

void clearModel(ViewModel &m)
{
    const WireSetup setup = m.setup;
    m = ViewModel();
    m.setup = setup;
}

} // namespace

void ReadKLDText(const QByteArray &kld, const QByteArray *padTypes, ViewModel &model)
{
    clearModel(model);
    Reader r{model, {}, {}, {}};
    tess::LineReader lines(kld);
    bool inHeader = true;
    for (int number = 1; !lines.atEnd(); ++number) {
        const QString line = tess::ReadLineAnyEol(lines);
        if (line.isEmpty())
            continue;
        QStringList t = tess::KldRowWords(line);
        r.count = t.size();
        // Widened with empty words (or cut) to the eleven every row is read by.
        while (t.size() < 11)
            t << QString();
        t = t.mid(0, 11);
        if (inHeader)
            inHeader = !r.header(t);
        else if (!r.row(t))
            model.RowsSkipped.skip(number, line);
    }
    if (padTypes)
        r.padTypes(*padTypes);
    r.tiers();
    SetSetupDefaults(model);
}

namespace {

// Whether the file stands there, as the viewer looks for one (a hidden file is none): as it was
// opened with its set, else as it stands.
bool found(const QString &path, const tess::SetRead *opened)
{
    if (!opened)
        return FileExists(path);
    const tess::FileRead *f = opened->find(path);
    return f && f->exists && !QFileInfo(path).isHidden();
}

bool readWhole(const QString &path, const tess::SetRead *opened, QByteArray &bytes)
{
    if (opened)
        return opened->bytes(path, bytes);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return f.error() == QFile::NoError;
}

} // namespace

ReadResult ReadKLDFile(const QString &kldPath, ViewModel &model, tess::SkippedRows *skipped,
                       const tess::SetRead *opened)
{
    if (kldPath.isEmpty() || !found(kldPath, opened))
        return ReadResult::Missing;
    QByteArray kld;
    if (!readWhole(kldPath, opened, kld))
        return ReadResult::Unreadable;

    QByteArray types;
    const QString listPath = kldPath + QStringLiteral(".vu");
    const bool haveTypes = found(listPath, opened) && readWhole(listPath, opened, types);
    if (kld.trimmed().isEmpty())
        return ReadResult::Empty;
    ViewModel read;
    read.setup = model.setup;
    ReadKLDText(kld, haveTypes ? &types : nullptr, read);
    if (skipped)
        *skipped = read.RowsSkipped;
    // Pad rows that could not be read, and none that could: nothing of the package is shown.
    if (read.RowsSkipped.skipped > 0 && read.ViewPads.empty() && read.ViewSDPads.empty())
        return ReadResult::Unusable;
    if (!read.holdsPackage())
        return ReadResult::NoPackage;
    model = std::move(read);
    return ReadResult::Ok;
}

void SetSetupDefaults(ViewModel &m)
{
    WireSetup &s = m.setup;
    if (s.WireMaterial.isEmpty())
        s.WireMaterial = QStringLiteral("Au");
    if (s.WireDiameter == 0)
        s.WireDiameter = 1;
    for (float *f : {&s.BaseLoopHeight, &s.BaseExtension})
        if (*f == 0)
            *f = m.baseDefault();
    for (float *f : {&s.StackLoopHeight, &s.StackExtension, &s.StichExtension})
        if (*f == 0)
            *f = m.stackedDefault();
}

} // namespace vantrel
