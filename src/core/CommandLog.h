#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tess {

class Prompter;
struct ProgramState;
struct Services;

// Run log file name for a start at `when`: "RunLog" + ddMMMyy + "_" + hhmm + ".vud"; from the
// second program started in that minute on, "_" + its number before ".vud".
QString runLogFileName(const QDateTime &when, int number = 1);
// First line of the run log: "*Date=" + ddMMMyyyy + "-" + hh:mm:ss + AM/PM.
QString runLogFirstLine(const QDateTime &when);

// Creates this run's log in `folder` with its first line, under the first name of the minute
// that no file holds yet (a log of another program is never touched), keeps it open for the
// run and records its name and folder in the state. False when it cannot be written: then the
// state holds no log name, so nothing is ever appended to a file of another program.
bool CreateRunLog(ProgramState &state, const QString &folder,
                  const QDateTime &now = QDateTime::currentDateTime());
// The same, and a log that cannot be created is told to the person with its reason, once per run.
bool CreateRunLog(const Services &services, const QString &folder,
                  const QDateTime &now = QDateTime::currentDateTime());

// Full path of the run log, or empty when none was created.
QString runLogPath(const ProgramState &state);

// How the command of a logged line reads a word without quotes: in capitals, as the tokenizer
// gives it, or as typed (the die pad value commands' pad name and value, a tier's net name).
enum class ArgCase { InCapitals, AsTyped };

// One argument of a logged line as the command tokenizer reads it back whole: a text that
// holds a blank, a TAB, ":", a parenthesis or a double quote is written in double quotes, a
// double quote in it doubled ("VDD CORE:1" for VDD CORE:1); an empty text is written "", so
// that the line keeps the word; any other text as it is, so such lines do not change. For a
// command that reads it in capitals, a name with a small letter is written in double quotes
// too ("r7"), so that its replay finds that very name and not a twin spelt in capitals (R7).
QString CommandArg(const QString &text, ArgCase read = ArgCase::InCapitals);
// Names of a logged line joined by ":", each as CommandArg writes it.
QString CommandArgList(const QStringList &names);
// A file name as a file command's line gives it, read back by the same rule the commands read
// names with: as it is, or in double quotes (a quote in it doubled) when read as it is it would
// lose its first or last blanks or begin a quoted name.
QString CommandFileArg(const QString &path);
// The same for a file of a command that adds `extension` (".stch") to a name not ending in it:
// a file chosen in a dialog under another name is written in double quotes followed by the word
// Exact, so that the replay reads and writes that file, not one with the extension added.
QString CommandFileArg(const QString &path, const QString &extension);
// A file name in double quotes followed by the word Exact, whatever it ends in.
QString CommandExactFileArg(const QString &path);
// The same for a command that adds no extension to a name ending in any of `extensions`.
QString CommandFileArg(const QString &path, const QStringList &extensions);

// Whether a file name can stand in a logged line: not with a line end (CR or LF) in it, as it
// would split the line and its rest would run as a command on replay. Any other character (a
// TAB, another control character) stands in the line and is read back whole. When it cannot,
// the person is told so.
bool FileNameLoggable(Prompter &prompter, const QString &path);

// Records one command line: appends it to CommandHistory and to the run log file (CR-LF, UTF-8),
// and shows it numbered in the history box. A line that cannot be written to the file
// never stops the caller; the person is warned once per run, and no later line of the run goes
// into the file, which so ends with the last line the run could keep; so does a line holding a
// line end, which would be two lines there. Either way the log is noted as not written
// (NoteUnwrittenFile), and the state keeps it and its first lost line, so that the run ends
// failing and says which. While ProgramState::HeldLog is set the line goes there instead.
void LogCommand(const Services &services, const QString &line);

// What a run whose log lost lines says at its end, one text a line: the log and the first
// line it lost (cut to its first 200 characters, line ends shown as "?"). Empty when the log
// lost nothing: the run's status is then its own.
QStringList RunLogLossLines(const ProgramState &state);

} // namespace tess
