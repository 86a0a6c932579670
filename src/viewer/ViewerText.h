#pragma once

#include <QString>
#include <QStringView>

// Small text and file helpers shared by the viewer and the estimator.
namespace vantrel {

// The leading number of a text, read in double and returned as a single. The first "," counts
// as the decimal point; blanks are skipped; anything unreadable (or beyond a single's range) gives 0.
float TextToNumber(const QString &text);
// The same over a view of a text, or of Latin-1 bytes.
float TextToNumber(QStringView text);
float TextToNumber(QLatin1StringView text);

// What TextToNumber reads of a text, and whether the text is that number and nothing more: a
// text that holds a number and more ("2OO", "1,000.5", "1.5 Ghz") is no number, though
// TextToNumber reads its start; one past a single's range is too large (one too small to tell
// from 0 is 0).
struct NumberScan {
    enum Kind { Number, NotANumber, TooLarge };
    float value = 0.0f;
    Kind kind = NotANumber;
};
NumberScan ScanNumber(const QString &text);

// The general text form of a single: up to 7 significant digits, no trailing zeros,
// exponent form ("1E+09") where the digits run out.
QString generalSingle(float value);
// The same for a double, up to 15 significant digits.
QString generalDouble(double value);

// True when the path names an ordinary file (not a folder, not hidden).
bool FileExists(const QString &path);

// The text after the last "/" or "\"; the whole text when it holds neither.
QString FileNameOnly(const QString &path);

// The folder part of a path, up to and including its last "/" or "\"; empty without one.
QString PathOnly(const QString &path);

// The same two for a path the system gave (a command line, a file dialog), which only "/"
// cuts: a "\" is a character of the name there ("a\b.kld" is one file).
QString NameOfSystemPath(const QString &path);
QString FolderOfSystemPath(const QString &path);

} // namespace vantrel
