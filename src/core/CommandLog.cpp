#include "core/CommandLog.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include <QFile>
#include <QLocale>

namespace tess {

namespace {
// Month names and the AM/PM marker are the English ones on every system.
const QLocale &logLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

bool appendLine(const QString &path, const QString &line, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!f.open(mode))
        return false;
    QByteArray bytes = line.toLatin1();
    bytes.append("\r\n");
    return f.write(bytes) == bytes.size() && f.flush();
}
} // namespace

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
    return appendLine(runLogPath(state), runLogFirstLine(now),
                      QIODevice::WriteOnly | QIODevice::Truncate);
}

void LogCommand(const Services &services, const QString &line)
{
    ProgramState &s = services.state;
    s.CommandHistory.push_back(HistoryEntry{line});
    const int number = int(s.CommandHistory.size()) - 1;

    const QString path = runLogPath(s);
    if (!path.isEmpty() && !appendLine(path, line, QIODevice::WriteOnly | QIODevice::Append)) {
        if (!s.RunLogWarned) {
            s.RunLogWarned = true;
            services.prompter.message(
                QStringLiteral("The run log file %1 cannot be written. Commands of this run are "
                               "still kept in the history but no longer saved in the file.")
                    .arg(path),
                QStringLiteral("Run Log"), MsgIcon::Warning);
        }
    }
    services.view.historyAdded(number, line);
}

} // namespace tess
