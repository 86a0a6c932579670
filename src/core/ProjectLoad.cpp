#include "core/ProjectLoad.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/KeptFiles.h"
#include "core/LineReader.h"
#include "core/NameIndex.h"
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/QuotedText.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <type_traits>

namespace tess {

namespace {

enum class LineResult { Next, Stop };

// Reads the lines of a project file, as views (View) into its text: a QStringView into the
// decoded text, or a QLatin1StringView into the bytes of a file that reads as Latin-1.
template <typename View>
struct Loader {
    Services &svc;
    ProgramState &s;
    QStringList unavailable; // what this build could not restore
    std::vector<View> fields; // of the row being read
    TextShare share;
    // The first pad of each name, by the names as the pad rows spell them (views into the
    // file's text, which outlives the loader).
    NameIndexOf<View> padIndex;
    // The same over the pads whose row gives them a stacked-die side, with their places in
    // the pads: renumbering may give a stacked-die pad the name of a base-die pad, and its
    // stacked-die row belongs to it, not to the base-die pad that comes first.
    // Stacked-die rows are written in the order of their pads, so the k-th row of a name
    // belongs to the k-th of these pads of that name (two may share a name).
    NameIndexOf<View> stackedIndex;
    std::vector<qsizetype> stackedPlace;
    std::vector<View> stackedName;
    std::vector<qsizetype> stackedNext; // by entry: the next entry of its name, or -1
    std::vector<qsizetype> stackedLast; // by an entry that comes first for its name: the last so far
    std::vector<qsizetype> stackedTurn; // by the same: the entry the next row of the name goes to
    // Without the index: the pads a stacked-die row has gone to.
    std::vector<char> stackedGiven;
    // Per pad row: reading it swapped Y1 and Y2 (a stacked-die pad gets its row's order back).
    std::vector<bool> rowSwappedY;
    // The fields of rows that hold a double quote, read out of their quotes: kept while the
    // views into them are (the name index holds such views).
    using Kept = std::conditional_t<std::is_same_v<View, QLatin1StringView>, QByteArray, QString>;
    std::deque<Kept> kept;

    explicit Loader(Services &services) : svc(services), s(services.state) {}

    // The files a project names are read as the open found them with the project, else as the
    // command that runs left them (a project opened again inside a command that wrote it and its
    // files, which are not in place yet).
    bool exists(const QString &path) const
    {
        if (const FileRead *found = FoundWithItsSet(s, path))
            return found->exists;
        return FileExists(FileNow(s, path));
    }

    QDateTime modified(const QString &path) const
    {
        if (const FileRead *found = FoundWithItsSet(s, SlashPath(path)))
            return found->exists ? found->modified : QDateTime();
        QFileInfo fi(FileNow(s, SlashPath(path)));
        return fi.exists() ? fi.lastModified() : QDateTime();
    }

    void readFlag(const QString &value, bool &target) { ReadFlag(value, target); }

    static bool holdsQuote(QLatin1StringView text)
    {
        return !text.isEmpty() && std::memchr(text.latin1(), '"', size_t(text.size()));
    }
    static bool holdsQuote(QStringView text) { return HoldsQuote(text); }

    // Cuts a record row into `fields`: where it stands, or, for a row that holds a double
    // quote, through the reader of quoted fields.
    void splitRow(View rowText)
    {
        const QChar sep = RowSeparator(rowText);
        if (!holdsQuote(rowText)) {
            SplitLineViews(rowText, sep, fields);
            return;
        }
        const QStringList read = SplitQuotedLine(rowText.toString(), sep);
        fields.clear();
        for (const QString &f : read) {
            if constexpr (std::is_same_v<View, QLatin1StringView>)
                kept.push_back(f.toLatin1());
            else
                kept.push_back(f);
            fields.emplace_back(kept.back());
        }
    }

    // A file named in the project is looked for in the project folder; when it is not there
    // but still at the place the project names, that place is used, so a project saved into
    // another folder opens again with its picture and lists.
    QString refound(const QString &value) const
    {
        const QString inFolder = s.WorkFolder + FileNameOnly(value);
        if (!exists(inFolder) && exists(value))
            return SlashPath(value);
        return inFolder;
    }

