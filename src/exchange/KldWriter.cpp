#include "exchange/KldWriter.h"

#include "core/Coordinates.h"
#include "core/KldRows.h"
#include "core/NameIndex.h"
#include "core/ProgramState.h"
#include "core/KeptFiles.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "dieattach/DieAttachKld.h"
#include "editing/PadEdges.h"
#include "exchange/Columns.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tess {

namespace {

const char *const kCbpHeader = "*          CBP#          Xcoord          Ycoord  Layer            Length             Width  "
                               "SignalName  Edge Shape";
const char *const kSdCbpHeader = "*             CBP#          Xcoord          Ycoord  Layer            Length             "
                                 "Width  SignalName  Edge Shape";
const char *const kSbpHeader = "*          SBP#          Xcoord          Ycoord  Layer            Length           Width  "
                               "           Rot  Shape      NetName     Row";
const char *const kWbHeader = "*   Pad#            Xcoord            Ycoord  Pin#            Xcoord            Ycoord     "
                              "       PadZ            PinZ";
const char *const kStchHeader = "*     Pad1#           Xcoord            Ycoord  Pad2#           Xcoord            Ycoord "
                                "          Pad1Z           Pad2Z";
const char *const kRingHeader = "*     No. Shape       UpperLeftX        UpperLeftY       LowerRightX       LowerRightY     "
                                "        Width              Bulg  Net";
const char *const kSplitHeader = "*     No. Edge          Start            End";
const char *const kUnknownZ = "       ?    ";

// The tier index of a pad's tier text, or -1 when it names none of the four tiers.
int tierIndex(const DiePad &p)
{
    const float t = TextToNumber(p.Tier);
    if (t != std::floor(t) || t < 0 || t > 3)
        return -1;
    return int(t);
}

QChar edgeLetter(const DiePad &p)
{
    return p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
}

class Writer {
public:
    Writer(ProgramState &s, const KldWriteInfo &info) : s(s), info(info), f(CoordFrame::of(s)) {}

    QStringList lines() &&
    {
        header();
        if (!s.SD_FileName.isEmpty())
            stackedBlock();
        componentSize();
        cbpSection();
        if (!s.SD_FileName.isEmpty())
            sdCbpSection();
        if (!s.Technology) {
            sbpSection();
            wbSection();
            if (!s.Stitches.empty())
                stitchSection();
            ringSection();
            splitSection();
            out << DieAttachKldSection(s);
        }
        out << QString() << QStringLiteral("[End ") + s.Part + QLatin1Char(']');
        return out;
    }

private:
    QString num(float v) const { return FormatNumber(v, s.DiePrecision); }
    static QString num4(float v) { return FormatNumber(v, QStringLiteral("0.0000")); }
    QString ux(float x) const { return num(UserX(f, x)); }
    QString uy(float y) const { return num(UserY(f, y)); }
    QString dx(float a, float b) const { return num(float(std::fabs(double(a) - b) / s.ScaleX)); }
    QString dy(float a, float b) const { return num(float(std::fabs(double(a) - b) / s.ScaleY)); }

    QString inputLine(const char *label, const QString &path) const
    {
        QString line = QLatin1String(label) + FileNameOnly(path);
        const QDateTime t = info.fileTime ? info.fileTime(path) : QDateTime();
        // A file gone since it was loaded is named without a date.
        if (t.isValid())
            line += QStringLiteral("  (") + KldDateText(t) + QLatin1Char(')');
        return line;
    }

    void header()
    {
        out << QStringLiteral("Keldmap File Version 3.1 Generated with Tessaline Version ") + versionText();
        out << QStringLiteral("*");
        out << QStringLiteral("* Output KLD file = ") + info.outputName + QStringLiteral("  (")
                   + KldDateText(info.now) + QLatin1Char(')');
        out << QStringLiteral("*");
        if (!s.PinList.isEmpty())
            out << inputLine("* Input Pin file  = ", s.PinList);
        if (!s.NetListPath.isEmpty())
            out << inputLine("* Input Net file  = ", s.NetListPath);
        if (!s.DiePicFile.isEmpty())
            out << inputLine("* Input Die file  = ", s.DiePicFile);
        out << (s.Center ? QStringLiteral("* Origin (0,0) at Center of the Die")
                         : QStringLiteral("* Origin (0,0) at Lower Left Corner of the Die"));
        out << QStringLiteral("* Back Bias ") + (s.Bias.isEmpty() ? QStringLiteral("??") : WrittenWord(s.Bias));
        out << QStringLiteral("*");
        out << QStringLiteral("KLD_PART_NAME ") + partWord(s.Part);
        if (!s.SD_FileName.isEmpty())
            out << QStringLiteral("SD_KLD_PART_NAME ") + partWord(s.SD_Part);
        out << QStringLiteral("UNITS     Microns");
        out << (s.Technology ? QStringLiteral("TECHNOLOGY Flip_Chip") : QStringLiteral("TECHNOLOGY Wire_Bond"));
    }

