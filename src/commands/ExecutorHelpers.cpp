#include "commands/ExecutorHelpers.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <QSet>

namespace tess {

std::optional<float> numberToken(const QString &token, bool integerOnly)
{
    if (!IsNumberText(token, integerOnly))
        return std::nullopt;
    return TextToNumber(token);
}

std::optional<bool> yesNoArgument(const CommandSplit &cmd, bool missingMeansYes)
{
    if (!cmd.hasArgs())
        return missingMeansYes ? std::optional<bool>(true) : std::nullopt;
    if (!hasCounts(cmd, 1, 0) || cmd.tokens[0].isEmpty())
        return std::nullopt;
    const QChar first = CapitalAsRead(cmd.tokens[0].at(0));
    if (first == QLatin1Char('Y'))
        return true;
    if (first == QLatin1Char('N'))
        return false;
    return std::nullopt;
}

int findPadByName(const ProgramState &state, const QString &name)
{
    return findNameIndex(
        int(state.Pads.size()), [&](int i) -> const QString & { return state.Pads[size_t(i)].PadName; }, name);
}

int findPadByNumber(const ProgramState &state, const QString &token)
{
    for (size_t i = 0; i < state.Pads.size(); ++i)
        if (SamePadNumber(state.Pads[i].PadName, token))
            return int(i);
    return -1;
}

bool selectNamedPads(ProgramState &state, const QStringList &names)
{
    std::vector<bool> chosen(state.Pads.size(), false);
    for (const QString &n : names) {
        const int i = findPadByName(state, n);
        if (i < 0)
            return false;
        chosen[size_t(i)] = true;
    }
    for (size_t i = 0; i < state.Pads.size(); ++i)
        state.Pads[i].Selected = chosen[i] ? QStringLiteral("Y") : QString();
    return true;
}

// Marks exactly the pads whose names the tokens give (each token exact, or failing that
// ignoring case) and clears every other mark; names no pad has are passed over.
bool anyPadNamed(const ProgramState &s, const QStringList &names)
{
    for (const QString &n : names)
        for (const DiePad &p : s.Pads)
            if (p.PadName == n || p.PadName.compare(n, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void markNamedPads(ProgramState &s, const QStringList &names)
{
    QSet<QString> present;
    QHash<QString, QString> firstFolded; // case-folded name -> the first pad name spelt so
    for (const DiePad &p : s.Pads) {
        present.insert(p.PadName);
        const QString f = p.PadName.toCaseFolded();
        if (!firstFolded.contains(f))
            firstFolded.insert(f, p.PadName);
    }
    QSet<QString> chosen;
    for (const QString &n : names) {
        if (present.contains(n))
            chosen.insert(n);
        else if (const auto it = firstFolded.constFind(n.toCaseFolded()); it != firstFolded.constEnd())
            chosen.insert(*it);
    }
    for (DiePad &p : s.Pads)
        p.Selected = chosen.contains(p.PadName) ? QStringLiteral("Y") : QString();
}

float userDxToPicture(const ProgramState &state, float dx)
{
    return state.ScaleX * dx;
}

float userDyToPicture(const ProgramState &state, float dy)
{
    return -state.ScaleY * dy;
}

namespace {

// The blank- or colon-separated word at `i` (leading blanks passed over), as typed; a word in
// double quotes is read as the tokenizer reads it (one word, quotes taken off, a doubled quote
// one quote). `i` moves past the word and the one separator after it.
QString takeWord(const QString &args, qsizetype &i, bool *quoted = nullptr)
{
    const qsizetype n = args.size();
    while (i < n && args[i] == QLatin1Char(' '))
        ++i;
    QString word;
    if (i < n && args[i] == QLatin1Char('"')) {
        if (quoted)
            *quoted = true;
        for (++i; i < n; ++i) {
            if (args[i] != QLatin1Char('"')) {
                word.append(args[i]);
            } else if (i + 1 < n && args[i + 1] == QLatin1Char('"')) {
                word.append(QLatin1Char('"'));
                ++i;
            } else {
                ++i;
                break;
            }
        }
        if (i < n && (args[i] == QLatin1Char(' ') || args[i] == QLatin1Char(':')))
            ++i;
        return word;
    }
    if (quoted)
        *quoted = false;
    const qsizetype b = i;
    while (i < n && args[i] != QLatin1Char(' ') && args[i] != QLatin1Char(':'))
        ++i;
    word = args.mid(b, i - b);
    if (i < n)
        ++i;
    return word;
}

} // namespace

QString argsAfterWords(const QString &args, int n)
{
    qsizetype i = 0;
    for (int w = 0; w < n; ++w)
        takeWord(args, i);
    const QString rest = args.mid(i);
    // A rest that is one quoted word is that word; any other rest stays as typed.
    qsizetype k = 0;
    bool quoted = false;
    const QString word = takeWord(rest, k, &quoted);
    if (quoted && trimBlanks(rest.mid(k)).isEmpty())
        return word;
    return rest;
}

QString firstWordAsTyped(const QString &args)
{
    qsizetype i = 0;
    return takeWord(args, i);
}

std::vector<QString> selectionMarks(const ProgramState &s)
{
    std::vector<QString> marks;
    marks.reserve(s.Pads.size());
    for (const DiePad &p : s.Pads)
        marks.push_back(p.Selected);
    return marks;
}

bool restoreSelectionMarks(ProgramState &s, const std::vector<QString> &marks)
{
    if (marks.size() != s.Pads.size())
        return false;
    bool changed = false;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (s.Pads[i].Selected != marks[i]) {
            s.Pads[i].Selected = marks[i];
            changed = true;
        }
    }
    return changed;
}

} // namespace tess
