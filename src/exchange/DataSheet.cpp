/*
 * Writes the data sheet of a die as an RTF document: a picture of the die with the header text
 * drawn below it, a page break, then the tables as text. WriteDataSheet runs DataSheetProblem
 * first, and the later steps rely on it, because the tables divide by the die's scales and use a
 * pad's tier as an index. Tables collects its rows in one list, looking pads and stitches up
 * through indexes built once. The flag bondPadTab, called wb inside Tables, adds the stacked die's
 * pads and the substrate pad, wire and stitch tables.
 */
#include "exchange/DataSheet.h"

#include "core/Coordinates.h"
#include "core/NameIndex.h"
#include "core/ProgramState.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"
#include "exchange/Columns.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Gives the tier as an index from 0 to 3, or -1 for anything else: 1.5 differs from its floor and
// 4 is out of range. A caller must rule out -1 before indexing with it.
int tierOf(const DiePad &p)
{
    const float t = TextToNumber(p.Tier);
    return t == std::floor(t) && t >= 0 && t <= 3 ? int(t) : -1;
}

// The width is a minimum: "VDD" in 16 gets 13 blanks, while a longer text comes back whole and
// pushes what follows to the right.
QString padTo(const QString &text, int width)
{
    return text.size() < width ? text + QString(width - text.size(), QLatin1Char(' ')) : text;
}

class Tables {
public:
    // Both lookups store positions in the pad and stitch lists, so these must not change while the
    // object is in use.
    Tables(const ProgramState &s, bool wb)
        : s(s), wb(wb), f(CoordFrame::of(s)),
          lastPad(LastIndexByName(s.Pads, [](const DiePad &p) -> const QString & { return p.PadName; }))
    {
        stitchesFrom.build(s.Stitches, [](const NamePair &st) -> const QString & { return st.Name1; });
    }

    // The rows are appended to out, so one object serves for one call.
    QStringList lines()
    {
        cbp();
        if (wb) {
            sbp();
            wires();
            if (!s.Stitches.empty())
                stitches();
        }
        return out;
    }

private:
    QString num(float v) const { return FormatNumber(v, s.DiePrecision); }
    QString ux(float x) const { return num(UserX(f, x)); }
    QString uy(float y) const { return num(UserY(f, y)); }

    // A pad without a net is called NET plus its own name. With the bond pad tables, a stacked pad
    // with net VCC shows SD_VCC, but GND if its stitch leads to a base pad on net GND.
    QString signal(const DiePad &p) const
    {
        if (p.Net.isEmpty())
            return QStringLiteral("NET") + p.PadName;
        QString net = p.Net;
        if (p.SDPad && wb) {
            net = QStringLiteral("SD_") + p.Net;
            // A stacked pad stitched to the base die carries the base pad's net (of the last
            // of its stitches that reaches a pad).
            for (qsizetype i = stitchesFrom.first(p.PadName); i >= 0; i = stitchesFrom.next(i)) {
                const int k = lastPadNamed(s.Stitches[size_t(i)].Name2);
                if (k >= 0)
                    net = s.Pads[size_t(k)].Net;
            }
        }
        return padTo(net, 16);
    }

    void cbp()
    {
        out << QStringLiteral("Component Bond Pads")
            << QStringLiteral("  CBP#        Xcoord        Ycoord    Length     Width  Edge    SignalName");
        for (const DiePad &p : s.Pads) {
            // Stacked pads belong to the sheet only together with the wire tables.
            if (p.SDPad && !wb)
                continue;
            ColumnLine l;
            l.right(p.PadName, 6).right(ux(p.SDPad ? p.SDX : p.X), 14).right(uy(p.SDPad ? p.SDY : p.Y), 14);
            // Length is the extent in Y and width the extent in X, turned from drawing units into
            // die units by the scales: Y1 = 100, Y2 = 400 and ScaleY = 2 give 300 / 2 = 150. The
            // absolute value makes the order of the corners irrelevant.
            l.text("  ").right(num(float(std::fabs(double(p.Y1) - p.Y2) / s.ScaleY)), 8);
            l.text("  ").right(num(float(std::fabs(double(p.X1) - p.X2) / s.ScaleX)), 8);
            l.text("  ").left(p.Edge, 8).text(signal(p));
            out << l.str();
        }
    }

