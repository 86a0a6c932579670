#include "commands/CommandLine.h"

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

namespace {

// Upper case as the single-byte texts have it: a Latin-1 letter whose capital is no Latin-1
// character (micro sign, sharp s, y with diaeresis) stays as it is, so a token keeps its length
// and still fits the Latin-1 files it is logged to and compared with.
QString upperToken(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar up = c.toUpper();
        if (c.unicode() > 0xFF || up.unicode() <= 0xFF)
            c = up;
    }
    return out;
}

} // namespace

void SplitCommandArgs(const QString &argText, QStringList &tokens, QStringList &parenTokens)
{
    enum class Bracket { Outside, Inside, JustClosed };
    Bracket state = Bracket::Outside;
    bool separator = false;
    QStringList plain{QString()};
    QStringList paren{QString()};

    for (const QChar c : argText) {
        if (c == QLatin1Char('(')) {
            state = Bracket::Inside;
            continue;
        }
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
            } else {
                paren.append(QString());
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
    for (const QString &t : std::as_const(plain))
        if (!t.isEmpty())
            tokens.append(upperToken(t));
    for (const QString &t : std::as_const(paren))
        if (!t.isEmpty())
            parenTokens.append(upperToken(t));
}

bool SplitCommandLine(const QString &line, CommandSplit &out)
{
    out = CommandSplit();
    if (line.isEmpty())
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        out.code = trimBlanks(line.left(eq).toUpper());
        out.args = trimBlanks(line.mid(eq + 1));
        SplitCommandArgs(out.args, out.tokens, out.parenTokens);
    } else {
        out.code = line.toUpper();
    }
    const qsizetype gt = out.code.indexOf(QLatin1Char('>'));
    if (gt >= 0)
        out.code = trimBlanks(out.code.left(gt));
    return true;
}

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
