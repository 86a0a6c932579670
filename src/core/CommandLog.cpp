#include "core/CommandLog.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include "core/LineReader.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace tess {

namespace {
// Month names and the AM/PM marker are the English ones on every system.
const QLocale &logLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

bool appendBytes(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode, QString *why = nullptr)
{
    QFile f(path);
    if (!f.open(mode | QIODevice::Unbuffered)) {
        if (why)
            *why = f.errorString();
        return false;
    }
    return AppendWhole(f, bytes, why);
}

// The run log grows a line at a time, yet it must decode as one file when it is replayed.
// It stays Latin-1 while every line fits; the first line that does not turns the lines so far
// into UTF-8 (the file is rewritten once) and every later line follows in UTF-8.
bool appendLogLine(ProgramState &state, const QString &path, const QString &line, QString *why)
{
    const QString text = line + QLatin1String("\r\n");
    if (state.RunLogUtf8 || FitsLatin1(text))
        return appendBytes(path, state.RunLogUtf8 ? text.toUtf8() : text.toLatin1(),
                           QIODevice::WriteOnly | QIODevice::Append, why);
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        *why = old.errorString();
        return false;
    }
    const QByteArray before = old.readAll();
    old.close();
    if (!SaveWholeFile(path, QString::fromLatin1(before).toUtf8() + text.toUtf8(), why))
        return false;
    state.RunLogUtf8 = true;
    return true;
}
} // namespace

QString CommandArg(const QString &text)
{
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(':') || c == QLatin1Char('"')
            || c == QLatin1Char('(') || c == QLatin1Char(')');
    });
    if (plain)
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
        out << (n.isEmpty() ? QStringLiteral("\"\"") : CommandArg(n));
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

QString runLogFileName(const QDateTime &when)
{
    return QStringLiteral("RunLog") + logLocale().toString(when.date(), QStringLiteral("ddMMMyy"))
        + QLatin1Char('_') + when.time().toString(QStringLiteral("HHmm")) + QStringLiteral(".vud");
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

bool CreateRunLog(ProgramState &state, const QString &folder, const QDateTime &now)
{
    state.RunLogFolder = folder;
    state.RunLogName = runLogFileName(now);
    state.RunLogUtf8 = false;
    return appendBytes(runLogPath(state), (runLogFirstLine(now) + QLatin1String("\r\n")).toLatin1(),
                       QIODevice::WriteOnly | QIODevice::Truncate);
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

    const QString path = runLogPath(s);
    QString why;
    if (!path.isEmpty() && !appendLogLine(s, path, line, &why)) {
        if (!s.RunLogWarned) {
            s.RunLogWarned = true;
            services.prompter.message(
                QStringLiteral("The run log file %1 cannot be written: %2\nCommands of this run are "
                               "still kept in the history but no longer saved in the file.")
                    .arg(path, why),
                QStringLiteral("Run Log"), MsgIcon::Warning);
        }
    }
    services.view.historyAdded(number, line);
}

} // namespace tess
