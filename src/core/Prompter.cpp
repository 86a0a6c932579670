#include "core/Prompter.h"

namespace tess {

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
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompter::saveFile(const QString &title, const QString &startPath, const QString &)
{
    shown.push_back({QStringLiteral("save"), startPath, title, MsgIcon::None});
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedPrompter::inputText(const QString &prompt, const QString &title,
                                                   const QString &defaultText)
{
    shown.push_back({QStringLiteral("input"), prompt, title, MsgIcon::None});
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
