#include "core/CommandLog.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include "core/LineReader.h"
#include "core/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace tess {

namespace {
// How many programs may start in one minute on one program folder, each with a log of its own.
constexpr int kRunLogNumbers = 1000;

// Month names and the AM/PM marker are the English ones on every system.
const QLocale &logLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

// The run log is written in UTF-8 from its first line: it grows a line at a time, yet it must
// decode as one file when it is replayed, and no later line may change how the lines already in
// it read. A log of ASCII lines is the same in Latin-1.
QByteArray logLineBytes(const QString &line)
{
    return (line + QLatin1String("\r\n")).toUtf8();
}

// A letter the tokenizer reads as another (its capital).
bool readInCapitals(QChar c)
{
    return CapitalAsRead(c) != c;
}
} // namespace

QString CommandArg(const QString &text, ArgCase read)
{
    // Written as nothing, an empty name would leave the line a word short on replay.
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(':') || c == QLatin1Char('"')
            || c == QLatin1Char('(') || c == QLatin1Char(')');
    });
    if (plain && (read == ArgCase::AsTyped || std::none_of(text.begin(), text.end(), readInCapitals)))
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString CommandArgList(const QStringList &names)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &n : names)
        out << CommandArg(n);
    return out.join(QLatin1Char(':'));
}

