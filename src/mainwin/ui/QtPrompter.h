#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

namespace tess {

struct ProgramState;

// Shows Qt message boxes and file dialogs over the window the person works in (a tool window,
// else the main window; core/ui/BoxOwner.h). While a script runs, or when
// the program runs without a person (automation), it answers as scripts are answered instead.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(const ProgramState *state = nullptr) : state_(state) {}

    void setParent(QWidget *parent) { parent_ = parent; }
    void setInteractive(bool on) { interactive_ = on; }
    bool interactive() const { return interactive_; }

    void message(const QString &text, const QString &title, MsgIcon icon) override;
    Answer question(const QString &text, const QString &title, Buttons buttons, MsgIcon icon) override;
    QString openFile(const QString &title, const QString &startPath, const QString &filter) override;
    QString saveFile(const QString &title, const QString &startPath, const QString &filter) override;
    QString openProgram(const QString &title, const QString &present) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

    // "Name|*.a|Other|*.b" (the design's filter form) as a Qt filter.
    static QString qtFilter(const QString &filter);
    // Makes a dialog the program choice: executable files of any name, opening in the folder
    // of the present program.
    static void prepareProgramDialog(QFileDialog &dialog, const QString &present);

    // The answers given while nobody is asked (tests queue theirs here).
    ScriptedPrompter &scripted() { return scripted_; }

private:
    bool answeredByScript() const;
    // The chosen file, or nothing (the person told why) when its name holds a line end.
    QString loggable(const QString &chosen);

    const ProgramState *state_;
    QPointer<QWidget> parent_;
    bool interactive_ = true;
    ScriptedPrompter scripted_;
};

} // namespace tess