    LineResult dieFileName(const QString &value)
    {
        s.DieFileName = refound(value);
        s.DiePicFile = s.DieFileName;
        if (!exists(s.DieFileName)) {
            ReportFileNotFound(svc.prompter, s.DieFileName);
            s.DiePicFile.clear();
            s.DieFileName.clear();
            s.DieDateTime = QDateTime();
            DoNewX(svc);
            return LineResult::Stop;
        }
        // The picture's date is read where it was found, not where the current folder says.
        const QDateTime written = modified(s.DieFileName);
        if (written.isValid())
            s.DieDateTime = written;
        if (s.Hooks.loadDiePicture)
            s.Hooks.loadDiePicture(svc);
        else
            unavailable << QStringLiteral("the die picture ") + s.DieFileName;
        return LineResult::Next;
    }

    void netList(const QString &value)
    {
        s.NetListPath = refound(value);
        s.NLFiln = s.NetListPath;
        if (s.Hooks.loadNetList)
            s.Hooks.loadNetList(svc);
        else
            unavailable << QStringLiteral("the net list ") + s.NetListPath;
    }

    void pinList(const QString &value)
    {
        s.PinList = refound(value);
        s.PinListShown = s.PinList;
        const QDateTime d = modified(s.PinList);
        if (d.isValid())
            s.PinListDateTime = d;
        // A copy: a box on the way lets other steps run, which may name another pin list.
        if (s.Hooks.loadPinList)
            s.Hooks.loadPinList(svc, QString(s.PinList));
        else
            unavailable << QStringLiteral("the pin list ") + s.PinList;
    }

    // A size beyond what the Properties window takes is held at its largest.
    void dieFontSize(const QString &value)
    {
        const float size = TextToNumber(value);
        s.DieFontSize = size > MaxDieFontSize ? GeneralNumber(MaxDieFontSize) : value;
    }

    // Every number shown and saved gets as many decimals as the precision holds: one with more
    // than the program offers (three) reads as three.
    void diePrecision(const QString &value)
    {
        s.DiePrecision = PrecisionDecimals(value) > 3 ? QStringLiteral("0.000") : value;
    }

    bool tierLine(const QString &line)
    {
        if (line.size() < 5 || !line.startsWith(QLatin1String("Tier")))
            return false;
        const QChar digit = line.at(4);
        if (digit < QLatin1Char('0') || digit > QLatin1Char('3'))
            return false;
        Tier &t = s.Tiers[digit.unicode() - '0'];
        const QString rest = line.mid(5);
        auto value = [&](QLatin1String key, QString &v) {
            if (!rest.startsWith(key))
                return false;
            v = rest.mid(key.size());
            return true;
        };
        QString v;
        if (rest.startsWith(QLatin1String("=Active")))
            t.Active = QStringLiteral("Active");
        else if (value(QLatin1String("Net="), v))
            t.Net = v;
        else if (value(QLatin1String("PadRing="), v))
            t.PadRing = v;
        else if (value(QLatin1String("FlatArc="), v))
            t.FlatArc = v;
        else if (value(QLatin1String("OrthoAngle="), v))
            t.OrthoAngle = v;
        else if (value(QLatin1String("BPEnds="), v))
            t.BPEnds = v;
        else if (value(QLatin1String("Wire="), v))
            t.Wire = TextToNumber(v);
        else if (value(QLatin1String("W2W="), v))
            t.W2W = TextToNumber(v);
        else if (value(QLatin1String("W2P="), v))
            t.W2P = TextToNumber(v);
        else if (value(QLatin1String("P2P="), v))
            ReadLocaleNumber(v, t.P2P);
        else if (value(QLatin1String("Dist="), v))
            t.Dist = TextToNumber(v);
        else if (value(QLatin1String("Bulge="), v))
            t.Bulge = TextToNumber(v);
        else if (value(QLatin1String("NetName="), v))
            t.NetName = v;
        else if (value(QLatin1String("BPW="), v))
            t.BPW = TextToNumber(v);
        else if (value(QLatin1String("BPH="), v))
            t.BPH = TextToNumber(v);
        else if (value(QLatin1String("BPOffset="), v))
            t.BPOffset = TextToNumber(v);
        else if (value(QLatin1String("MaxLen="), v))
            t.MaxLen = TextToNumber(v);
        else if (value(QLatin1String("MaxAngle="), v))
            t.MaxAngle = TextToNumber(v);
        else
            return false;
        return true;
    }

