#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tess {

// Every text file of the programs is decoded and encoded here.
// Text files are single-byte (Latin-1), so every byte of a file survives a read and a write;
// but Linux editors and folder names use UTF-8. A file that is valid UTF-8 and holds a byte
// above 127 is read as UTF-8 (a leading byte-order mark is dropped), any other as Latin-1.
QString DecodeText(const QByteArray &bytes);
// Latin-1 when every character fits it (so such files stay byte for byte as they were read),
// else UTF-8.
QByteArray EncodeText(const QString &text);
// True when every character of the text has a Latin-1 byte.
bool FitsLatin1(const QString &text);

// Reads and decodes a whole text file; false when it cannot be opened (errorText says why).
bool ReadTextFile(const QString &path, QString &text, QString *errorText = nullptr);

// Reads a text file line by line, whatever its line ends: CR-LF, LF or CR alone.
// The file is decoded as a whole (DecodeText) before it is cut into lines.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const QByteArray &data) : text_(DecodeText(data)) {}

    // Reads the whole file; false when it cannot be opened (errorText says why).
    bool open(const QString &path, QString *errorText = nullptr);

    bool atEnd() const { return pos_ >= text_.size(); }
    // One line without its line end; an empty text at the end of the file.
    QString readLine() { return readLineView().toString(); }
    // The same as a view into the reader's text, valid while the reader lives and is not opened again.
    QStringView readLineView();

private:
    QString text_;
    qsizetype pos_ = 0;
    qsizetype nextCr_ = -1, nextLf_ = -1; // where the next line ends were found

};

// ReadLineAnyEol as a free function over a reader.
inline QString ReadLineAnyEol(LineReader &reader) { return reader.readLine(); }

// All lines of a text (a last line without a line end counts; a final line end adds no empty line).
QStringList splitLinesAnyEol(const QByteArray &data);

// Joins lines with CR-LF after each, as every text file of the programs is written: the text,
// and the file's bytes (EncodeText of the whole, so one file has one encoding).
QString joinLinesCrLfText(const QStringList &lines);
QByteArray joinLinesCrLf(const QStringList &lines);

} // namespace tess
