/*
 * Builds DXF entities in the byte buffer out, one group code line and one value line at a time.
 * Each public entity writer starts with the entity's name and ends with a "  0" line, the code
 * that introduces whatever follows. The caller must therefore write a "  0" before the first
 * entity and a name such as ENDSEC after the last. The polyline writers chain polylineHeader, the
 * vertex calls and seqend, and each of these takes a handle of its own.
 */
#include "dxf/DxfEntities.h"

#include <cmath>

namespace tess {

namespace {
QString general(double value, int digits)
{
    // Infinities and NaN also become "0", so neither "INF" nor "NAN" can reach the drawing as a
    // number.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    QString t = QString::number(value, 'G', digits);
    // The exponent form is valid DXF too, but plain decimals read better for these sizes.
    if (t.contains(QLatin1Char('E')) && std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15) {
        // Large values get here: 12345678 at 7 digits is first 1.234568E+07, then
        // 12345678.0000000, and the loop cuts it to 12345678.
        t = QString::number(value, 'f', digits);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
    }
    return t;
}
} // namespace

// Seven digits hide the widening to double: 0.1f gives 0.1, not 0.100000001490116.
QString DxfNumber(float value) { return general(double(value), 7); }
QString DxfNumber(double value) { return general(value, 15); }

void DxfEntities::line(const QString &text)
{
    out += text.toLatin1();
    out += "\r\n";
}

void DxfEntities::line(const char *text)
{
    out += text;
    out += "\r\n";
}

void DxfEntities::pair(const char *code, const QString &value)
{
    line(code);
    line(value);
}

void DxfEntities::pair(const char *code, const char *value)
{
    line(code);
    line(value);
}

void DxfEntities::handlePair()
{
    line("  5");
    // The entity is still written with the excess handle, so a caller must discard the output once
    // the flag is set, as DxfDrawing does.
    if (handle > MaxDxfHandle)
        handlesRanOut = true;
    line(QString::number(handle, 16).toUpper());
    if (!handlesRanOut)
        ++handle;
}

void DxfEntities::WriteDXFText(const QString &x, const QString &y, const QString &z, const QString &height,
                               const QString &layer, const QString &text, const QString &rotation,
                               const QString &hAlign)
{
    line("TEXT");
    handlePair();
    pair("  8", layer);
    pair(" 10", x);
    pair(" 20", y);
    pair(" 30", z);
    // Because group 73 below sets a vertical alignment, readers place the text by this second
    // point; it has to repeat the first.
    pair(" 11", x);
    pair(" 21", y);
    pair(" 31", z);
    pair(" 40", height);
    pair(" 50", rotation);
    pair(" 72", hAlign);
    pair(" 73", "  2");
    pair("  1", text);
    line("  0");
}

void DxfEntities::WriteDXFLine(const QString &x1, const QString &y1, const QString &x2, const QString &y2,
                               const QString &z1, const QString &z2, const QString &layer)
{
    line("LINE");
    handlePair();
    pair("  8", layer);
    pair(" 10", x1);
    pair(" 20", y1);
    pair(" 30", z1);
    pair(" 11", x2);
    pair(" 21", y2);
    pair(" 31", z2);
    line("  0");
}

void DxfEntities::WriteDXFSolid(const QString &x1, const QString &y1, const QString &x2, const QString &y2,
                                const QString &z, const QString &layer, const QString &thickness)
{
    // SOLID takes its corners in a zigzag, the third below the first: (0,0), (4,0), (0,2), (4,2).
    // In perimeter order the fill would become a bow tie.
    line("SOLID");
    handlePair();
    pair("  8", layer);
    pair(" 39", thickness);
    pair(" 10", x1);
    pair(" 20", y1);
    pair(" 30", z);
    pair(" 11", x2);
    pair(" 21", y1);
    pair(" 31", z);
    pair(" 12", x1);
    pair(" 22", y2);
    pair(" 32", z);
    pair(" 13", x2);
    pair(" 23", y2);
    pair(" 33", z);
    line("  0");
}

void DxfEntities::WriteDXF3DFace(const std::array<QString, 4> &x, const std::array<QString, 4> &y,
                                 const std::array<QString, 4> &z, const QString &layer)
{
    // Unlike SOLID, 3DFACE takes its corners around the perimeter, so callers must pass them in
    // that order.
    static const char *const codes[4][3] = {
        {" 10", " 20", " 30"}, {" 11", " 21", " 31"}, {" 12", " 22", " 32"}, {" 13", " 23", " 33"}};
    line("3DFACE");
    handlePair();
    pair("  8", layer);
    pair(" 39", "0");
    for (int i = 0; i < 4; ++i) {
        pair(codes[i][0], x[size_t(i)]);
        pair(codes[i][1], y[size_t(i)]);
        pair(codes[i][2], z[size_t(i)]);
    }
    line("  0");
}

void DxfEntities::polylineHeader(const QString &layer, const QString &width, const char *flags)
{
    line("POLYLINE");
    handlePair();
    pair("  8", layer);
    // Group 66 announces that VERTEX entities follow; the list runs until seqend, which must not
    // be left out.
    pair(" 66", "     1");
    pair(" 10", "0.0");
    pair(" 20", "0.0");
    pair(" 30", "0.0");
    if (flags)
        pair(" 70", flags);
    pair(" 40", width);
    pair(" 41", width);
    line("  0");
}

void DxfEntities::vertex(const QString &layer, const QString &x, const QString &y, const QString &z,
                         const char *flags, const QString *bulge)
{
    line("VERTEX");
    handlePair();
    pair("  8", layer);
    if (flags)
        pair(" 70", flags);
    pair(" 10", x);
    pair(" 20", y);
    pair(" 30", z);
    // The bulge is the tangent of a quarter of the arc's angle and shapes the segment starting at
    // this vertex: 0 is straight, 1 a half circle.
    if (bulge)
        pair(" 42", *bulge);
    line("  0");
}

void DxfEntities::seqend(const QString &layer)
{
    line("SEQEND");
    handlePair();
    pair("  8", layer);
    line("  0");
}

// Both x values come before both y values here, unlike WriteDXFLine; as all are strings, the
// compiler does not notice a swap.
void DxfEntities::WriteDXFPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                                const QString &layer, const QString &width)
{
    const QString z = QStringLiteral("0.0");
    polylineHeader(layer, width, nullptr);
    vertex(layer, x1, y1, z, nullptr, nullptr);
    vertex(layer, x2, y2, z, nullptr, nullptr);
    seqend(layer);
}