    // Links the entries added since to the earlier entries of their name.
    void chainStacked()
    {
        for (size_t i = stackedNext.size(); i < stackedName.size(); ++i) {
            stackedNext.push_back(-1);
            stackedLast.push_back(qsizetype(i));
            stackedTurn.push_back(qsizetype(i));
            const size_t head = size_t(stackedIndex.find(stackedName[i]));
            if (head == i)
                continue;
            stackedNext[size_t(stackedLast[head])] = qsizetype(i);
            stackedLast[head] = qsizetype(i);
            if (stackedTurn[head] < 0)
                stackedTurn[head] = qsizetype(i);
        }
    }

    // The pad the next stacked-die row of that name goes to, or -1 when every pad of the name
    // that holds a stacked-die side has had its row.
    qsizetype nextStacked(View name)
    {
        chainStacked();
        const qsizetype head = stackedIndex.find(name);
        if (head < 0)
            return -1;
        const qsizetype entry = stackedTurn[size_t(head)];
        if (entry < 0)
            return -1;
        stackedTurn[size_t(head)] = stackedNext[size_t(entry)];
        return stackedPlace[size_t(entry)];
    }

    // Stacked-die rows name their pad: found through an index of the pads of each name (a scan
    // of the pads for every row took minutes on a die of 100,000 pads).
    void stackedPad(View rowText)
    {
        splitRow(rowText);
        const View name = fields[0];
        qsizetype found = -1;
        if (padIndex.count() == qsizetype(s.Pads.size())) {
            found = nextStacked(name);
            if (found < 0)
                found = padIndex.find(name);
        } else {
            // The pads were changed by other than their rows: look the name up in them.
            stackedGiven.resize(s.Pads.size(), 0);
            qsizetype first = -1;
            for (size_t i = 0; i < s.Pads.size() && found < 0; ++i) {
                if (s.Pads[i].PadName != name)
                    continue;
                if (first < 0)
                    first = qsizetype(i);
                if (!s.Pads[i].SDEdge.isEmpty() && !stackedGiven[i])
                    found = qsizetype(i);
            }
            if (found < 0)
                found = first;
            if (found >= 0)
                stackedGiven[size_t(found)] = 1;
        }
        if (found < 0)
            return;
        const StackedBoxOrder order =
            size_t(found) < rowSwappedY.size() && padIndex.count() == qsizetype(s.Pads.size())
                ? (rowSwappedY[size_t(found)] ? StackedBoxOrder::RowSwapped : StackedBoxOrder::RowKept)
                : StackedBoxOrder::Unknown;
        ApplyStackedPadRowFields(s.Pads[size_t(found)], fields, &share, order);
    }

    LineResult line(View line)
    {
        // Pad rows first: they are most of a large file. They are read from the file's text
        // where it stands, without a copy of the line or of each field.
        if (line.startsWith(QLatin1String("Pad"))) {
            splitRow(line.mid(4));
            DiePad &pad = s.Pads.emplace_back();
            rowSwappedY.push_back(ReadPadRowFields(pad, fields, &share));
            const View name = fields.size() > 1 ? fields[1] : View();
            padIndex.addView(name);
            if (!pad.SDEdge.isEmpty()) {
                stackedIndex.addView(name);
                stackedName.push_back(name);
                stackedPlace.push_back(qsizetype(s.Pads.size()) - 1);
            }
            return LineResult::Next;
        }
        if (line.startsWith(QLatin1String("SD_Pad="))) {
            stackedPad(line.mid(7));
            return LineResult::Next;
        }
        return keyLine(line.toString());
    }