    void sbp()
    {
        out << QString() << QString() << QStringLiteral("Substrate Bond Pads")
            << QStringLiteral("  SBP#        Xcoord        Ycoord    Length     Width       Rot  Shape");
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty())
                continue;
            // Indexing is valid only because DataSheetProblem has refused a sheet with a tier that
            // tierOf maps to -1.
            const Tier &t = s.Tiers[size_t(tierOf(p))];
            ColumnLine l;
            l.right(p.PadName, 6).right(ux(p.WBPX), 14).right(uy(p.WBPY), 14);
            l.text("  ").right(num(t.BPH), 8).text("  ").right(num(t.BPW), 8).text("  ").right(num(p.WBPRot), 8);
            // Any end style but FLAT, in whatever case, counts as oval, an empty one included.
            l.text("  ").text(t.BPEnds.toUpper() == QLatin1String("FLAT") ? "Rectangle  " : "Oval       ");
            out << l.str();
        }
    }

    void wires()
    {
        out << QString() << QString() << QStringLiteral("Wirebonds")
            << QStringLiteral("  Pad#        Xcoord        Ycoord  Pin#        Xcoord        Ycoord    PadZ    PinZ");
        const float thick = TextToNumber(s.DieThickness), sdThick = TextToNumber(s.SD_Thick);
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty())
                continue;
            ColumnLine l;
            l.right(p.PadName, 6).right(ux(p.SDPad ? p.SDX : p.X), 14).right(uy(p.SDPad ? p.SDY : p.Y), 14);
            // A wire without a package pin of its own takes the pad's name as the pin name.
            l.text("  ").right(p.PckagePin.isEmpty() ? p.PadName : p.PckagePin, 4);
            l.right(ux(p.WBPX), 14).right(uy(p.WBPY), 14);
            // Heights count from the substrate, where the pin lies at 0. With a base die of 200
            // and a stacked die of 150, a base pad is at 200 and a stacked pad at 350.
            l.right(num(p.SDPad ? thick + sdThick : thick), 8).right(num(0), 8);
            out << l.str();
        }
    }

    // The first name of a stitch is taken as the pad on the stacked die, with its SDX and SDY and
    // the height of both dies; the second is the base die's pad at X and Y, one die thickness
    // high.
    void stitches()
    {
        out << QString() << QString() << QStringLiteral("Stitched Wirebonds")
            << QStringLiteral(" Pad1#        Xcoord        Ycoord Pad2#        Xcoord        Ycoord   Pad1Z   Pad2Z");
        const float thick = TextToNumber(s.DieThickness), sdThick = TextToNumber(s.SD_Thick);
        const QString unknown = QStringLiteral("??");
        for (const NamePair &st : s.Stitches) {
            const int a = lastPadNamed(st.Name1), b = lastPadNamed(st.Name2);
            // A stitch whose pad is gone shows "??" where that pad's values would stand.
            ColumnLine l;
            l.right(a < 0 ? unknown : s.Pads[size_t(a)].PadName, 6);
            l.right(a < 0 ? unknown : ux(s.Pads[size_t(a)].SDX), 14).right(a < 0 ? unknown : uy(s.Pads[size_t(a)].SDY), 14);
            l.text("  ").right(b < 0 ? unknown : s.Pads[size_t(b)].PadName, 4);
            l.right(b < 0 ? unknown : ux(s.Pads[size_t(b)].X), 14).right(b < 0 ? unknown : uy(s.Pads[size_t(b)].Y), 14);
            l.right(num(thick + sdThick), 8).right(num(thick), 8);
            out << l.str();
        }
    }

    const ProgramState &s;
    bool wb;
    CoordFrame f;
    QStringList out;
    // Looked up for every pad and stitch: the last pad of each name, the stitches from each.
    int lastPadNamed(const QString &name) const { return int(lastPad.value(name, -1)); }
    // When several pads share a name, the last one counts. lastPadNamed gives -1 for a name no pad
    // has, which its callers test before indexing.
    QHash<QString, qsizetype> lastPad;
    AllIndexesByName stitchesFrom;
};

