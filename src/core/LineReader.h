#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tess {

// Every text file of the programs is decoded and encoded here.
// Text files are single-byte (Latin-1), so every byte of a file survives a read and a write;
// but Linux editors and folder names use UTF-8. A file that is valid UTF-8 and holds a byte
// above 127 is read as UTF-8 (a leading byte-order mark is dropped), any other as Latin-1.
QString DecodeText(const QByteArray &bytes);
// Whether those bytes read as Latin-1 (each byte the character of its code: ASCII, or not valid
// UTF-8), so that the bytes themselves can stand for the text; when they do not, utf8Text gets
// the text they hold.
bool ReadsAsLatin1(const QByteArray &bytes, QString *utf8Text = nullptr);
// Latin-1 when every character fits it (so such files stay byte for byte as they were read),
// else UTF-8.
QByteArray EncodeText(const QString &text);
// True when every character of the text has a Latin-1 byte.
bool FitsLatin1(const QString &text);

// Reads a whole file's bytes; false when it cannot be opened (errorText says why).
bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *errorText = nullptr);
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

// Cuts a file's bytes into lines as they arrive, piece by piece, at the line ends LineViews
// finds, and tells whether every byte is ASCII. The lines are kept as places in the bytes,
// which may move between pieces.
class ByteLineCutter {
public:
    // Cuts the lines whose end is among the first `available` bytes at d (with atEnd, the rest
    // is the last line) and calls onLine(QLatin1StringView line, qsizetype index) for each.
    template <typename OnLine>
    void feed(const char *d, qsizetype available, bool atEnd, OnLine onLine);
    bool ascii() const { return ascii_; }
    qsizetype count() const { return qsizetype(spans_.size()); }
    // Bytes the searches for line ends have looked at: at most twice the bytes fed, whatever
    // the line ends, so cutting takes time in proportion to the file.
    qsizetype bytesSearched() const { return bytesSearched_; }
    // The lines cut so far, as views into the bytes at d.
    std::vector<QLatin1StringView> lines(const char *d) const;
    // One of them.
    QLatin1StringView line(const char *d, qsizetype index) const
    {
        const auto &[start, length] = spans_[size_t(index)];
        return QLatin1StringView(d + start, length);
    }

private:
    void checkAscii(const char *d, qsizetype available);
    // The next c at or after pos_ among the first `available` bytes, or -1. `searched` is where
    // the last search that found nothing stopped: no byte is looked at twice, as a file without
    // any CR (or LF) would otherwise have its rest searched again for every line.
    qsizetype find(const char *d, char c, qsizetype available, qsizetype &searched);

    std::vector<std::pair<qsizetype, qsizetype>> spans_; // start and length of each line
    qsizetype pos_ = 0, cr_ = -1, lf_ = -1;              // lines cut up to pos_; the next CR and LF, -1 none
    qsizetype crSearched_ = 0, lfSearched_ = 0;          // no CR (LF) from pos_ up to here
    qsizetype checked_ = 0;                              // bytes looked at for ASCII
    qsizetype bytesSearched_ = 0;
    bool ascii_ = true;
};

template <typename OnLine>
void ByteLineCutter::feed(const char *d, qsizetype available, bool atEnd, OnLine onLine)
{
    checkAscii(d, available);
    const auto cut = [&](qsizetype length) {
        onLine(QLatin1StringView(d + pos_, length), qsizetype(spans_.size()));
        spans_.emplace_back(pos_, length);
    };
    while (pos_ < available) {
        // A search that found nothing (-1) is made again, as more bytes may have come.
        if (cr_ < pos_)
            cr_ = find(d, '\r', available, crSearched_);
        if (lf_ < pos_)
            lf_ = find(d, '\n', available, lfSearched_);
        const qsizetype end = std::min(cr_ < 0 ? available : cr_, lf_ < 0 ? available : lf_);
        if (end == available || (end == cr_ && end + 1 == available && !atEnd)) {
            // The line's end has not arrived yet, or a CR has whose LF may follow.
            if (!atEnd)
                return;
            cut(available - pos_);
            pos_ = available;
            return;
        }
        cut(end - pos_);
        pos_ = end == cr_ && lf_ == end + 1 ? end + 2 : end + 1;
    }
}

// Reads a whole file in pieces, handing each to the cutter as it arrives, so that its lines are
// cut (and onLine sees each) while the bytes are still in the processor's cache. False when the
// file cannot be opened (errorText says why); a file that cannot be read to its end gives what
// was read.
bool ReadFileCutting(const QString &path, QByteArray &bytes, ByteLineCutter &cutter,
                     const std::function<void(QLatin1StringView line, qsizetype index)> &onLine,
                     QString *errorText = nullptr);

// All lines of a text (a last line without a line end counts; a final line end adds no empty line).
QStringList splitLinesAnyEol(const QByteArray &data);
// The same as views into the text, as the line reader cuts it.
std::vector<QStringView> LineViews(QStringView text);
std::vector<QLatin1StringView> LineViews(QLatin1StringView text);

// Joins lines with CR-LF after each, as every text file of the programs is written: the text,
// and the file's bytes (EncodeText of the whole, so one file has one encoding).
QString joinLinesCrLfText(const QStringList &lines);
QByteArray joinLinesCrLf(const QStringList &lines);

} // namespace tess