QString CommandFileArg(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QChar blank(QLatin1Char(' '));
    if (!path.startsWith(QLatin1Char('"')) && !path.startsWith(blank) && !path.endsWith(blank))
        return path;
    QString out = path;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString CommandFileArg(const QString &path, const QString &extension)
{
    if (path.isEmpty() || EndsWithExtension(path, extension))
        return CommandFileArg(path);
    return CommandExactFileArg(path);
}

QString CommandExactFileArg(const QString &path)
{
    QString out = path;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QStringLiteral("\" Exact");
}

QString CommandFileArg(const QString &path, const QStringList &extensions)
{
    for (const QString &extension : extensions)
        if (EndsWithExtension(path, extension))
            return CommandFileArg(path);
    return CommandFileArg(path, extensions.isEmpty() ? QString() : extensions.first());
}

bool FileNameLoggable(Prompter &prompter, const QString &path)
{
    if (!HoldsLineEnd(path))
        return true;
    prompter.message(QStringLiteral("The file name %1 holds a line end, which its logged line cannot keep.")
                         .arg(ShownControlCharacters(path)),
                     QStringLiteral("File access error"), MsgIcon::Warning);
    return false;
}

QString runLogFileName(const QDateTime &when, int number)
{
    return QStringLiteral("RunLog") + logLocale().toString(when.date(), QStringLiteral("ddMMMyy"))
        + QLatin1Char('_') + when.time().toString(QStringLiteral("HHmm"))
        + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + QStringLiteral(".vud");
}

QString runLogFirstLine(const QDateTime &when)
{
    return QStringLiteral("*Date=") + logLocale().toString(when.date(), QStringLiteral("ddMMMyyyy"))
        + QLatin1Char('-') + logLocale().toString(when.time(), QStringLiteral("hh:mm:ssAP"));
}

QString runLogPath(const ProgramState &state)
{
    if (state.RunLogName.isEmpty())
        return {};
    return state.RunLogFolder + QLatin1Char('/') + state.RunLogName;
}

namespace {
// The run log lost lines: named whole, as the files not written are.
void lostRunLog(ProgramState &state, const QString &path)
{
    state.RunLogLostFile = QFileInfo(path).absoluteFilePath();
}

// Creates the log under the first free name of the minute and keeps it open for the run; on a
// failure leaves no name in the state and says which file failed and why.
bool createRunLog(ProgramState &state, const QString &folder, const QDateTime &now, QString *failedPath,
                  QString *why)
{
    // Two programs started in the same minute on one program folder each get a log of their
    // own: the name is taken only by creating the file, so the second gets the next suffix.
    // Held open, the log stays this program's even when someone removes it meanwhile: the next
    // program of the minute then makes a file of its own rather than writing into this one.
    state.RunLogFolder = folder;
    state.RunLogName.clear();
    state.RunLog.reset();
    state.RunLogLostFile.clear();
    state.RunLogLostLine.reset();
    const QString name = runLogFileName(now);
    auto log = std::make_shared<QFile>();
    if (!CreateFreshFile(*log, folder + QLatin1Char('/') + name.chopped(4), name.right(4), kRunLogNumbers, why)) {
        *failedPath = log->fileName();
        // Every line of the run is lost: the run ends failing.
        lostRunLog(state, *failedPath);
        return false;
    }
    if (!AppendWhole(*log, logLineBytes(runLogFirstLine(now)), why)) {
        // The file is ours and empty again: no other program will take it for a log.
        *failedPath = log->fileName();
        lostRunLog(state, *failedPath);
        log->close();
        log->remove();
        return false;
    }
    state.RunLogName = QFileInfo(*log).fileName();
    state.RunLog = std::move(log);
    return true;
}

void warnRunLogOnce(const Services &services, const QString &path, const QString &why)
{
    ProgramState &s = services.state;
    if (s.RunLogWarned)
        return;
    s.RunLogWarned = true;
    services.prompter.message(QStringLiteral("The run log file %1 cannot be written: %2\nCommands of this run are "
                                             "still kept in the history but no longer saved in the file.")
                                  .arg(path, why),
                              QStringLiteral("Run Log"), MsgIcon::Warning);
}
} // namespace

bool CreateRunLog(ProgramState &state, const QString &folder, const QDateTime &now)
{
    QString path, why;
    return createRunLog(state, folder, now, &path, &why);
}

bool CreateRunLog(const Services &services, const QString &folder, const QDateTime &now)
{
    QString path, why;
    if (createRunLog(services.state, folder, now, &path, &why))
        return true;
    warnRunLogOnce(services, path, why);
    return false;
}

QStringList RunLogLossLines(const ProgramState &state)
{
    if (state.RunLogLostFile.isEmpty())
        return {};
    QStringList out{QStringLiteral("%1 was not written.").arg(state.RunLogLostFile)};
    if (state.RunLogLostLine) {
        const QString &line = *state.RunLogLostLine;
        const QString shown = ShownControlCharacters(line.left(200)) + (line.size() > 200 ? QStringLiteral("...") : QString());
        out << QStringLiteral("%1 lost the line %2 and every line after it.").arg(state.RunLogLostFile, shown);
    }
    return out;
}

void LogCommand(const Services &services, const QString &line)
{
    ProgramState &s = services.state;
    if (s.LogHeld)
        return;
    if (s.HeldLog) {
        s.HeldLog->push_back(line);
        return;
    }
    s.CommandHistory.push_back(HistoryEntry{line});
    const int number = int(s.CommandHistory.size()) - 1;

    // Each line goes to the file at once, so the log on disk is whole after every call.
    QString why;
    if (s.RunLog && HoldsLineEnd(line)) {
        // Written, its rest would be a line of its own, which a replay runs as a command: the
        // file ends before it, as at a line it cannot write, and the run did not write it.
        s.RunLog.reset();
        lostRunLog(s, runLogPath(s));
        NoteUnwrittenFile(s.RunLogLostFile);
        warnRunLogOnce(services, s.RunLogLostFile,
                       QStringLiteral("the line %1 holds a line end.").arg(ShownControlCharacters(line)));
    } else if (s.RunLog && !AppendWhole(*s.RunLog, logLineBytes(line), &why)) {
        // The save path noted the file as not written.
        s.RunLog.reset();
        lostRunLog(s, runLogPath(s));
        warnRunLogOnce(services, s.RunLogLostFile, why);
    }
    if (!s.RunLogLostFile.isEmpty() && !s.RunLogLostLine)
        s.RunLogLostLine = line;
    services.view.historyAdded(number, line);
}

} // namespace tess
