#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tess {

// A small writer of rich text documents: pictures (stored as PNG), page breaks and lines
// of fixed-pitch text, enough for word processors to open and print a data sheet.
class RtfDocument {
public:
    // The page size and margins in twips (letter paper, 3/4 inch margins left and right).
    RtfDocument(int pageWidth = 12240, int pageHeight = 15840, int marginX = 1080, int marginY = 720);

    // A picture shown at the given size in twips.
    void picture(const QImage &image, int widthTwips, int heightTwips);
    void pageBreak();
    // Lines of text in Courier New at a size in points; each line is one paragraph.
    void textLines(const QStringList &lines, int points);

    QByteArray bytes() const;

    // A text with the characters that mean something in rich text escaped.
    static QByteArray escape(const QString &text);

private:
    QByteArray m_body;
    int m_pageWidth, m_pageHeight, m_marginX, m_marginY;
};

} // namespace tess
