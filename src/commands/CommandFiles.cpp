#include "commands/CommandFiles.h"

#include "commands/CommandContext.h"
#include "commands/CommandLine.h"
#include "core/CommandLog.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "netlist/LoadAnswers.h"

namespace tess {

QString CommandWorkFolder(ProgramState &state)
{
    if (state.WorkFolder.isEmpty())
        state.WorkFolder = programFolder() + QLatin1Char('/');
    return state.WorkFolder;
}

std::optional<QString> CommandFileName(const QString &args, bool *exact)
{
    return CommandFileName(args, exact, nullptr);
}

std::optional<QString> CommandFileName(const QString &args, bool *exact, QString *words)
{
    if (exact)
        *exact = false;
    if (words)
        words->clear();
    if (!args.startsWith(QLatin1Char('"')))
        return args.isEmpty() ? std::nullopt : std::optional<QString>(args);
    QString name;
    qsizetype i = 1;
    for (;; ++i) {
        if (i >= args.size())
            return std::nullopt; // the quote is never closed
        if (args[i] != QLatin1Char('"')) {
            name.append(args[i]);
        } else if (i + 1 < args.size() && args[i + 1] == QLatin1Char('"')) {
            name.append(QLatin1Char('"'));
            ++i;
        } else {
            break;
        }
    }
    // Blanks may follow the closing quote; of words only Exact, after a blank, where it is taken.
    qsizetype end = args.size();
    while (end > i + 1 && args[end - 1] == QLatin1Char(' '))
        --end;
    const QString rest = args.mid(i + 1, end - i - 1);
    if (!rest.isEmpty()) {
        qsizetype k = 0;
        while (k < rest.size() && rest[k] == QLatin1Char(' '))
            ++k;
        if (k == 0)
            return std::nullopt;
        qsizetype wordEnd = k;
        while (wordEnd < rest.size() && rest[wordEnd] != QLatin1Char(' '))
            ++wordEnd;
        const bool exactWord = exact && rest.mid(k, wordEnd - k).compare(QLatin1String("Exact"), Qt::CaseInsensitive) == 0;
        if (exactWord)
            *exact = true;
        if (words) {
            qsizetype w = exactWord ? wordEnd : k;
            while (w < rest.size() && rest[w] == QLatin1Char(' '))
                ++w;
            *words = rest.mid(w);
        }
        else if (!exactWord || wordEnd != rest.size())
            return std::nullopt;
    }
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString CommandExportName(const ProgramState &state, const QString &args, const QString &extension)
{
    if (!args.isEmpty())
        return args;
    if (state.CurrentProjectFile.size() < 3)
        return QString();
    return state.CurrentProjectFile.left(state.CurrentProjectFile.size() - 3) + extension;
}

namespace {
// The commands whose argument is one file name, and of them those that take a bare name from
// the current folder.
const QStringList kFileCodes = {
    QStringLiteral("FLP"),      QStringLiteral("FSPA"),      QStringLiteral("FEKLDA"), QStringLiteral("FECSVA"),
    QStringLiteral("FEDSA"),    QStringLiteral("FEDXFA"),    QStringLiteral("FSPLA"),  QStringLiteral("FLPL"),
    QStringLiteral("FLPLA"),    QStringLiteral("FLNL"),      QStringLiteral("FIKLDAPL"), QStringLiteral("FIKLDAPLA"),
    QStringLiteral("NLX"),      QStringLiteral("NLXU"),      QStringLiteral("SDL"),    QStringLiteral("SDSSF"),
    QStringLiteral("SDLSF"),    QStringLiteral("DXFBSF"),    QStringLiteral("DXFSSF"), QStringLiteral("PREVIEW"),
    QStringLiteral("PRINT"),    QStringLiteral("PRINTL"),    QStringLiteral("RUN"),    QStringLiteral("FIKLD"),
    QStringLiteral("FICSV"),    QStringLiteral("FLDP"),      QStringLiteral("FCNP"),
};
const QStringList kBareFromCurrentFolder = {QStringLiteral("FIKLD"), QStringLiteral("FICSV"),
                                            QStringLiteral("FLDP"), QStringLiteral("FCNP")};
// The loaders whose quoted name may be followed by the answers to their questions.
const QStringList kAnsweringCodes = {QStringLiteral("FLPL"), QStringLiteral("FIKLDAPL"), QStringLiteral("FLDP")};

// The line of one command that is not a key binding, with its file name made whole.
QString OneLineWithWholeFileName(const QString &line)
{
    CommandSplit cmd;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || !SplitCommandLine(line, cmd) || !kFileCodes.contains(cmd.code))
        return line;
    bool exact = false;
    // A loader's answers follow its quoted name; they stay as they are.
    QString words;
    const bool answered = kAnsweringCodes.contains(cmd.code);
    const std::optional<QString> name = CommandFileName(cmd.args, &exact, answered ? &words : nullptr);
    if (!name || name->startsWith(QLatin1Char('/')))
        return line;
    const bool bare = !name->contains(QLatin1Char('/')) && !name->contains(QLatin1Char('\\'));
    if (bare && !kBareFromCurrentFolder.contains(cmd.code))
        return line;
    if (!words.isEmpty()) {
        // A bare name of the program folder is no name of the current folder.
        const std::optional<LoadAnswers> answers = ReadLoadAnswerWords(words);
        if (!answers || (bare && (answers->programFolder || answers->toProgramFolder)))
            return line;
    }
    const QString whole = WholePath(*name);
    // Without a current folder the line stays as typed (with the name dropped it would be the
    // command's form without a name): run, it fails as the command does.
    if (whole.isEmpty())
        return line;
    if (!words.isEmpty()) {
        QString quoted = whole;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return line.left(eq + 1) + QLatin1Char('"') + quoted + QLatin1Char('"') + (exact ? QStringLiteral(" Exact ") : QStringLiteral(" ")) + words;
    }
    return line.left(eq + 1) + (exact ? CommandExactFileArg(whole) : CommandFileArg(whole));
}

// Whether text[b, e) names a key binding as the interpreter reads a code: trimmed of blanks, up
// to its ">", upper-cased, beginning with "FKEY". Only f, k, e and y upper-case to those
// letters, so the test needs no copy.
bool namesKeyBinding(const QString &text, qsizetype b, qsizetype e)
{
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    static constexpr char kKey[] = "FKEY";
    for (int k = 0; k < 4; ++k, ++b) {
        if (b >= e)
            return false;
        const char16_t c = text.at(b).unicode();
        if (c != char16_t(kKey[k]) && c != char16_t(kKey[k] + ('a' - 'A')))
            return false;
    }
    return true;
}

} // namespace

QString LineWithWholeFileName(const QString &line)
{
    // A key bound to a key binding: the innermost line is the one that runs. The bindings in
    // front of it are stepped over in one pass, each read as the interpreter splits a line
    // (argument text trimmed of blanks), so a line of any depth costs its length and no stack.
    // A key line is made whole once, at its outermost key; its levels are places in the result.
    qsizetype begin = 0;
    qsizetype end = line.size();
    bool trimmed = false;
    const auto walk = [&](QString *kept) {
        begin = 0;
        end = line.size();
        for (;;) {
            const qsizetype eq = line.indexOf(QLatin1Char('='), begin);
            if (eq < 0 || eq >= end || !namesKeyBinding(line, begin, eq))
                return;
            if (kept)
                *kept += QStringView(line).mid(begin, eq + 1 - begin);
            begin = eq + 1;
            const qsizetype from = begin, to = end;
            while (begin < end && line.at(begin) == QLatin1Char(' '))
                ++begin;
            while (end > begin && line.at(end - 1) == QLatin1Char(' '))
                --end;
            trimmed = trimmed || begin != from || end != to;
        }
    };
    walk(nullptr);
    if (begin == 0)
        return OneLineWithWholeFileName(line);
    const QString inner = line.mid(begin, end - begin);
    const QString innerWhole = OneLineWithWholeFileName(inner);
    if (!trimmed)
        return innerWhole == inner ? line : line.left(begin) + innerWhole;
    QString kept;
    walk(&kept);
    return kept + innerWhole;
}

QString ResolveCommandFileName(ProgramState &state, const QString &name, const QString &extension)
{
    const QString folder = CommandWorkFolder(state);
    QString path = name;
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'))) {
        path = folder;
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        path += name;
    }
    if (!extension.isEmpty() && !EndsWithExtension(path, extension))
        path += extension.toLower();
    // The log and the project keep the name: relative, it would name another file from elsewhere.
    return WholePath(path);
}

bool CommandFileUsable(CommandContext &ctx, const QString &given, const QString &path)
{
    if (path.isEmpty()) {
        ctx.prompter.message(QStringLiteral("The file name %1 cannot be made whole: the current folder no longer "
                                            "exists or cannot be read.")
                                 .arg(ShownControlCharacters(given)),
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    return FileNameLoggable(ctx.prompter, path);
}

} // namespace tess
