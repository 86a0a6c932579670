/*
 * Turns file bytes into text and back, and cuts text or bytes into lines at CR, LF or CR-LF.
 * Decoding chooses Latin-1 or UTF-8 from the bytes alone and encoding chooses again from the
 * characters alone, so neither is told what the other chose. LineReader and linesOf cut a whole
 * text, while ByteLineCutter cuts bytes that are still arriving from ReadFileCutting. These
 * cutters remember where the next CR and LF stand and search again only after passing them, and
 * their rule for a CR-LF pair has to stay the same.
 */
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

bool ReadsAsLatin1(const QByteArray &bytes, QString *utf8Text)
{
    // Eight bytes at a time: most files are ASCII through and through.
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool ascii = true;
    // A byte above 127 has its top bit set, so one mask tests eight bytes. Of 11 bytes, this loop
    // takes 0 to 7 and the next one 8 to 10.
    for (; ascii && i + 8 <= n; i += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, as p + i need not be aligned for a
        // quint64.
        std::memcpy(&word, p + i, 8);
        ascii = (word & 0x8080808080808080ull) == 0;
    }
    for (; ascii && i < n; ++i)
        ascii = uchar(p[i]) < 128;
    if (ascii)
        return true;
    // Stateless: an incomplete sequence at the end is an error, not something to wait for.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A lone byte E9 is an incomplete UTF-8 sequence and lands here, so it reads as Latin-1; the
    // pair C3 A9 decodes without error and reads as UTF-8.
    if (utf8.hasError())
        return true;
    if (utf8Text)
        *utf8Text = std::move(text);
    return false;
}

QString DecodeText(const QByteArray &bytes)
{
    QString text;
    if (ReadsAsLatin1(bytes, &text))
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray EncodeText(const QString &text)
{
    // One character above U+00FF turns the whole text into UTF-8: U+00E9 alone becomes the byte
    // E9, but beside U+20AC it becomes C3 A9.
    return FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
}

bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString();
        // A failed read leaves no earlier content in the caller's buffer.
        bytes.clear();
        return false;
    }
    bytes = f.readAll();
    return true;
}

bool ReadTextFile(const QString &path, QString &text, QString *errorText)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, errorText)) {
        text.clear();
        return false;
    }
    text = DecodeText(bytes);
    return true;
}

bool LineReader::open(const QString &path, QString *errorText)
{
    pos_ = 0;
    // Places found in an earlier text mean nothing in the new one; -1 lies before every position,
    // so the first line searches for both.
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
        // The text's size stands for "none left": no line starts beyond it, so a character that is
        // missing is not searched for again at every line.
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
    // In "a\r\nb" the CR is at 1 and the LF at 2, so the next line starts at 3. In "a\n\rb" the LF
    // comes first and only it is skipped, which leaves an empty line before the CR. At the end of
    // the text there is nothing to skip.
    if (pos_ < n)
        pos_ += end == nextCr_ && nextLf_ == end + 1 ? 2 : 1;
    return text.sliced(start, end - start);
}

namespace {
// Where the character c is first found at or after from, or -1.
qsizetype findFrom(QStringView text, char16_t c, qsizetype from) { return text.indexOf(QChar(c), from); }
qsizetype findFrom(QLatin1StringView text, char16_t c, qsizetype from)
{
    if (from >= text.size())
        return -1; // an empty view may have no data, which memchr must not be given
    const char *d = text.latin1();
    const void *hit = std::memchr(d + from, int(c), size_t(text.size() - from));
    return hit ? static_cast<const char *>(hit) - d : -1;
}

template <typename View>
std::vector<View> linesOf(View text)
{
    std::vector<View> lines;
    const qsizetype n = text.size();
    qsizetype pos = 0, nextCr = -1, nextLf = -1;
    while (pos < n) {
        // Each search runs again only once the lines have passed what it found last.
        if (nextCr < pos && (nextCr = findFrom(text, u'\r', pos)) < 0)
            nextCr = n;
        if (nextLf < pos && (nextLf = findFrom(text, u'\n', pos)) < 0)
            nextLf = n;
        const qsizetype end = std::min(nextCr, nextLf);
        lines.push_back(text.sliced(pos, end - pos));
        // For a last line without a line end this goes one past n, which just ends the loop. "a\n"
        // gives pos 2, equal to n, so no empty line follows.
        pos = end < n && end == nextCr && nextLf == end + 1 ? end + 2 : end + 1;
    }
    return lines;
}
} // namespace

