#pragma once

#include <QString>
#include <QStringList>

namespace tess {

// One command line split into its parts: SHORT>LongName=arguments.
// Each call of ExecuteCommand splits its own line into its own CommandSplit, so a command
// run from inside another (a function key, a script line) cannot overwrite the caller's.
struct CommandSplit {
    QString code;            // upper case
    QString args;            // text after the first "=", trimmed of blanks, case kept
    QString longName;        // text between the first ">" and the "=", trimmed of blanks, case kept
    QStringList tokens;      // plain tokens, upper case, empty ones dropped
    QStringList parenTokens; // tokens written inside "(" and ")", upper case

    bool hasArgs() const { return !tokens.isEmpty() || !parenTokens.isEmpty(); }
};

// Cuts an argument text into plain and parenthesised tokens. Blanks (outside parentheses),
// ":" and ")" separate; "," never does; TABs are dropped; a "(" switches to the
// parenthesised list until its ")". A token that begins with a double quote runs to the next
// lone double quote and is taken whole, case kept: blanks, TABs, ":" and parentheses in it
// are its own, a doubled quote is one quote, and it is kept even when empty (names with
// such characters are logged so, see CommandArg). Never fails.
void SplitCommandArgs(const QString &argText, QStringList &tokens, QStringList &parenTokens);

// Splits a whole command line. False for an empty line (no command).
bool SplitCommandLine(const QString &line, CommandSplit &out);

// A key binding (FKEYn=line): its code, and its argument text as typed (blanks at the ends
// dropped), never cut into tokens. False for any other line.
bool SplitKeyBinding(const QString &line, CommandSplit &out);

// The head of the key binding that begins at `from` in `line`: its code and long name as
// SplitCommandLine reads them, and where its argument text begins (the blanks after "="
// skipped). False when the text there is no key binding. Only the head is read, so the levels
// of a line of keys bound to keys are read in one pass over the one text.
struct KeyBindingHead {
    QString code;
    QString longName;
    qsizetype argsBegin = 0;
};
bool ReadKeyBindingHead(const QString &line, qsizetype from, KeyBindingHead &out);

// The number check of command arguments: only digits, "+" and "-" (and "." and "," unless
// integerOnly). True for the empty text.
bool IsNumberText(const QString &text, bool integerOnly);

// Text with the blanks (not other white space) at both ends removed.
QString trimBlanks(const QString &text);

} // namespace tess