    LineResult keyLine(const QString &line)
    {
        if (tierLine(line))
            return LineResult::Next;

        QString v;
        auto key = [&](QLatin1String k) {
            if (!line.startsWith(k))
                return false;
            v = line.mid(k.size());
            return true;
        };
        // Keys matched without their "=": the value starts one character after them.
        auto bare = [&](QLatin1String k) {
            if (!line.startsWith(k))
                return false;
            v = line.mid(k.size() + 1);
            return true;
        };
        auto g = [&](float &target) { target = TextToNumber(v); };
        auto integer = [&](int &target) { ReadInteger(v, target); };

        if (bare(QLatin1String("DieFileName")))
            return dieFileName(v);
        if (bare(QLatin1String("DieOutlineSX"))) g(s.DieOutlineSX);
        else if (bare(QLatin1String("DieOutlineSY"))) g(s.DieOutlineSY);
        else if (bare(QLatin1String("DieOutlineEX"))) g(s.DieOutlineEX);
        else if (bare(QLatin1String("DieOutlineEY"))) g(s.DieOutlineEY);
        else if (bare(QLatin1String("BMPwidth"))) g(s.BMPwidth);
        else if (bare(QLatin1String("BMPheight"))) g(s.BMPheight);
        else if (bare(QLatin1String("BMPratio"))) g(s.BMPratio);
        else if (key(QLatin1String("NLFiln="))) netList(v);
        else if (key(QLatin1String("NLDateTime="))) ReadDate(v, s.NLDateTime);
        else if (key(QLatin1String("PinList="))) pinList(v);
        else if (key(QLatin1String("PinListDateTime="))) ReadDate(v, s.PinListDateTime);
        else if (key(QLatin1String("DieFontSize="))) dieFontSize(v);
        else if (key(QLatin1String("DieWidth="))) s.DieWidth = v;
        else if (key(QLatin1String("DieHeight="))) s.DieHeight = v;
        else if (key(QLatin1String("DieThickness="))) s.DieThickness = v;
        else if (key(QLatin1String("Center="))) readFlag(v, s.Center);
        else if (key(QLatin1String("Technology="))) s.Technology = (v == QLatin1String("Flip_Chip"));
        else if (key(QLatin1String("ClickDrag="))) readFlag(v, s.ClickDrag);
        else if (key(QLatin1String("DynamicSnap="))) readFlag(v, s.DynamicSnap);
        else if (key(QLatin1String("ToolTip="))) readFlag(v, s.ToolTip);
        else if (key(QLatin1String("ColorCode="))) readFlag(v, s.ColorCode);
        else if (key(QLatin1String("ViewDieAttachPad="))) readFlag(v, s.ViewDieAttachPad);
        else if (key(QLatin1String("ViewCBPNumbers="))) readFlag(v, s.ViewCBPNumbers);
        else if (key(QLatin1String("ViewsBPNumbers="))) readFlag(v, s.ViewSBPNumbers);
        else if (key(QLatin1String("ViewPadsAndPins="))) readFlag(v, s.ViewPadsAndPins);
        else if (key(QLatin1String("ToolsAlwaysOnTop="))) readFlag(v, s.ToolsAlwaysOnTop);
        else if (key(QLatin1String("Bias="))) s.Bias = v;
        else if (key(QLatin1String("DiePrecision="))) diePrecision(v);
        else if (key(QLatin1String("Part="))) {
            s.Part = v;
            s.NetListTab.PartsText = v; // the component box shows the stored component
        }
        else if (key(QLatin1String("PinOpt="))) integer(s.PinOpt);
        else if (key(QLatin1String("DieAttachStyle="))) s.DieAttachStyle = v;
        else if (key(QLatin1String("DieAttachStyleRows="))) integer(s.DieAttachGrid[0]);
        else if (key(QLatin1String("DieAttachStyleCols="))) integer(s.DieAttachGrid[1]);
        else if (key(QLatin1String("DieAttachStyleWidth="))) g(s.DieAttachStyleWidth);
        else if (key(QLatin1String("DieAttachStyleMargin="))) g(s.DieAttachStyleMargin);
        else if (key(QLatin1String("DieAttachRing="))) s.DieAttachRing = v;
        else if (key(QLatin1String("DieAttachRingWidth="))) g(s.DieAttachRingWidth);
        else if (key(QLatin1String("DieAttachRingCount="))) integer(s.DieAttachRingCount);
        else if (key(QLatin1String("DieAttachOrtho="))) readFlag(v, s.DieAttachOrtho);
        else if (key(QLatin1String("URL="))) {
            QStringList f = SplitQuotedLine(v, QLatin1Char('\t'));
            while (f.size() < 3)
                f << QString();
            s.DocLinks.push_back(DocLink{f[0], f[1], f[2]});
        } else if (key(QLatin1String("FKey"))) {
            const int eq = v.indexOf(QLatin1Char('='));
            int n = 0;
            if (eq >= 0 && ReadInteger(v, n) && n >= 2 && n <= 12)
                s.FKeys[n - 2] = v.mid(eq + 1);
        } else if (key(QLatin1String("SD_FileName="))) s.SD_FileName = v;
        else if (key(QLatin1String("SD_Part="))) s.SD_Part = v;
        else if (key(QLatin1String("SD_Width="))) s.SD_Width = v;
        else if (key(QLatin1String("SD_Height="))) s.SD_Height = v;
        else if (key(QLatin1String("SD_Thick="))) s.SD_Thick = v;
        else if (key(QLatin1String("SD_Flip="))) readFlag(v, s.SD_Flip);
        else if (key(QLatin1String("SD_DDSX="))) g(s.SD_DDSX);
        else if (key(QLatin1String("SD_DDEX="))) g(s.SD_DDEX);
        else if (key(QLatin1String("SD_DDSY="))) g(s.SD_DDSY);
        else if (key(QLatin1String("SD_DDEY="))) g(s.SD_DDEY);
        else if (key(QLatin1String("SD_Bias="))) s.SD_Bias = v;
        else if (key(QLatin1String("SD_Rotation="))) g(s.SD_Rotation);
        else if (key(QLatin1String("SD_LLx="))) g(s.SD_LLx);
        else if (key(QLatin1String("SD_LLy="))) g(s.SD_LLy);
        else if (key(QLatin1String("SD_LRx="))) g(s.SD_LRx);
        else if (key(QLatin1String("SD_LRy="))) g(s.SD_LRy);
        else if (key(QLatin1String("SD_URx="))) g(s.SD_URx);
        else if (key(QLatin1String("SD_URy="))) g(s.SD_URy);
        else if (key(QLatin1String("SD_ULx="))) g(s.SD_ULx);
        else if (key(QLatin1String("SD_ULy="))) g(s.SD_ULy);
        else if (key(QLatin1String("SD_Stich="))) {
            const QStringList f = SplitQuotedLine(v, RowSeparator(v));
            s.Stitches.push_back(NamePair{f[0], f.size() > 1 ? f[1] : QString(), false});
        } else if (key(QLatin1String("SRing="))) {
            const QStringList f = SplitQuotedLine(v, RowSeparator(v));
            RingSplit r;
            r.Edge = f[0];
            if (f.size() > 1)
                r.Gap = TextToNumber(f[1]);
            if (f.size() > 2)
                ReadInteger(f[2], r.Tier);
            if (f.size() > 3)
                r.Pos = TextToNumber(f[3]);
            s.SplitRings.push_back(r);
        }
        // Any other line (DieDateTime= among them) is ignored.
        return LineResult::Next;
    }

