#include "core/LineReader.h"

#include <QFile>
#include <QStringDecoder>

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
    bool ascii = true;
    for (char c : bytes) {
        if (uchar(c) > 127) {
            ascii = false;
            break;
        }
    }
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
    return ReadTextFile(path, text_, errorText);
}

QString LineReader::readLine()
{
    const qsizetype start = pos_;
    const qsizetype n = text_.size();
    qsizetype end = start;
    while (end < n && text_[end] != u'\n' && text_[end] != u'\r')
        ++end;
    QString line = text_.mid(start, end - start);
    pos_ = end;
    if (pos_ < n) {
        if (text_[pos_] == u'\r' && pos_ + 1 < n && text_[pos_ + 1] == u'\n')
            pos_ += 2;
        else
            pos_ += 1;
    }
    return line;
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