void DxfEntities::WriteDXFArcPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                                   const QString &layer, const QString &width, const QString &bulge)
{
    const QString z = QStringLiteral("0.0");
    polylineHeader(layer, width, nullptr);
    vertex(layer, x1, y1, z, nullptr, &bulge);
    vertex(layer, x2, y2, z, nullptr, &bulge);
    seqend(layer);
}

void DxfEntities::WriteDXFDiscPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                                    const QString &layer, const QString &width)
{
    const QString z = QStringLiteral("0.0"), one = QStringLiteral("1.0");
    // Flag 1 closes the polyline, so the second vertex's bulge draws the way back and completes
    // the circle.
    polylineHeader(layer, width, "     1");
    vertex(layer, x1, y1, z, nullptr, &one);
    vertex(layer, x2, y2, z, nullptr, &one);
    seqend(layer);
}

void DxfEntities::WriteDXF3DPline(const std::array<QString, 7> &x, const std::array<QString, 7> &y,
                                  const std::array<QString, 7> &z, const QString &layer, const QString &width)
{
    polylineHeader(layer, width, " 8");
    for (int i = 0; i < 7; ++i)
        vertex(layer, x[size_t(i)], y[size_t(i)], z[size_t(i)], i < 2 ? nullptr : " 32", nullptr);
    seqend(layer);
}

} // namespace tess