    // A part name as its line writes it: an empty one leaves the line without its word, as
    // it always did, and readers then keep the part they had.
    static QString partWord(const QString &part) { return part.isEmpty() ? part : WrittenWord(part); }

    static QString versionText()
    {
        QStringList parts = QStringLiteral(TESSALINE_VERSION).split(QLatin1Char('.'));
        for (QString &p : parts)
            p = QString::number(p.toInt());
        return parts.join(QLatin1Char('.'));
    }

    QString sizeLine(const char *key, const QString &value) const
    {
        return ColumnLine().text(key).right(num(TextToNumber(value)), 12);
    }

    void stackedBlock()
    {
        out << (s.SD_Flip ? QStringLiteral("SD_TECHNOLOGY Flip_Chip") : QStringLiteral("SD_TECHNOLOGY Wire_Bond"));
        out << QStringLiteral("SD_Rotation ") + num4(s.SD_Rotation);
        const double sdCx = (double(s.SD_DDSX) + s.SD_DDEX) / 2, dieCx = (double(s.DieOutlineSX) + s.DieOutlineEX) / 2;
        const double sdCy = (double(s.SD_DDSY) + s.SD_DDEY) / 2, dieCy = (double(s.DieOutlineSY) + s.DieOutlineEY) / 2;
        out << QStringLiteral("SD_Xoffset ") + num4(float((sdCx - dieCx) / s.ScaleX));
        out << QStringLiteral("SD_Yoffset ") + num4(float((dieCy - sdCy) / s.ScaleY));
        out << QString();
        out << QStringLiteral("[SD Component Size]");
        out << sizeLine("SD_CompL ", s.SD_Height);
        out << sizeLine("SD_CompW ", s.SD_Width);
        out << (s.SD_Thick.isEmpty() ? QStringLiteral("SD_CompZ ") + QLatin1String(kUnknownZ)
                                     : sizeLine("SD_CompZ ", s.SD_Thick));
        out << QString();
    }

    void componentSize()
    {
        out << QStringLiteral("[Component Size]");
        out << sizeLine("CompL ", s.DieHeight);
        out << sizeLine("CompW ", s.DieWidth);
        out << (s.DieThickness.isEmpty() ? QStringLiteral("CompZ ") + QLatin1String(kUnknownZ)
                                         : sizeLine("CompZ ", s.DieThickness));
        out << QString();
    }

    // The net of a row as written: "NET" and the pad name when it has none.
    static QString signalName(const DiePad &p)
    {
        return WrittenWord(p.Net.isEmpty() ? QStringLiteral("NET") + p.PadName : p.Net);
    }

    QString padRow(const char *kind, const DiePad &p, float x, float y, const QString &length,
                   const QString &width) const
    {
        ColumnLine l;
        l.text(kind).right(WrittenWord(p.PadName), 11).right(num(UserX(f, x)), 16).right(num(UserY(f, y)), 16);
        l.text("  CBP-NS ").right(length, 16).text("  ").right(width, 16).text("  ");
        l.left(signalName(p), 10);
        l.text("  ").text(p.Edge.isEmpty() ? QStringLiteral("    ") : p.Edge.left(1) + QStringLiteral("    "));
        const bool round = p.Shape.startsWith(QLatin1Char('O'), Qt::CaseInsensitive) || s.Technology;
        l.text(round ? "ROUND" : "Rectangle");
        return l;
    }

    static bool stackedWithLongName(const DiePad &p) { return p.SDPad && p.PadName.size() >= 2; }

    void cbpSection()
    {
        out << QStringLiteral("[Component Bond Pads]") << QLatin1String(kCbpHeader);
        for (const DiePad &p : s.Pads) {
            if (stackedWithLongName(p))
                continue;
            const QChar e = edgeLetter(p);
            const bool topBottom = e == QLatin1Char('T') || e == QLatin1Char('B');
            const QString along = dy(p.Y1, p.Y2), across = dx(p.X1, p.X2);
            out << padRow("CBP ", p, p.X, p.Y, topBottom ? along : across, topBottom ? across : along);
        }
    }

