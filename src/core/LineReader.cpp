#include "core/LineReader.h"

#include <QFile>

namespace tess {

bool LineReader::open(const QString &path, QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString();
        data_.clear();
        pos_ = 0;
        return false;
    }
    data_ = f.readAll();
    pos_ = 0;
    return true;
}

QString LineReader::readLine()
{
    const qsizetype start = pos_;
    const qsizetype n = data_.size();
    qsizetype end = start;
    while (end < n && data_[end] != '\n' && data_[end] != '\r')
        ++end;
    QString line = QString::fromLatin1(data_.constData() + start, end - start);
    pos_ = end;
    if (pos_ < n) {
        if (data_[pos_] == '\r' && pos_ + 1 < n && data_[pos_ + 1] == '\n')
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

QByteArray joinLinesCrLf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toLatin1();
        out += "\r\n";
    }
    return out;
}

} // namespace tess
