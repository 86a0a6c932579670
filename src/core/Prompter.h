#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace tess {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// How logic talks to the person: messages, questions and file choices.
// An empty file name from openFile/saveFile is a cancel.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const QString &text, const QString &title, MsgIcon icon = MsgIcon::None) = 0;
    virtual Answer question(const QString &text, const QString &title, Buttons buttons,
                            MsgIcon icon = MsgIcon::Question) = 0;
    virtual QString openFile(const QString &title, const QString &startPath, const QString &filter) = 0;
    virtual QString saveFile(const QString &title, const QString &startPath, const QString &filter) = 0;
    // A program to start (a helper of the settings): the choice lists the executable files,
    // whatever their names, and opens in ProgramChoiceFolder(present). Without a choice of
    // its own a prompter asks for any file there.
    virtual QString openProgram(const QString &title, const QString &present);
    // A line of text typed by the person; nullopt is a cancel.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &defaultText) = 0;
};

// The extension a save choice adds to a name typed without one, as the commands add theirs:
// that of the filter entry chosen (its first pattern "*.ext"), or of the first entry when the
// chosen one takes any name; empty when neither names one. Filters come in either form,
// "Stitch Files|*.stch|All Files|*.*" or "Stitch Files (*.stch);;All Files (*)"; `chosen` is
// one entry in the second form, as the dialog reports it.
QString SaveFileSuffix(const QString &filter, const QString &chosen = {});
// The name chosen with that extension added when its file name has none.
QString WithSaveFileSuffix(const QString &path, const QString &filter, const QString &chosen = {});

// Where a program choice opens: the folder of the present program (a bare name is looked
// for on PATH), else /usr/bin.
QString ProgramChoiceFolder(const QString &present);

// Answers from a queue (tests) or from defaults (scripts), and records what was asked.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind; // "message", "question", "open", "program", "save", "input"
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
    };

    void message(const QString &text, const QString &title, MsgIcon icon) override;
    Answer question(const QString &text, const QString &title, Buttons buttons, MsgIcon icon) override;
    QString openFile(const QString &title, const QString &startPath, const QString &filter) override;
    QString saveFile(const QString &title, const QString &startPath, const QString &filter) override;
    // Records the folder the choice opens in.
    QString openProgram(const QString &title, const QString &present) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

    // Queued answers are used first, in order; then the defaults.
    std::deque<Answer> answers;
    std::deque<QString> files;
    std::deque<std::optional<QString>> inputs;
    std::optional<Answer> defaultAnswer; // unset: the first button's affirmative answer
    std::vector<Shown> shown;

    int count(const QString &kind) const;
    QStringList messages() const;
};

} // namespace tess
