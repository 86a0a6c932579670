#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Small text and file helpers shared by the viewer and the estimator.
namespace vantrel {

// Cuts a line into tokens at the separator. With a blank separator TABs count as blanks and a
// run of blanks is one separator; otherwise two separators in a row give an empty token.
// An empty or blank line gives one empty token.
QStringList SplitLine(const QString &line, const QString &separator);

// The leading number of a text, read in double and returned as a single. The first "," counts
// as the decimal point; blanks are skipped; anything unreadable (or beyond a single's range) gives 0.
float TextToNumber(const QString &text);
// The same over a view of a text, or of Latin-1 bytes.
float TextToNumber(QStringView text);
float TextToNumber(QLatin1StringView text);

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
