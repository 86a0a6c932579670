#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tess {

// Reads a text file line by line, whatever its line ends: CR-LF, LF or CR alone.
// Bytes are taken as Latin-1 so that every byte survives a read and a write.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(QByteArray data) : data_(std::move(data)) {}

    // Reads the whole file; false when it cannot be opened (errorText says why).
    bool open(const QString &path, QString *errorText = nullptr);

    bool atEnd() const { return pos_ >= data_.size(); }
    // One line without its line end; an empty text at the end of the file.
    QString readLine();

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// ReadLineAnyEol as a free function over a reader.
inline QString ReadLineAnyEol(LineReader &reader) { return reader.readLine(); }

// All lines of a text (a last line without a line end counts; a final line end adds no empty line).
QStringList splitLinesAnyEol(const QByteArray &data);

// Joins lines with CR-LF after each, as every text file of the programs is written.
QByteArray joinLinesCrLf(const QStringList &lines);

} // namespace tess