    void afterReading()
    {
        auto &h = s.Hooks;
        if (s.Technology) {
            if (h.showToolTab)
                h.showToolTab(svc, 0);
            if (h.flipDiePicture)
                h.flipDiePicture(svc);
            else if (!s.DieFileName.isEmpty())
                unavailable << QStringLiteral("the mirrored flip-chip die picture");
            if (h.enableWireBondTab)
                h.enableWireBondTab(svc, false);
        } else {
            if (h.showToolTab)
                h.showToolTab(svc, 1);
            if (h.enableWireBondTab)
                h.enableWireBondTab(svc, true);
        }

        const float w = TextToNumber(s.DieWidth);
        const float ht = TextToNumber(s.DieHeight);
        // A die size of 0 leaves the scale unset (0) rather than infinite.
        s.ScaleX = w != 0 ? (s.DieOutlineEX - s.DieOutlineSX) / w : 0;
        s.ScaleY = ht != 0 ? (s.DieOutlineEY - s.DieOutlineSY) / ht : 0;

        bool anyActive = false;
        for (Tier &t : s.Tiers) {
            if (t.Active != QLatin1String("Active"))
                continue;
            anyActive = true;
            t.RingX1 = s.DieOutlineSX - s.ScaleX * t.Dist;
            t.RingX2 = s.DieOutlineEX + s.ScaleX * t.Dist;
            t.RingY1 = s.DieOutlineSY - s.ScaleY * t.Dist;
            t.RingY2 = s.DieOutlineEY + s.ScaleY * t.Dist;
        }
        if (anyActive && h.showToolTab)
            h.showToolTab(svc, 1);
        if (h.fitView)
            h.fitView(svc);

        if (s.ToolTip) {
            if (h.loadLanguage)
                h.loadLanguage(svc);
            else
                unavailable << QStringLiteral("the tool tips of the language file");
        } else if (h.clearToolTips) {
            h.clearToolTips(svc);
        }

        // The side of each pad by the first letter of its edge, in either case; the lists are
        // made at their size at once rather than grown pad by pad.
        std::vector<DiePad> *sides[4] = {&s.LeftPads, &s.BottomPads, &s.RightPads, &s.TopPads};
        const auto sideOf = [](const DiePad &p) {
            switch (p.Edge.isEmpty() ? 0 : p.Edge.at(0).toUpper().unicode()) {
            case u'L': return 0;
            case u'B': return 1;
            case u'R': return 2;
            case u'T': return 3;
            default: return -1;
            }
        };
        size_t counts[4] = {0, 0, 0, 0};
        for (const DiePad &p : s.Pads)
            if (const int k = sideOf(p); k >= 0)
                ++counts[k];
        for (int k = 0; k < 4; ++k) {
            sides[k]->clear();
            sides[k]->reserve(counts[k]);
        }
        for (const DiePad &p : s.Pads)
            if (const int k = sideOf(p); k >= 0)
                sides[k]->push_back(p);

        if (h.showOuterTab)
            h.showOuterTab(svc, 1);
        svc.view.updateMenus();
        {
            ScopedValue<bool> quiet(s.CalledByCode, true);
            if (h.zoomAllQuietly)
                h.zoomAllQuietly(svc);
        }
        if (!s.SD_FileName.isEmpty()) {
            if (h.fixStackedPadBoxes)
                h.fixStackedPadBoxes(svc);
            else
                unavailable << QStringLiteral("the stacked-die pad boxes");
        }
    }