// The hint and the fixed pitch ask for a fixed-width substitute where Courier New is missing,
// because the header is aligned with blanks alone.
QFont sheetFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// Gives the reason why no sheet can be made, or an empty string. It has to be asked before the
// table lines are built, which do not check again.
QString DataSheetProblem(const ProgramState &s, bool bondPadTab)
{
    const CoordFrame f = CoordFrame::of(s);
    if (!f.hasScaleX() || !f.hasScaleY())
        return QStringLiteral("The die has no scale: set the die outline and the die size first.");
    // Tiers matter only to the substrate pad table, so a bad one does not stop the sheet without
    // it.
    if (bondPadTab)
        for (const DiePad &p : s.Pads)
            if (!p.Tier.isEmpty() && tierOf(p) < 0)
                return QStringLiteral("Pad %1 is on tier \"%2\", which does not exist.").arg(p.PadName, p.Tier);
    return QString();
}

QStringList DataSheetHeaderLines(const ProgramState &s, bool bondPadTab, const QDate &today)
{
    const bool stacked = bondPadTab && !s.SD_FileName.isEmpty();
    const auto num = [&](const QString &t) { return FormatNumber(TextToNumber(t), s.DiePrecision); };
    QStringList out;
    // The C locale keeps the month's name in English whatever language the system uses.
    out << QStringLiteral("Component       ") + padTo(stacked ? s.Part + QStringLiteral(" / ") + s.SD_Part : s.Part, 32)
               + QStringLiteral("  Created ") + QLocale::c().toString(today, QStringLiteral("ddMMMyyyy"));
    QString part = QStringLiteral("Dummy");
    // The first component with the part's name decides; without one the part is shown as Dummy.
    for (const NamePair &c : s.Components)
        if (c.Name1 == s.Part) {
            part = c.Name2;
            if (stacked) {
                const QString file = FileNameOnly(s.SD_FileName);
                // Drops the last four characters, a dot and a three-letter extension: "base.abc"
                // becomes "base". The lower limit of 0 matters for shorter names, since left with
                // a negative count returns the whole string.
                part += QStringLiteral(" / ") + file.left(std::max<qsizetype>(0, file.size() - 4));
            }
            break;
        }
    out << QStringLiteral("Part            ") + padTo(part, 32) + QStringLiteral("  Coordinate Origin ")
               + (s.Center ? QStringLiteral("Die Center") : QStringLiteral("Lower Left Corner"));
    out << QStringLiteral("Back Bias       ") + padTo(s.Bias, 16) + QStringLiteral("                  Units Microns");
    // Label, one size and a stacked size take 16 + 12 + 3 + 12 = 43 characters, so padding to 50
    // starts the tail at the same column with or without a stacked die.
    const auto sizeLine = [&](const char *label, const QString &die, const QString &sd, const QString &tail) {
        ColumnLine l;
        l.text(label).right(num(die), 12);
        if (stacked)
            l.text(" / ").right(num(sd), 12);
        return padTo(l.str(), 50) + tail;
    };
    // The height and width lines must stay at positions 3 and 4 of the list, with the pointer
    // captions at their ends: DataSheetPicture draws the pointer samples after those two.
    out << sizeLine("Die Height      ", s.DieHeight, s.SD_Height, QStringLiteral("Pin 1 Pointer "));
    out << sizeLine("Die Width       ", s.DieWidth, s.SD_Width, QStringLiteral("Pin 2 Pointer "));
    out << sizeLine("Die Thickness   ", s.DieThickness, s.SD_Thick,
                    QStringLiteral("Technology ") + (s.Technology ? QStringLiteral("Flip_Chip")
                                                                  : QStringLiteral("Wire_Bond")));
    out << QString();
    return out;
}

QStringList DataSheetTableLines(const ProgramState &s, bool bondPadTab) { return Tables(s, bondPadTab).lines(); }