    void sdCbpSection()
    {
        out << QString() << QStringLiteral("[SD Component Bond Pads]") << QLatin1String(kSdCbpHeader);
        for (const DiePad &p : s.Pads)
            if (stackedWithLongName(p))
                out << padRow("SD_CBP ", p, p.SDX, p.SDY, dy(p.Y1, p.Y2), dx(p.X1, p.X2));
    }

    // The rotation as written: as stored when the bond pad lies on the side its wire leaves
    // by (above on the left, below on the right, right on the top, left on the bottom).
    static float rotWritten(const DiePad &p, QChar e)
    {
        bool asStored = false;
        if (e == QLatin1Char('L'))
            asStored = p.WBPY < p.Y;
        else if (e == QLatin1Char('R'))
            asStored = p.WBPY > p.Y;
        else if (e == QLatin1Char('T'))
            asStored = p.WBPX > p.X;
        else if (e == QLatin1Char('B'))
            asStored = p.WBPX < p.X;
        return asStored ? p.WBPRot : -p.WBPRot;
    }

    void sbpSection()
    {
        int netWidth = 10;
        for (const DiePad &p : s.Pads)
            netWidth = std::max(netWidth, int(WrittenWord(p.Net).size()));
        out << QString() << QStringLiteral("[Substrate Bond Pads]") << QLatin1String(kSbpHeader);
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty()) {
                if (!p.SDPad)
                    out << ColumnLine().text("*SBP").right(WrittenWord(p.PadName), 11).text(" NC").str();
                continue;
            }
            const Tier &t = s.Tiers[size_t(tierIndex(p))];
            const QChar e = edgeLetter(p);
            ColumnLine l;
            l.text("SBP ").right(WrittenWord(p.PadName), 11).right(ux(p.WBPX), 16).right(uy(p.WBPY), 16);
            l.text("  SBP-NS ").right(num(t.BPH), 16).right(num(t.BPW), 16);
            if (e == QLatin1Char('L') || e == QLatin1Char('B') || e == QLatin1Char('R') || e == QLatin1Char('T'))
                l.right(num(rotWritten(p, e)), 16);
            l.text(t.BPEnds.compare(QLatin1String("FLAT"), Qt::CaseInsensitive) == 0 ? "  Rectangle  "
                                                                                      : "  Oval       ");
            l.left(signalName(p), netWidth).text("  ").text(QString::number(tierIndex(p) + 1));
            out << l.str();
        }
    }

    QString padZ(const DiePad &p) const
    {
        float z = TextToNumber(s.DieThickness);
        if (stackedWithLongName(p))
            z = TextToNumber(s.DieThickness) + TextToNumber(s.SD_Thick);
        return num(z);
    }

    // Looked up for every pad: the names at either end of a stitch, gathered once.
    bool namedByStitch(const QString &name)
    {
        if (!stitchNames_) {
            stitchNames_.emplace();
            for (const NamePair &st : s.Stitches)
                *stitchNames_ << st.Name1 << st.Name2;
        }
        return stitchNames_->contains(name);
    }

    void wbSection()
    {
        out << QString() << QStringLiteral("[Wirebonds]") << QLatin1String(kWbHeader);
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty()) {
                if (namedByStitch(p.PadName))
                    out << ColumnLine().text("*WB ").right(WrittenWord(p.PadName), 11).text(" Stitch Wirebond").str();
                continue;
            }
            float x = p.X, y = p.Y;
            if (p.SDPad) {
                x = p.SDPUseOffset ? p.SDPSiteX : p.SDX;
                y = p.SDPUseOffset ? p.SDPSiteY : p.SDY;
            } else if (p.CBPUseOffset) {
                x = p.CBPSiteX;
                y = p.CBPSiteY;
            }
            const float sx = p.SBPUseOffset ? p.SBPSiteX : p.WBPX;
            const float sy = p.SBPUseOffset ? p.SBPSiteY : p.WBPY;
            ColumnLine l;
            l.text("WB  ").left(WrittenWord(p.PadName), 4).text("  ").right(ux(x), 16).text("  ");
            l.right(uy(y), 16).text("  ");
            l.left(WrittenWord(p.PckagePin.isEmpty() ? p.PadName : p.PckagePin), 4).text("  ");
            l.right(ux(sx), 16).text("  ").right(uy(sy), 16).right(padZ(p), 16).right(num(0), 16);
            out << l.str();
        }
    }

    // The last pad of that name, or -1; looked up for every stitch, through the last pad of
    // each name, gathered once.
    int lastPadNamed(const QString &name)
    {
        if (!lastPad_)
            lastPad_ = LastIndexByName(s.Pads, [](const DiePad &p) -> const QString & { return p.PadName; });
        return int(lastPad_->value(name, -1));
    }

    void stitchEnd(const DiePad &p, float &x, float &y) const
    {
        if (p.SDPad) {
            x = p.SDPUseOffset ? p.SDPSiteX : p.SDX;
            y = p.SDPUseOffset ? p.SDPSiteY : p.SDY;
        } else {
            x = p.BDPUseOffset ? p.BDPSiteX : p.X;
            y = p.BDPUseOffset ? p.BDPSiteY : p.Y;
        }
    }

    void stitchSection()
    {
        out << QString() << QStringLiteral("[Stitch Wirebonds]") << QLatin1String(kStchHeader);
        for (const NamePair &st : s.Stitches) {
            const int a = lastPadNamed(st.Name1), b = lastPadNamed(st.Name2);
            if (a < 0 || b < 0) {
                // A stitch whose pad is gone: readers skip comments, so no wire lands elsewhere.
                out << QStringLiteral("*STCH ") + WrittenWord(st.Name1) + QStringLiteral("  ") + WrittenWord(st.Name2)
                           + QStringLiteral("  no such pad");
                continue;
            }
            const DiePad &p1 = s.Pads[size_t(a)], &p2 = s.Pads[size_t(b)];
            float x1, y1, x2, y2;
            stitchEnd(p1, x1, y1);
            stitchEnd(p2, x2, y2);
            ColumnLine l;
            l.text("STCH  ").left(WrittenWord(p1.PadName), 4).text("  ").right(ux(x1), 16).text("  ");
            l.right(uy(y1), 16).text("  ");
            l.left(WrittenWord(p2.PadName), 4).text("  ").right(ux(x2), 16).text("  ").right(uy(y2), 16);
            l.right(padZ(p1), 16).right(padZ(p2), 16);
            out << l.str();
        }
    }

    void ringRow(int t, bool flat)
    {
        const Tier &tier = s.Tiers[size_t(t)];
        const double d = double(tier.Dist) + double(tier.BPH) / 2;
        const double W = TextToNumber(s.DieWidth), H = TextToNumber(s.DieHeight);
        double ulx = -(W / 2 + d), uly = H / 2 + d, lrx = W / 2 + d, lry = -(H / 2 + d);
        if (!s.Center) {
            ulx += W / 2;
            lrx += W / 2;
            uly += H / 2;
            lry += H / 2;
        }
        ColumnLine l;
        l.text(s.TierHasSplit[size_t(t)] ? "SRING " : "RING  ").text(QString::number(t + 1)).text("   ");
        l.text(flat ? "Flat  " : "Arc   ");
        for (double v : {ulx, uly, lrx, lry, double(tier.BPH), flat ? 0.0 : double(tier.Bulge)})
            l.right(num(float(v)), 16).text("  ");
        l.text(tier.Net.isEmpty() ? QStringLiteral("??") : WrittenWord(tier.Net));
        out << l.str();
    }

    void ringSection()
    {
        out << QString() << QStringLiteral("[Rings]") << QLatin1String(kRingHeader);
        for (int t = 0; t < TierCount; ++t) {
            const Tier &tier = s.Tiers[size_t(t)];
            if (tier.Active.isEmpty() || tier.PadRing != QLatin1String("Ring"))
                continue;
            ringRow(t, tier.FlatArc == QLatin1String("Flat"));
        }
        out << QString();
    }

    struct Gap {
        float start = 0, end = 0;
    };

    // The gaps in the order of their end positions as right-aligned text, ties by index as text.
    std::vector<Gap> sortGaps(const std::vector<Gap> &gaps) const
    {
        std::vector<std::pair<QString, size_t>> keys;
        for (size_t i = 0; i < gaps.size(); ++i) {
            const QString e = num(gaps[i].end);
            keys.emplace_back(QString(std::max<qsizetype>(0, 20 - e.size()), QLatin1Char(' ')) + e
                                  + QString::number(i),
                              i);
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        std::vector<Gap> sorted;
        for (const auto &k : keys)
            sorted.push_back(gaps[k.second]);
        return sorted;
    }

    void segmentRow(int t, QChar side, float a, float b)
    {
        const bool across = side == QLatin1Char('T') || side == QLatin1Char('B');
        ColumnLine l;
        l.text("SRSEG  ").text(QString::number(t + 1)).text("  ").text(QString(side)).text("  ");
        l.right(across ? ux(a) : uy(a), 16).right(across ? ux(b) : uy(b), 16);
        out << l.str();
    }

    void sideSegments(int t, QChar side, const std::vector<Gap> &gaps)
    {
        const Tier &tier = s.Tiers[size_t(t)];
        const bool across = side == QLatin1Char('T') || side == QLatin1Char('B');
        const float half = (across ? s.ScaleX : s.ScaleY) * tier.BPH / 2;
        const float sideStart = (across ? tier.RingX1 : tier.RingY1) - half;
        const float sideEnd = (across ? tier.RingX2 : tier.RingY2) + half;
        float start = sideStart;
        for (const Gap &g : gaps) {
            if (g.start == start) {
                start = g.end;
                continue;
            }
            if (g.end == sideEnd) {
                segmentRow(t, side, start, g.start);
                return;
            }
            segmentRow(t, side, start, g.start);
            start = g.end;
        }
        segmentRow(t, side, start, sideEnd);
    }

    void splitSection()
    {
        if (std::none_of(s.TierHasSplit.begin(), s.TierHasSplit.end(), [](bool b) { return b; }))
            return;
        out << QLatin1String(kSplitHeader);
        const QString sides = QStringLiteral("TLBR");
        for (int t = 0; t < TierCount; ++t) {
            if (!s.TierHasSplit[size_t(t)])
                continue;
            std::array<std::vector<Gap>, 4> perSide;
            for (const RingSplit &r : s.SplitRings) {
                if (r.Tier != t || r.Edge.isEmpty())
                    continue;
                const int k = sides.indexOf(r.Edge.at(0).toUpper());
                if (k < 0)
                    continue;
                const float sc = k == 0 || k == 2 ? s.ScaleX : s.ScaleY;
                perSide[size_t(k)].push_back({r.Pos - sc * r.Gap / 2, r.Pos + sc * r.Gap / 2});
            }
            for (int k = 0; k < 4; ++k)
                sideSegments(t, sides.at(k), sortGaps(perSide[size_t(k)]));
        }
        out << QString();
    }

    ProgramState &s;
    const KldWriteInfo &info;
    CoordFrame f;
    QStringList out;
    std::optional<QSet<QString>> stitchNames_;
    std::optional<QHash<QString, qsizetype>> lastPad_;
};

} // namespace