    void reportUnavailable()
    {
        if (unavailable.isEmpty())
            return;
        svc.prompter.message(QStringLiteral("The project was read, but this version cannot restore yet:\n")
                                 + unavailable.join(QLatin1Char('\n')),
                             QStringLiteral("Load Project"), MsgIcon::Information);
    }
};

} // namespace

namespace {

// What an open does before reading: the design's file-derived values are emptied.
void prepareOpen(Services &services, const QString &path)
{
    ProgramState &s = services.state;
    s.CurrentProjectFile = path;
    s.ProjectPath = path;
    s.DieOutlineEX = s.DieOutlineEY = s.DieOutlineSX = s.DieOutlineSY = 0;
    // Empty, as a new design has them: a project without its die size saves without it again.
    s.DieHeight.clear();
    s.DieWidth.clear();
    s.Zoom = 0;
    s.Pads.clear();
    s.Stitches.clear();
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    s.WorkFolder = PathOnly(path);
    if (s.Hooks.showToolTab)
        s.Hooks.showToolTab(services, 0);
}

// A key that names a file counts at its last copy only: a project repeating it thousands of
// times reads the file once, not once for every copy.
const QLatin1String kFileKeys[] = {QLatin1String("NLFiln="), QLatin1String("PinList="),
                                   QLatin1String("DieFileName")};

// What the reader must know of a project file's lines before it starts: the last copy of each
// file key and the number of rows of each list, so that the lists are made at their size.
struct LineFacts {
    qsizetype lastCopy[3] = {-1, -1, -1};
    size_t padRows = 0;
    size_t stitchRows = 0;
    size_t linkRows = 0;
    size_t ringRows = 0;
    bool projectLine = false; // a line begins with a key of the project file

    template <typename View>
    void note(View line, qsizetype index)
    {
        if (line.startsWith(QLatin1String("Pad"))) {
            ++padRows;
            projectLine = true;
            return;
        }
        if (!projectLine)
            projectLine = isProjectLine(line);
        stitchRows += line.startsWith(QLatin1String("SD_Stich="));
        linkRows += line.startsWith(QLatin1String("URL="));
        ringRows += line.startsWith(QLatin1String("SRing="));
        for (int k = 0; k < 3; ++k)
            if (line.startsWith(kFileKeys[k]))
                lastCopy[k] = index;
    }

