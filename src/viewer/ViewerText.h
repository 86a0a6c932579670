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
