/*
 * Lays out the lines of exchange files in columns and converts whole files between lines and
 * bytes. ColumnLine appends piece by piece, and m_filled tells the next piece whether the last
 * left-aligned column ended without a blank.
 */
#include "exchange/Columns.h"

namespace tess {

void ColumnLine::separate(const QString &next)
{
    if (m_line.isEmpty() || next.isEmpty())
        return;
    if (m_line.back() != QLatin1Char(' ') && next.front() != QLatin1Char(' '))
        m_line += QLatin1Char(' ');
}

ColumnLine &ColumnLine::text(const QString &t)
{
    if (m_filled)
        separate(t);
    m_line += t;
    m_filled = false;
    return *this;
}

ColumnLine &ColumnLine::right(const QString &t, int n)
{
    // A shorter text brings at least one blank of its own: "12" in 4 becomes two blanks and "12".
    // A full "1234" after "AB" needs separate, giving "AB 1234".
    if (t.size() < n) {
        m_line += QString(n - t.size(), QLatin1Char(' '));
    } else {
        separate(t);
    }
    m_line += t;
    m_filled = false;
    return *this;
}

ColumnLine &ColumnLine::left(const QString &t, int n)
{
    if (m_filled)
        separate(t);
    m_line += t;
    if (t.size() < n)
        m_line += QString(n - t.size(), QLatin1Char(' '));
    m_filled = t.size() >= n;
    return *this;
}

} // namespace tess

#include <QStringDecoder>

namespace tess {

QByteArray exchangeFileBytes(const QStringList &lines)
{
    QString all;
    for (const QString &l : lines) {
        all += l;
        all += QLatin1String("\r\n");
    }
    for (QChar c : all)
        if (c.unicode() > 0xFF)
            return all.toUtf8();
    return all.toLatin1();
}

QStringList exchangeFileLines(const QByteArray &bytes)
{
    QString text;
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        // Stateless makes a sequence cut off at the end of the data an error too, so such bytes
        // fall back to Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    } else {
        text = QString::fromLatin1(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A last line without a line end still counts, while a final line end adds no empty line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace tess
