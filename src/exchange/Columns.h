#pragma once

#include <QString>

namespace tess {

// One line of an exchange file laid out in columns for the human reader. Readers split at
// runs of blanks, so a text longer than its column is written whole and keeps at least one
// blank between it and its neighbours: a cut name or net would attach a wire to the wrong
// pad, and a number that filled its column would join the word before it.
class ColumnLine {
public:
    // A fixed piece of the line, written as it stands.
    ColumnLine &text(const QString &t);
    ColumnLine &text(const char *t) { return text(QString::fromLatin1(t)); }
    // The text aligned right in n characters (blanks in front).
    ColumnLine &right(const QString &t, int n);
    // The text aligned left in n characters (blanks behind).
    ColumnLine &left(const QString &t, int n);

    const QString &str() const { return m_line; }
    operator QString() const { return m_line; }

private:
    void separate(const QString &next);

    QString m_line;
    bool m_filled = false; // the last column was filled to its edge
};

} // namespace tess

#include <QByteArray>
#include <QStringList>

namespace tess {

// The bytes of a text file written by the exchange writers: every line ended by CR-LF,
// single-byte (Latin-1) when every character fits, UTF-8 otherwise.
QByteArray exchangeFileBytes(const QStringList &lines);
// The lines of a text file as the exchange readers take it: CR-LF, LF or CR line ends;
// valid UTF-8 holding non-ASCII bytes read as UTF-8, anything else as Latin-1.
QStringList exchangeFileLines(const QByteArray &bytes);

} // namespace tess
