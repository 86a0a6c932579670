#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tess {

class Prompter;

// Reads the leading number of a text as users, project files and commands write it:
// "," or "." as decimal point (the first "," counts as "."), blanks, TABs and line feeds
// anywhere are ignored, an optional sign, an exponent with "E" or "D", and "&H"/"&O"
// for hexadecimal and octal whole numbers. Text that does not start with a number,
// and a value outside the float range, reads 0: the result is always finite.
float TextToNumber(QStringView text);
float TextToNumber(QLatin1StringView text); // the text of Latin-1 bytes
inline float TextToNumber(const QString &text) { return TextToNumber(QStringView(text)); }
// Whether a text's leading number is too large for a float, which TextToNumber reads as 0.
bool NumberTextBeyondFloat(QStringView text);
// Whether a text begins with a number TextToNumber reads (decimal, "&H" or "&O"), rather than
// with a word that it reads as 0.
bool TextHoldsNumber(QStringView text);

// Formats a value with a precision text such as "0.0", "0.00" or "0.000": as many decimals
// as the text has zeros after its ".", "." as decimal separator whatever the locale, a
// leading "-" for negatives, no grouping. The float is taken at its own precision (seven
// significant digits) and rounded half away from zero. A value that rounds to zero is
// written without "-". An infinite or NaN value gives an empty text.
QString FormatNumber(float value, const QString &precisionText);
// The same for a double, taken at fifteen significant digits.
QString FormatDouble(double value, const QString &precisionText);

// A value with up to `significant` significant digits and no fixed decimals, as "%g" writes
// it, but never in exponent form: command lines carry such numbers, and a line's numbers must
// read back (1e+07 is no number there).
QString PlainNumber(double value, int significant);

// Number of decimals a precision text such as "0.000" asks for.
int PrecisionDecimals(const QString &precisionText);

// Cuts a record line into its fields at a one-character delimiter.
// The line is trimmed of blanks; unless the delimiter is TAB, TABs count as blanks.
// With a blank delimiter a run of blanks is one separator; with any other delimiter empty
// fields stay ("a,,b" gives a, "", b) and a trailing delimiter leaves an empty last field.
// Fields carry no surrounding blanks. The result always holds at least one field.
QStringList SplitLine(const QString &line, const QString &delimiter);
QStringList SplitLine(const QString &line, QChar delimiter);
// The same cut as views into the line, for a line whose delimiter is TAB or that holds no TAB
// (the views cannot turn a TAB into a blank); the fields replace what the vector held.
void SplitLineViews(QStringView line, QChar delimiter, std::vector<QStringView> &fields);
void SplitLineViews(QLatin1StringView line, QChar delimiter, std::vector<QLatin1StringView> &fields);

// Capitals as a command line reads its code and its words without quotes: each character by
// its own capital, but a Latin-1 letter whose capital is no Latin-1 character (micro sign, y with
// diaeresis) stays as it is, and no letter becomes two (sharp s stays one), so a word keeps its
// length and still fits the Latin-1 files it is logged to and compared with. The one rule for
// every command: a command that reads a name or a word in capitals reads it so.
QChar CapitalAsRead(QChar c);
QString CapitalsAsRead(const QString &text);

// Path helpers. Both "/" and "\" separate folders (paths read from files may use either).
// The folder part including its last separator; an empty text for a bare name.
QString PathOnly(const QString &path);
// The part after the last separator; the whole text for a bare name.
QString FileNameOnly(const QString &path);
// The path cut after the last "." of its file name, keeping the dot, so that a new
// extension is appended without one. A file name without "." gets a "." appended
// (a dot in a folder name is never taken for the extension).
QString StripExtension(const QString &path);
// The path with every "\" turned into "/".
QString SlashPath(const QString &path);
// Whether two paths name the same file as the system finds them (either separator, relative
// from the current folder); an empty path names none.
bool SameFilePath(const QString &a, const QString &b);
// A path as the system opens it, whole: a relative one is taken from the current folder (its
// leading "./" dropped), so that a log or a project that keeps it still finds the file from
// elsewhere. ".." stays: through a link the folder it leaves may have another parent. Empty
// for a relative path when the current folder has no path (it was removed): there is then no
// file it names.
QString WholePath(const QString &path);
// Whether a text holds a line end (CR or LF): it would split a line of a log or a settings file,
// as a script and the settings reader cut lines at either and at nothing else.
bool HoldsLineEnd(QStringView text);
// The text with every line end shown as "?", so that it stays one line.
QString ShownLineEnds(const QString &text);
// The text with every control character (below a blank, or DEL) shown as "?", as a listing of
// files shows them: for messages.
QString ShownControlCharacters(const QString &text);
// Whether a file name ends in `extension` (".kld"), its letters in either case: one rule for a
// command that adds the extension and the line that logs it. Only ASCII letters match each
// other's case; a sign that folds to one (the Kelvin sign to "k") is another character.
bool EndsWithExtension(const QString &name, QStringView extension);

// Whether a file name matches a pattern in which "*" stands for any run of characters and
// "?" for any one; letter case does not count, every other character stands for itself.
bool MatchesWildcard(const QString &pattern, const QString &name);

// True for an existing ordinary file (not a folder). "*" and "?" in the file name match as
// in a directory listing. Never fails: any error gives false.
bool FileExists(const QString &path);

// Attribute masks of FindFileInTree: with the folder bit the whole tree below the start
// folder is searched, without it the start folder alone.
constexpr int kFolderAttribute = 16;
constexpr int kSystemAttribute = 4;

// Looks for a file (name compared without regard to letter case) in the start folder and,
// with the folder bit in the mask, in every folder below it, level by level: a copy higher
// up wins over one deeper down. Each folder is visited once, so links that loop end.
// Returns the folder path followed by the name as the folder spells it, or an empty text.
QString FindFileInTree(const QString &startFolder, const QString &fileName,
                       int attributeMask = kFolderAttribute);

// The number of a pad name after its first two characters ("SD12" gives 12), rounded to the
// nearest whole number with halves to even.
int PadNumberAfterPrefix(const QString &padName);

// Whether two pad names carry the same pad number: as numbers ("5a", "5b" and "5" are all 5),
// or, when b starts with "SD", by the number after the first two characters of each.
bool SamePadNumber(const QString &a, const QString &b);

// "File <name> not found!" as a warning.
void ReportFileNotFound(Prompter &prompter, const QString &fileName);
// "File <name> exists.  Do you want to replace it?", Yes and No: Yes to replace it.
bool ReplaceFileAnsweredYes(Prompter &prompter, const QString &fileName);

} // namespace tess
