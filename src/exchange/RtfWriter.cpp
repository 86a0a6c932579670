/*
 * Builds a rich text document in memory. Pictures, page breaks and text lines are appended to
 * m_body in call order, and bytes() puts the header, font table and page setup around that body
 * without changing it, so it can be called again.
 */
#include "exchange/RtfWriter.h"

#include <QBuffer>

namespace tess {

RtfDocument::RtfDocument(int pageWidth, int pageHeight, int marginX, int marginY)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_marginX(marginX), m_marginY(marginY)
{
}

// Works on single UTF-16 units: U+F0B7 is 61623 and comes out as -3913, and a character beyond
// U+FFFF gives two such words. Control characters other than the tab, line breaks among them, are
// dropped.
QByteArray RtfDocument::escape(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // Signed 16-bit as the format asks, with "?" for readers that know no Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

void RtfDocument::picture(const QImage &image, int widthTwips, int heightTwips)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The image's own size is given in pixels, the goal size in twips.
    m_body += "{\\pard\\plain\\ql{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
              + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(widthTwips) + "\\pichgoal"
              + QByteArray::number(heightTwips) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_body += hex.mid(i, 128) + '\n';
    m_body += "}\\par}\n";
}

void RtfDocument::pageBreak() { m_body += "\\page\n"; }

void RtfDocument::textLines(const QStringList &lines, int points)
{
    // \fs counts half points, so 9 points give \fs18. The blank after the number keeps a line that
    // starts with a digit from running into it.
    for (const QString &l : lines)
        m_body += "{\\pard\\plain\\ql\\f0\\fs" + QByteArray::number(points * 2) + ' ' + escape(l) + "\\par}\n";
}

QByteArray RtfDocument::bytes() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n";
    out += "\\paperw" + QByteArray::number(m_pageWidth) + "\\paperh" + QByteArray::number(m_pageHeight) + "\\margl"
           + QByteArray::number(m_marginX) + "\\margr" + QByteArray::number(m_marginX) + "\\margt"
           + QByteArray::number(m_marginY) + "\\margb" + QByteArray::number(m_marginY) + "\n";
    out += m_body;
    // Closes the group opened by the first brace of the header.
    out += "}\n";
    return out;
}

} // namespace tess