QImage DataSheetPicture(ProgramState &s, bool bondPadTab, const QDate &today)
{
    DieViewState &v = s.DieView;
    const int tpp = s.TwipsPerPixelX > 0 ? s.TwipsPerPixelX : 15;
    // Without a shown view (no window) the picture takes the view's usual proportions.
    const float viewW = v.ViewWidth > 0 ? v.ViewWidth : 15000.0f;
    const float viewH = v.ViewHeight > 0 ? v.ViewHeight : 12000.0f;
    QImage picture(kSheetPictureWidth / kSheetTwipsPerPixel, kSheetPictureHeight / kSheetTwipsPerPixel,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);

    // Fits the width of the view to that of the picture; the height follows with the same factor,
    // so proportions are kept.
    ScopedValue<float> scale(v.ScratchScale, float(kSheetPictureWidth) / viewW);
    ScopedValue<int> tab(v.Tab, bondPadTab ? 1 : 0);
    {
        // This painter has to end with the block, as an image can have only one active painter and
        // the header text is drawn by another one below.
        QPainter sp(&picture);
        sp.setRenderHint(QPainter::Antialiasing);
        // The drawing primitives place the scratch picture in screen pixels of the view.
        sp.scale(double(tpp) / kSheetTwipsPerPixel, double(tpp) / kSheetTwipsPerPixel);
        // Turns view twips into the painter's units. Together with the painter's own scale, tpp
        // cancels out: the full width viewW ends at kSheetPictureWidth / kSheetTwipsPerPixel, the
        // image's right edge.
        const double k = double(v.ScratchScale) / tpp;
        sp.setClipRect(QRectF(0, 0, viewW * k, viewH * k));
        if (!bondPadTab && !s.DiePicture.isNull())
            sp.drawImage(QRectF(v.PicLeft * k, v.PicTop * k, v.PicWidth * k, v.PicHeight * k), s.DiePicture);
        // The canvas also needs a painter for the view itself; this image serves for that and is
        // then dropped. At least one pixel each way keeps it valid, as no painter can work on an
        // empty image.
        QImage view(std::max(1, int(viewW / tpp)), std::max(1, int(viewH / tpp)), QImage::Format_RGB32);
        QPainter vp(&view);
        ScopedValue<bool> toScratch(v.DrawToScratch, true);
        DieCanvas c(vp, s, &sp);
        DrawBackgroundLayer(c, false);
        DrawDieData(c);
        c.flush();
    }

    QPainter p(&picture);
    // Ten points of 20 twips each, converted to pixels of the sheet.
    const QFont font = sheetFont(10 * 20 / kSheetTwipsPerPixel, true);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetricsF fm(font);
    // The text starts 10800 twips, or 7.5 inches, below the top edge.
    double y = 10800.0 / kSheetTwipsPerPixel;
    const QStringList header = DataSheetHeaderLines(s, bondPadTab, today);
    for (int i = 0; i < header.size(); ++i) {
        // drawText places the baseline, so the ascent is added to make y the top of the line.
        p.drawText(QPointF(0, y + fm.ascent()), header[i]);
        if (i == 3 || i == 4) {
            // The legend of the two pin pointers, one inch long at the middle of the text.
            const double x = fm.horizontalAdvance(header[i]);
            const double mid = y + fm.boundingRect(QStringLiteral("Ij")).height() / 2;
            QPen pen(Qt::black, 2, i == 3 ? Qt::DashLine : Qt::DotLine);
            p.setPen(pen);
            p.drawLine(QPointF(x, mid), QPointF(x + 1440.0 / kSheetTwipsPerPixel, mid));
            p.setPen(Qt::black);
        }
        y += fm.lineSpacing();
    }
    return picture;
}

bool DataSheetRtf::insertPicture(const QImage &picture)
{
    m_picture = picture;
    return !picture.isNull();
}

QByteArray DataSheetRtf::bytes() const
{
    RtfDocument doc;
    // Multiplying the pixels by the twips per pixel restores the size on paper that the picture
    // was made for.
    if (!m_picture.isNull())
        doc.picture(m_picture, m_picture.width() * kSheetTwipsPerPixel, m_picture.height() * kSheetTwipsPerPixel);
    doc.pageBreak();
    doc.textLines(m_lines, 8);
    return doc.bytes();
}

bool WriteDataSheet(ProgramState &s, const QString &path, bool bondPadTab, QString *errorText, const QDate &today)
{
    // Checked before anything is written, so a sheet that cannot be made leaves a file already at
    // the path as it was.
    const QString problem = DataSheetProblem(s, bondPadTab);
    if (!problem.isEmpty()) {
        if (errorText)
            *errorText = problem;
        return false;
    }
    DataSheetRtf sheet;
    sheet.setTableLines(DataSheetTableLines(s, bondPadTab));
    PasteScratchToDataSheet(DataSheetPicture(s, bondPadTab, today), &sheet);
    return SaveWholeFile(path, sheet.bytes(), errorText);
}

} // namespace tess
