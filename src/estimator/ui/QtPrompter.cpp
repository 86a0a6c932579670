/*
 * Puts messages, questions, file choices and text entry before the person as modal Qt dialogs,
 * translating tess icons, buttons and answers to and from Qt's. Each call builds its dialog afresh
 * over owner_ and returns once it is closed, so nothing carries over between calls. A cancelled
 * file choice comes back as an empty string, a cancelled text entry as nullopt.
 */
#include "estimator/ui/QtPrompter.h"

#include "core/ui/BoxOwner.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace zeph {

namespace {

QMessageBox::Icon toIcon(tess::MsgIcon icon)
{
    switch (icon) {
    case tess::MsgIcon::Information: return QMessageBox::Information;
    case tess::MsgIcon::Warning: return QMessageBox::Warning;
    case tess::MsgIcon::Critical: return QMessageBox::Critical;
    case tess::MsgIcon::Question: return QMessageBox::Question;
    case tess::MsgIcon::None: break;
    }
    // None arrives here by its break; without a default label a compiler can warn when a new icon
    // has no case.
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompter::message(const QString &text, const QString &title, tess::MsgIcon icon)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Ok, tess::BoxOwner(owner_));
    box.exec();
}

tess::Answer QtPrompter::question(const QString &text, const QString &title, tess::Buttons buttons,
                                  tess::MsgIcon icon)
{
    // Starting from Ok leaves the box a button even if the value matches no case.
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    switch (buttons) {
    case tess::Buttons::Ok: b = QMessageBox::Ok; break;
    case tess::Buttons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case tess::Buttons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case tess::Buttons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case tess::Buttons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    case tess::Buttons::AbortRetryIgnore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    QMessageBox box(toIcon(icon), title, text, b, tess::BoxOwner(owner_));
    switch (box.exec()) {
    case QMessageBox::Ok: return tess::Answer::Ok;
    case QMessageBox::Yes: return tess::Answer::Yes;
    case QMessageBox::No: return tess::Answer::No;
    case QMessageBox::Retry: return tess::Answer::Retry;
    case QMessageBox::Abort: return tess::Answer::Abort;
    case QMessageBox::Ignore: return tess::Answer::Ignore;
    // QMessageBox::Cancel has no case of its own and lands here, as does every result not listed
    // above.
    default: return tess::Answer::Cancel;
    }
}

QString QtPrompter::openFile(const QString &title, const QString &startPath, const QString &filter)
{
    return QFileDialog::getOpenFileName(tess::BoxOwner(owner_), title, startPath, filter);
}

QString QtPrompter::saveFile(const QString &title, const QString &startPath, const QString &filter)
{
    QFileDialog dialog(tess::BoxOwner(owner_), title, startPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the chosen entry's, and the dialog asks before it
    // replaces the file of that name.
    dialog.setDefaultSuffix(tess::SaveFileSuffix(filter));
    // The lambda runs while exec() below is waiting, so it may hold the local dialog by reference;
    // filter is copied.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString &chosen) {
        dialog.setDefaultSuffix(tess::SaveFileSuffix(filter, chosen));
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string for an empty list, where indexing would be invalid. The
    // suffix is settled here against the entry selected on acceptance.
    return tess::WithSaveFileSuffix(dialog.selectedFiles().value(0), filter, dialog.selectedNameFilter());
}

std::optional<QString> QtPrompter::inputText(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(tess::BoxOwner(owner_), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Only ok tells Cancel from an empty text that was accepted: the first gives nullopt, the
    // second an empty string.
    if (!ok)
        return std::nullopt;
    return t;
}

} // namespace zeph
