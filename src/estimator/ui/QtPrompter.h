#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace zeph {

// Messages and file choices through Qt's dialogs, over the window the person works in: the
// active one of the program, else the given window (core/ui/BoxOwner.h).
class QtPrompter : public tess::Prompter {
public:
    void setOwner(QWidget *owner) { owner_ = owner; }
    void message(const QString &text, const QString &title, tess::MsgIcon icon) override;
    tess::Answer question(const QString &text, const QString &title, tess::Buttons buttons,
                          tess::MsgIcon icon) override;
    QString openFile(const QString &title, const QString &startPath, const QString &filter) override;
    QString saveFile(const QString &title, const QString &startPath, const QString &filter) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace zeph