// Goes on from checked_, where the last piece ended, so each byte is tested once however the file
// is split. After the first byte above 127 neither loop runs again.
void ByteLineCutter::checkAscii(const char *d, qsizetype available)
{
    for (; ascii_ && checked_ + 8 <= available; checked_ += 8) {
        quint64 word;
        std::memcpy(&word, d + checked_, 8);
        ascii_ = (word & 0x8080808080808080ull) == 0;
    }
    for (; ascii_ && checked_ < available; ++checked_)
        ascii_ = uchar(d[checked_]) < 128;
}

qsizetype ByteLineCutter::find(const char *d, char c, qsizetype available, qsizetype &searched)
{
    // Bytes before searched are known not to hold c, so after a miss only newly arrived bytes are
    // looked at. A hit leaves searched alone, because the caller keeps the place until pos_ has
    // passed it.
    const qsizetype from = std::max(pos_, searched);
    if (from >= available)
        return -1;
    const void *hit = std::memchr(d + from, c, size_t(available - from));
    if (!hit) {
        bytesSearched_ += available - from;
        searched = available;
        return -1;
    }
    const qsizetype at = static_cast<const char *>(hit) - d;
    // The byte that matched counts too: a search from 10 that hits at 14 looked at 5 bytes.
    bytesSearched_ += at + 1 - from;
    return at;
}

// The cutter is not reset here, so it must come in unused: its positions count from the first byte
// of this file. The views given to onLine point into bytes, whose data may move when the rest is
// appended.
bool ReadFileCutting(const QString &path, QByteArray &bytes, ByteLineCutter &cutter,
                     const std::function<void(QLatin1StringView line, qsizetype index)> &onLine,
                     QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (errorText)
            *errorText = f.errorString();
        bytes.clear();
        return false;
    }
    // Made at the full size at once, so the buffer stays in place during the loop.
    bytes = QByteArray(qsizetype(std::max<qint64>(f.size(), 0)), Qt::Uninitialized);
    qsizetype got = 0;
    constexpr qsizetype piece = 256 * 1024;
    while (got < bytes.size()) {
        const qint64 n = f.read(bytes.data() + got, std::min(piece, bytes.size() - got));
        // Covers a read error as well as a file that turned out shorter than its size said.
        if (n <= 0)
            break;
        got += qsizetype(n);
        cutter.feed(bytes.constData(), got, false, onLine);
    }
    // Drops the tail that was never filled, before anything is appended behind it.
    bytes.truncate(got);
    // What a file that grew while it was read, or one of no known size, holds beyond.
    bytes += f.readAll();
    // Needed even when no bytes were added: only atEnd releases a last line without a line end, or
    // one whose CR was the last byte so far.
    cutter.feed(bytes.constData(), bytes.size(), true, onLine);
    return true;
}

std::vector<QLatin1StringView> ByteLineCutter::lines(const char *d) const
{
    std::vector<QLatin1StringView> out;
    out.reserve(spans_.size());
    // The spans are offsets, so d must be the start of the same bytes that were fed, wherever they
    // lie now.
    for (const auto &[start, length] : spans_)
        out.emplace_back(d + start, length);
    return out;
}

std::vector<QStringView> LineViews(QStringView text) { return linesOf(text); }
std::vector<QLatin1StringView> LineViews(QLatin1StringView text) { return linesOf(text); }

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
    // Two more for each CR-LF: the lines "ab" and "c" need 4 + 3 = 7 characters.
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString out;
    out.reserve(size); // made at its size, not grown line by line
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
