#pragma once

#include "core/Prompter.h"

class QWidget;

namespace zeph {

// Messages and file choices through Qt's dialogs, owned by the given window.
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
    QWidget *owner_ = nullptr;
};

} // namespace zeph
