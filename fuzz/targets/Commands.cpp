// Targets of the command language: the tokenizer, the interpreter on a small design, and the
// replay of a run log.
#include "FuzzTargets.h"
#include "FuzzSession.h"

#include "commands/CommandFiles.h"
#include "commands/CommandLine.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "commands/ScriptRunner.h"
#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/TextHelpers.h"
#include "netlist/LoadAnswers.h"

#include <cstdlib>

namespace tess::fuzz {

void runCommandLine(const QByteArray &data)
{
    for (const QString &line : splitLinesAnyEol(data)) {
        CommandSplit cmd;
        if (!SplitCommandLine(line, cmd))
            continue;
        CommandTable::find(cmd.code);
        for (const QString &t : cmd.tokens)
            IsNumberText(t, false);
        for (const QString &t : cmd.parenTokens)
            IsNumberText(t, true);
        trimBlanks(cmd.args);
        // The executors' readers of names as typed, quoted or not.
        firstWordAsTyped(cmd.args);
        argsAfterWords(cmd.args, 1);
        argsAfterWords(cmd.args, 2);
        // The file name reader: a name logged as a file line writes it reads back the same.
        if (const std::optional<QString> name = CommandFileName(cmd.args))
            if (CommandFileName(CommandFileArg(*name)) != name)
                std::abort();
        // A loader's answers after its quoted name: answers read are written as words that read
        // back to the same answers, after the same name.
        bool exact = false;
        QString words;
        if (const std::optional<QString> name = CommandFileName(cmd.args, &exact, &words))
            if (const std::optional<LoadAnswers> answers = ReadLoadAnswerWords(words)) {
                const QString ext = exact ? QStringLiteral(".pinlist") : QString();
                bool exactAgain = false;
                QString wordsAgain;
                const std::optional<QString> again = CommandFileName(LoadLineArg(*name, ext, *answers), &exactAgain, &wordsAgain);
                if (again != name || ReadLoadAnswerWords(wordsAgain) != answers
                    || (answers->any() && exactAgain != (exact && !EndsWithExtension(*name, ext))))
                    std::abort();
            }
        // A token logged as a command argument reads back as that very token: the logger quotes
        // a word by the rule the tokenizer reads words in capitals with.
        for (const QString &t : cmd.tokens) {
            QStringList again, paren;
            SplitCommandArgs(CommandArg(t), again, paren);
            if (again.size() != 1 || !paren.isEmpty() || again.first() != t)
                std::abort();
        }
    }
}

void runInterpreter(const QByteArray &data)
{
    if (NamesOtherPlaces(data))
        return;
    Session session;
    for (const QString &line : splitLinesAnyEol(data)) {
        session.interp.ExecuteCommand(line);
        if (session.state.Closing)
            break;
    }
    ForgetWrittenFiles();
}

void runRunLog(const QByteArray &data)
{
    if (NamesOtherPlaces(data))
        return;
    Session session;
    RunScriptText(session.interp, FuzzFolder() + QStringLiteral("replay.vud"), data,
                  QStringLiteral("*Run .vud File replay.vud"));
    ForgetWrittenFiles();
}

} // namespace tess::fuzz
