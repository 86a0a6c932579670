/*
 * Works out the extension a save choice gets and the folder a program choice opens in, and plays
 * the person's part from queues. Either filter form is cut into pattern lists, and the first
 * pattern of an entry gives the suffix that a name without a dot receives. The scripted calls
 * record themselves in `shown` before looking at a queue. Open, program and save choices all draw
 * from the one `files` queue, so names must be queued in the order the calls come.
 */
#include "core/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tess {

namespace {

// The patterns of each entry of a filter, in order.
QList<QStringList> filterPatterns(const QString &filter)
{
    QList<QStringList> out;
    auto add = [&out](const QString &patterns) {
        // Semicolons become blanks first, so "*.a;*.b" and "*.a *.b" both give two patterns.
        out << QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    // In the bar form labels and patterns alternate, so the odd parts are the patterns: "Stitch
    // Files|*.stch|All Files|*.*" gives {*.stch} and {*.*}.
    if (filter.contains(QLatin1Char('|'))) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        for (qsizetype i = 1; i < parts.size(); i += 2)
            add(parts[i]);
        return out;
    }
    for (const QString &entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // The last parentheses count, so a label may hold a pair of its own. An entry without a
        // pair is read as patterns itself.
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
        add(open >= 0 && close > open ? entry.mid(open + 1, close - open - 1) : entry);
    }
    return out;
}

// "stch" for "*.stch"; empty for a pattern that takes any extension.
QString patternSuffix(const QStringList &patterns)
{
    if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*.")))
        return {};
    // "*.stch" leaves "stch"; "*.*" leaves "*" and "*.tar.gz" leaves "tar.gz", and both of these
    // count as no suffix.
    const QString suffix = patterns.first().mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))
        || suffix.contains(QLatin1Char('.')))
        return {};
    return suffix;
}

} // namespace

QString SaveFileSuffix(const QString &filter, const QString &chosen)
{
    // A chosen "All Files (*)" yields no suffix and falls through to the first entry of the whole
    // filter.
    if (!chosen.isEmpty()) {
        const QList<QStringList> entry = filterPatterns(chosen);
        if (!entry.isEmpty())
            if (const QString suffix = patternSuffix(entry.first()); !suffix.isEmpty())
                return suffix;
    }
    const QList<QStringList> entries = filterPatterns(filter);
    return entries.isEmpty() ? QString() : patternSuffix(entries.first());
}

QString WithSaveFileSuffix(const QString &path, const QString &filter, const QString &chosen)
{
    if (path.isEmpty())
        return path;
    // Only the part after the last slash is tested, so a dot in a folder does not count:
    // "/a.b/run" can still become "/a.b/run.stch", while "v1.2" stays as it is.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString suffix = SaveFileSuffix(filter, chosen);
    if (name.isEmpty() || name.contains(QLatin1Char('.')) || suffix.isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString Prompter::openProgram(const QString &title, const QString &present)
{
    return openFile(title, ProgramChoiceFolder(present), QString());
}

QString ProgramChoiceFolder(const QString &present)
{
    const QString fallback = QStringLiteral("/usr/bin");
    if (present.trimmed().isEmpty())
        return fallback;
    QString path = present;
    if (!path.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(present);
        if (path.isEmpty())
            return fallback;
    }
    // The present value may itself be a folder, which is then used directly. If the folder no
    // longer exists, the fallback is returned.
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : fallback;
}

void ScriptedPrompter::message(const QString &text, const QString &title, MsgIcon icon)
{
    shown.push_back({QStringLiteral("message"), text, title, icon});
}

Answer ScriptedPrompter::question(const QString &text, const QString &title, Buttons buttons, MsgIcon icon)
{
    shown.push_back({QStringLiteral("question"), text, title, icon});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // A default that is set answers whatever the buttons are, even when they do not offer it.
    if (defaultAnswer)
        return *defaultAnswer;
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Cancel;
}

QString ScriptedPrompter::openFile(const QString &title, const QString &startPath, const QString &)
{
    shown.push_back({QStringLiteral("open"), startPath, title, MsgIcon::None});
    // With no queued name left, the choice counts as cancelled.
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompter::openProgram(const QString &title, const QString &present)
{
    shown.push_back({QStringLiteral("program"), ProgramChoiceFolder(present), title, MsgIcon::None});
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompter::saveFile(const QString &title, const QString &startPath, const QString &filter)
{
    shown.push_back({QStringLiteral("save"), startPath, title, MsgIcon::None});
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    // No chosen entry is passed, so the filter's first one decides: a queued "/tmp/run" with
    // "Project File (*.prj);;All Files (*)" returns "/tmp/run.prj".
    return WithSaveFileSuffix(f, filter);
}

std::optional<QString> ScriptedPrompter::inputText(const QString &prompt, const QString &title,
                                                   const QString &defaultText)
{
    shown.push_back({QStringLiteral("input"), prompt, title, MsgIcon::None});
    // Unlike a file choice, an empty queue here accepts the default text; a cancel has to be
    // queued as nullopt.
    if (inputs.empty())
        return defaultText;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

int ScriptedPrompter::count(const QString &kind) const
{
    int n = 0;
    for (const auto &s : shown)
        n += s.kind == kind ? 1 : 0;
    return n;
}

QStringList ScriptedPrompter::messages() const
{
    QStringList out;
    for (const auto &s : shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

} // namespace tess
