/*
 * Splits a command line of the form code>long name=arguments into its parts. SplitCommandLine cuts
 * at the first "=" and has SplitCommandArgs sort the argument text into tokens outside and inside
 * round brackets. A key binding's argument is a command line itself, so SplitKeyBinding keeps it
 * whole and leaves the token lists empty. SplitCommandLine would accept a key binding as well, so
 * a caller that tells them apart tries SplitKeyBinding first.
 */
#include "commands/CommandLine.h"

#include "core/TextHelpers.h"

namespace tess {

QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

void SplitCommandArgs(const QString &argText, QStringList &tokens, QStringList &parenTokens)
{
    // JustClosed lasts only while a ")" is handled: it ends the token in the bracket list before
    // text goes to the plain list again.
    enum class Bracket { Outside, Inside, JustClosed };
    Bracket state = Bracket::Outside;
    bool separator = false;
    // The token being built is the last of its list; `quoted` marks tokens read in quotes.
    QStringList plain{QString()};
    QStringList paren{QString()};
    QList<bool> plainQuoted{false};
    QList<bool> parenQuoted{false};

    for (qsizetype i = 0; i < argText.size(); ++i) {
        const QChar c = argText.at(i);
        if (c == QLatin1Char('"')) {
            QStringList &list = state == Bracket::Inside ? paren : plain;
            QList<bool> &quoted = state == Bracket::Inside ? parenQuoted : plainQuoted;
            // A quote opens a quoted token only where the token is still empty; in ab"c it is an
            // ordinary character. Inside quotes, blanks, colons and brackets lose their meaning,
            // and an unclosed quote runs to the end of the text.
            if (list.last().isEmpty() && !quoted.last()) {
                // A quoted token: everything up to the lone closing quote is its own.
                quoted.last() = true;
                for (++i; i < argText.size(); ++i) {
                    if (argText.at(i) != QLatin1Char('"')) {
                        list.last().append(argText.at(i));
                    } else if (i + 1 < argText.size() && argText.at(i + 1) == QLatin1Char('"')) {
                        list.last().append(QLatin1Char('"'));
                        ++i;
                    } else {
                        break;
                    }
                }
                continue;
            }
        }
        // An opening bracket does not end the plain token before it: A(1)B gives the plain token
        // AB and the bracket token 1.
        if (c == QLatin1Char('(')) {
            state = Bracket::Inside;
            continue;
        }
        // Blanks separate only outside brackets, colons everywhere: (1 2:3) gives "1 2" and "3".
        if (c == QLatin1Char(')')) {
            separator = true;
            state = Bracket::JustClosed;
        } else if (c == QLatin1Char(' ') && state != Bracket::Inside) {
            separator = true;
        } else if (c == QLatin1Char(':')) {
            separator = true;
        } else if (c == QLatin1Char('\t')) {
            continue;
        }
        if (separator) {
            if (state == Bracket::Outside) {
                plain.append(QString());
                plainQuoted.append(false);
            } else {
                paren.append(QString());
                parenQuoted.append(false);
                if (state == Bracket::JustClosed)
                    state = Bracket::Outside;
            }
            separator = false;
        } else if (state == Bracket::Inside) {
            paren.last().append(c);
        } else {
            plain.last().append(c);
        }
    }

    tokens.clear();
    parenTokens.clear();
    // Unquoted empty tokens, as runs of blanks leave them, are dropped; a quoted empty one stays
    // and holds its position. Quoted text also skips CapitalsAsRead.
    for (qsizetype k = 0; k < plain.size(); ++k)
        if (plainQuoted[k])
            tokens.append(plain[k]);
        else if (!plain[k].isEmpty())
            tokens.append(CapitalsAsRead(plain[k]));
    for (qsizetype k = 0; k < paren.size(); ++k)
        if (parenQuoted[k])
            parenTokens.append(paren[k]);
        else if (!paren[k].isEmpty())
            parenTokens.append(CapitalsAsRead(paren[k]));
}

bool SplitCommandLine(const QString &line, CommandSplit &out)
{
    out = CommandSplit();
    if (line.isEmpty())
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        out.code = trimBlanks(CapitalsAsRead(line.left(eq)));
        out.args = trimBlanks(line.mid(eq + 1));
        SplitCommandArgs(out.args, out.tokens, out.parenTokens);
    } else {
        out.code = CapitalsAsRead(line);
    }
    const qsizetype gt = out.code.indexOf(QLatin1Char('>'));
    if (gt >= 0) {
        // The first ">" of the code's text, found in the line itself: upper case may change
        // the length of a text (a sharp s becomes two letters).
        const qsizetype end = eq >= 0 ? eq : line.size();
        // In "ab>Long name=1" the ">" is at 2 and the end at 12, so the 9 characters from 3 on are
        // the long name.
        const qsizetype at = line.indexOf(QLatin1Char('>'));
        out.longName = trimBlanks(line.mid(at + 1, end - at - 1));
        out.code = trimBlanks(out.code.left(gt));
    }
    return true;
}

// Only the text from `from` through the next "=" is split, so stepping through keys bound to keys
// does not split the rest each time. argsBegin is a place in the whole line and can serve as the
// next `from`: for "FKEY1= X=2" it is 7. On false, `out` is untouched.
bool ReadKeyBindingHead(const QString &line, qsizetype from, KeyBindingHead &out)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='), from);
    CommandSplit head;
    if (eq < 0 || !SplitCommandLine(line.mid(from, eq + 1 - from), head) || !head.code.startsWith(QLatin1String("FKEY")))
        return false;
    out.code = head.code;
    out.longName = head.longName;
    out.argsBegin = eq + 1;
    while (out.argsBegin < line.size() && line.at(out.argsBegin) == QLatin1Char(' '))
        ++out.argsBegin;
    return true;
}

bool SplitKeyBinding(const QString &line, CommandSplit &out)
{
    KeyBindingHead head;
    if (!ReadKeyBindingHead(line, 0, head))
        return false;
    out = CommandSplit();
    out.code = head.code;
    out.longName = head.longName;
    out.args = trimBlanks(line.mid(head.argsBegin));
    return true;
}

// Checks characters only, not their order or number: an empty text, "+-" or "1-2" passes, so true
// does not mean that the text converts to a number.
bool IsNumberText(const QString &text, bool integerOnly)
{
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            continue;
        if (!integerOnly && (c == QLatin1Char('.') || c == QLatin1Char(',')))
            continue;
        return false;
    }
    return true;
}

} // namespace tess