    // Whether the line begins with a key of the project file (a line of a key is known by its
    // beginning alone).
    template <typename View>
    static bool isProjectLine(View line)
    {
        {
            static const QLatin1String keys[] = {
                QLatin1String("NLFiln="),   QLatin1String("NLDateTime="),  QLatin1String("PinList"),
                QLatin1String("DieFontSize="), QLatin1String("DieFileName"), QLatin1String("DieDateTime="),
                QLatin1String("BMP"),       QLatin1String("DieOutline"),   QLatin1String("DieWidth="),
                QLatin1String("DieHeight="), QLatin1String("DieThickness="), QLatin1String("Center="),
                QLatin1String("Technology="), QLatin1String("ClickDrag="), QLatin1String("DynamicSnap="),
                QLatin1String("ToolTip="),  QLatin1String("ColorCode="),   QLatin1String("View"),
                QLatin1String("ToolsAlwaysOnTop="), QLatin1String("Bias="), QLatin1String("DiePrecision="),
                QLatin1String("Tier"),      QLatin1String("Part="),        QLatin1String("PinOpt="),
                QLatin1String("DieAttach"), QLatin1String("URL="),         QLatin1String("FKey"),
                QLatin1String("SD_"),       QLatin1String("SRing=")};
            for (const QLatin1String &k : keys)
                if (line.startsWith(k))
                    return true;
        }
        return line.startsWith(QLatin1String("Pad"));
    }
};

template <typename View>
bool readLines(Services &services, const QString &path, const std::vector<View> &lines, const LineFacts &facts)
{
    ProgramState &s = services.state;
    if (!facts.projectLine) {
        // Not a project file at all (another kind of file, or an empty one): nothing of it is
        // taken, and the open fails rather than leave an empty design as if it had loaded.
        services.prompter.message(QStringLiteral("The file %1 holds no line of a project file: it was not opened.")
                                      .arg(path),
                                  QStringLiteral("Load Project"), MsgIcon::Warning);
        DoNewX(services);
        return false;
    }
    // In a script only the FLP line's own load is logged (so that the run log replays onto the
    // same design); the loads other steps make inside a script stay silent, and so does a load
    // that a typed command makes as a step of its own line (its line, replayed, makes it again).
    if ((!s.ScriptRunning && !s.LoadInsideCommand) || s.LoadProjectCommand)
        LogCommand(services, QStringLiteral("FLP>FileLoadProject=") + CommandFileArg(path, QStringLiteral(".prj")));

    for (Tier &t : s.Tiers)
        t.Active.clear();
    s.DieAttachStyle = QStringLiteral("None");
    s.DieAttachRing = QStringLiteral("None");

    s.Pads.reserve(facts.padRows);
    s.Stitches.reserve(facts.stitchRows);
    s.SplitRings.reserve(facts.ringRows);
    s.DocLinks.reserve(s.DocLinks.size() + facts.linkRows);
    Loader<View> loader(services);
    loader.padIndex.reserve(qsizetype(facts.padRows));
    loader.rowSwappedY.reserve(facts.padRows);
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const View l = lines[size_t(i)];
        bool earlierCopy = false;
        for (int k = 0; k < 3; ++k)
            earlierCopy = earlierCopy || (i != facts.lastCopy[k] && l.startsWith(kFileKeys[k]));
        if (earlierCopy)
            continue;
        if (loader.line(l) == LineResult::Stop)
            return false;
    }
    loader.afterReading();
    loader.reportUnavailable();
    return true;
}

// A file that reads as Latin-1 (most are ASCII) is read from its bytes where they stand; any
// other from its decoded text. Either way the lines are views that the text outlives.
bool readProject(Services &services, const QString &path, const QByteArray &bytes, const ByteLineCutter &cutter,
                 const LineFacts &byteFacts)
{
    QString text;
    if (cutter.ascii() || ReadsAsLatin1(bytes, &text))
        return readLines(services, path, cutter.lines(bytes.constData()), byteFacts);
    const std::vector<QStringView> lines = LineViews(QStringView(text));
    LineFacts facts;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
        facts.note(lines[size_t(i)], i);
    return readLines(services, path, lines, facts);
}

} // namespace

