#include "core/LineReader.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace tess {

bool FitsLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

QString DecodeText(const QByteArray &bytes)
{
    // Eight bytes at a time: most files are ASCII through and through.
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool ascii = true;
    for (; ascii && i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        ascii = (word & 0x8080808080808080ull) == 0;
    }
    for (; ascii && i < n; ++i)
        ascii = uchar(p[i]) < 128;
    if (ascii)
        return QString::fromLatin1(bytes);
    // Stateless: an incomplete sequence at the end is an error, not something to wait for.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray EncodeText(const QString &text)
{
    return FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
}

bool ReadTextFile(const QString &path, QString &text, QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString();
        text.clear();
        return false;
    }
    text = DecodeText(f.readAll());
    return true;
}

bool LineReader::open(const QString &path, QString *errorText)
{
    pos_ = 0;
    nextCr_ = nextLf_ = -1;
    return ReadTextFile(path, text_, errorText);
}

QStringView LineReader::readLineView()
{
    const qsizetype start = pos_;
    const qsizetype n = text_.size();
    const QStringView text(text_);
    // The next CR and LF are looked for (quickly, by Qt's search) only once the reader has
    // passed the last ones found.
    if (nextCr_ < start) {
        nextCr_ = text.indexOf(u'\r', start);
        if (nextCr_ < 0)
            nextCr_ = n;
    }
    if (nextLf_ < start) {
        nextLf_ = text.indexOf(u'\n', start);
        if (nextLf_ < 0)
            nextLf_ = n;
    }
    const qsizetype end = std::min(nextCr_, nextLf_);
    pos_ = end;
    if (pos_ < n)
        pos_ += end == nextCr_ && nextLf_ == end + 1 ? 2 : 1;
    return text.sliced(start, end - start);
}

QStringList splitLinesAnyEol(const QByteArray &data)
{
    QStringList lines;
    LineReader r(data);
    while (!r.atEnd())
        lines << r.readLine();
    return lines;
}

QString joinLinesCrLfText(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

QByteArray joinLinesCrLf(const QStringList &lines)
{
    return EncodeText(joinLinesCrLfText(lines));
}

} // namespace tess
