#pragma once

// The DXF entity writers: each appends one complete entity (TEXT, LINE, SOLID, 3DFACE and four
// kinds of POLYLINE) as group-code and value lines, every line ended by CR-LF. They take
// every value as text, already formatted, and number each entity, VERTEX and SEQEND with the
// next handle.

#include <QByteArray>
#include <QString>

#include <array>

namespace tess {

// The highest handle written: the largest signed 64-bit number, which readers that keep
// handles signed or unsigned alike take.
constexpr quint64 MaxDxfHandle = 0x7FFFFFFFFFFFFFFF;

class DxfEntities {
public:
    // The handle counter: the next handle written. handlesRanOut is set when a handle beyond
    // MaxDxfHandle was asked for; the counter then stays where it is.
    quint64 handle = 0;
    bool handlesRanOut = false;
    QByteArray out;

    void line(const QString &text);
    void line(const char *text);

    void WriteDXFText(const QString &x, const QString &y, const QString &z, const QString &height,
                      const QString &layer, const QString &text, const QString &rotation, const QString &hAlign);
    void WriteDXFLine(const QString &x1, const QString &y1, const QString &x2, const QString &y2, const QString &z1,
                      const QString &z2, const QString &layer);
    void WriteDXFSolid(const QString &x1, const QString &y1, const QString &x2, const QString &y2, const QString &z,
                       const QString &layer, const QString &thickness);
    void WriteDXF3DFace(const std::array<QString, 4> &x, const std::array<QString, 4> &y,
                        const std::array<QString, 4> &z, const QString &layer);
    void WriteDXFPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                       const QString &layer, const QString &width);
    void WriteDXFArcPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                          const QString &layer, const QString &width, const QString &bulge);
    void WriteDXFDiscPline(const QString &x1, const QString &x2, const QString &y1, const QString &y2,
                           const QString &layer, const QString &width);
    void WriteDXF3DPline(const std::array<QString, 7> &x, const std::array<QString, 7> &y,
                         const std::array<QString, 7> &z, const QString &layer, const QString &width);

private:
    void pair(const char *code, const QString &value);
    void pair(const char *code, const char *value);
    void handlePair();
    void polylineHeader(const QString &layer, const QString &width, const char *flags);
    void vertex(const QString &layer, const QString &x, const QString &y, const QString &z, const char *flags,
                const QString *bulge);
    void seqend(const QString &layer);
};

// Numbers without a pattern: as many digits as the value needs, trailing zeros dropped, "."
// as decimal point; seven significant digits for a single, fifteen for a double.
QString DxfNumber(float value);
QString DxfNumber(double value);

} // namespace tess