bool RefusedAsNoProject(Services &services, const QString &path)
{
    QFile file(FileNow(services.state, SlashPath(path)));
    // One that cannot be read is left to the load, which says why.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A project's first line is one of its keys: only a file of another kind is read through.
    while (!file.atEnd()) {
        QByteArray line = file.readLine(1 << 20);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (LineFacts::isProjectLine(QLatin1StringView(line)))
            return false;
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    services.prompter.message(QStringLiteral("The file %1 holds no line of a project file: it was not opened.").arg(path),
                              QStringLiteral("Load Project"), MsgIcon::Warning);
    return true;
}

namespace {

// Opens the files a project names where its loader looks for them (Loader::refound): for the
// last copy of each file key, in the project's folder, else where the line names it; in the
// order of their lines.
void openNamedFiles(Services &services, SetRead &set, const QByteArray &bytes, const ByteLineCutter &cutter,
                    const LineFacts &facts)
{
    std::vector<std::pair<qsizetype, int>> keys;
    for (int k = 0; k < 3; ++k)
        if (facts.lastCopy[k] >= 0)
            keys.emplace_back(facts.lastCopy[k], k);
    if (keys.empty())
        return;
    std::sort(keys.begin(), keys.end());
    const bool latin1 = cutter.ascii() || ReadsAsLatin1(bytes);
    for (const auto &[index, k] : keys) {
        const QLatin1StringView line = cutter.line(bytes.constData(), index);
        // "DieFileName" is matched without its "=": its value starts one character after it.
        const QLatin1StringView raw = line.sliced(std::min(line.size(), kFileKeys[k].size() + (k == 2 ? 1 : 0)));
        const QString value = latin1 ? QString(raw) : QString::fromUtf8(raw.data(), raw.size());
        const QString name = FileNameOnly(value);
        // A name the loader finds by a pattern, or no name, it looks for itself.
        if (name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
            continue;
        if (!set.open(services.prompter, services.state.WorkFolder + name).exists)
            set.open(services.prompter, SlashPath(value));
    }
}

} // namespace

bool DoDoOpen(Services &services)
{
    ProgramState &s = services.state;
    const QString path = s.FilnFileName;
    prepareOpen(services, path);

    // The project and the files it names, opened as one set: never the project from before
    // another program's set went in place and its net list from after.
    SetRead files([&s](const QString &p) { return FileNow(s, p); });
    ByteLineCutter cutter;
    LineFacts facts;
    const FileRead *project = nullptr;
    const bool read = ReadAsOneSet(services.prompter, files, [&](SetRead &set) {
        cutter = ByteLineCutter();
        facts = LineFacts();
        project = &set.read(services.prompter, SlashPath(path), [&](const char *d, qsizetype available, bool atEnd) {
            cutter.feed(d, available, atEnd,
                        [&facts](QLatin1StringView line, qsizetype index) { facts.note(line, index); });
        });
        if (project->exists && project->error.isEmpty())
            openNamedFiles(services, set, project->bytes, cutter, facts);
        return true;
    });
    if (!read || project->refused) {
        // The person was told why.
        DoNewX(services);
        return false;
    }
    if (!project->exists || !project->error.isEmpty()) {
        // Leave a consistent empty design rather than half a project.
        services.prompter.message(QStringLiteral("The project file %1 cannot be read: %2").arg(path, project->error),
                                  QStringLiteral("File access error"), MsgIcon::Warning);
        DoNewX(services);
        return false;
    }
    const QByteArray bytes = project->bytes;
    ScopedValue<const SetRead *> named(s.FilesRead, &files);
    return readProject(services, path, bytes, cutter, facts);
}

bool DoDoOpenText(Services &services, const QByteArray &data)
{
    const QString path = services.state.FilnFileName;
    prepareOpen(services, path);
    ByteLineCutter cutter;
    LineFacts facts;
    cutter.feed(data.constData(), data.size(), true,
                [&facts](QLatin1StringView line, qsizetype index) { facts.note(line, index); });
    return readProject(services, path, data, cutter, facts);
}

const FileRead *FoundWithItsSet(const ProgramState &state, const QString &path)
{
    const FileRead *found = state.FilesRead ? state.FilesRead->find(path) : nullptr;
    if (!found)
        return nullptr;
    // A file the command itself wrote since it was opened is read as the command left it.
    const QString now = FileNow(state, path);
    return now == path || now == found->at ? found : nullptr;
}

bool ReadFileNow(const ProgramState &state, const QString &path, QByteArray &bytes, QString *why)
{
    if (FoundWithItsSet(state, path))
        return state.FilesRead->bytes(path, bytes, why);
    return ReadFileBytes(FileNow(state, path), bytes, why);
}

QImage ReadPictureNow(const ProgramState &state, const QString &path)
{
    if (!FoundWithItsSet(state, path))
        return QImage(FileNow(state, path));
    const std::unique_ptr<QFile> file = state.FilesRead->device(path);
    if (!file)
        return QImage();
    // Its format by its name first, then by what it holds, as a picture read by its name.
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLatin1());
    return reader.read();
}

} // namespace tess