QString KldDateText(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yy hh:mm AP"));
}

QString KldExportProblem(const ProgramState &s)
{
    if (!(s.ScaleX != 0 && s.ScaleY != 0 && std::isfinite(s.ScaleX) && std::isfinite(s.ScaleY)))
        return QStringLiteral("The die has no scale: set the die outline and the die size first.");
    if (!s.Technology)
        for (const DiePad &p : s.Pads)
            if (!p.Tier.isEmpty() && tierIndex(p) < 0)
                return QStringLiteral("Pad %1 is on tier \"%2\", which does not exist.").arg(p.PadName, p.Tier);
    return QString();
}

QStringList KldLines(ProgramState &s, const KldWriteInfo &info)
{
    s.TierHasSplit.fill(false);
    for (const RingSplit &r : s.SplitRings)
        if (r.Tier >= 0 && r.Tier < TierCount)
            s.TierHasSplit[size_t(r.Tier)] = true;
    if (s.Pads.empty())
        return {};
    return Writer(s, info).lines();
}

bool WriteKldFile(ProgramState &s, const QString &path, bool emptyFileWhenNoPads, QString *errorText,
                  const QDateTime &now)
{
    GetEdges(s);
    QStringList lines;
    if (!s.Pads.empty()) {
        const QString problem = KldExportProblem(s);
        if (!problem.isEmpty()) {
            if (errorText)
                *errorText = problem;
            return false;
        }
        KldWriteInfo info;
        info.outputName = FileNameOnly(path);
        info.now = now;
        info.fileTime = [](const QString &file) {
            const QFileInfo fi(SlashPath(file));
            return fi.isFile() ? fi.lastModified() : QDateTime();
        };
        lines = KldLines(s, info);
    } else if (!emptyFileWhenNoPads) {
        KldLines(s, {});
        return true;
    }
    return SaveWholeFile(s, path, exchangeFileBytes(lines), errorText);
}

} // namespace tess
