#include "mainwin/ui/QtPrompter.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ui/BoxOwner.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>

#include <cstdio>

namespace tess {

namespace {

// A box shown during a long step (under the wait cursor) is answered with the arrow.
struct ArrowWhileAsking {
    ArrowWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileAsking() { QApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;
};

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The folders, and of the files those that may be run.
class ProgramsOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

// A message or dialog takes the keyboard from the window the person was working in; once it
// is answered, that window is in front and active again, with a window manager or without
// one (the window system would otherwise hand the keyboard to the box's owner, or to none).
class BackToTheWindow {
public:
    BackToTheWindow() : window_(QApplication::activeWindow()) {}
    ~BackToTheWindow()
    {
        if (!window_ || !window_->isVisible())
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window_)
            return;
        window_->raise();
        window_->activateWindow();
    }
    BackToTheWindow(const BackToTheWindow &) = delete;
    BackToTheWindow &operator=(const BackToTheWindow &) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace

bool QtPrompter::answeredByScript() const
{
    return !interactive_ || (state_ && state_->ScriptRunning);
}

QString QtPrompter::qtFilter(const QString &filter)
{
    // A filter already in Qt's own form passes unchanged.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

void QtPrompter::message(const QString &text, const QString &title, MsgIcon icon)
{
    if (answeredByScript()) {
        if (!interactive_)
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        scripted_.message(text, title, icon);
        return;
    }
    BackToTheWindow back;
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::Ok, BoxOwner(parent_));
    ArrowWhileAsking arrow;
    box.exec();
}

Answer QtPrompter::question(const QString &text, const QString &title, Buttons buttons, MsgIcon icon)
{
    if (answeredByScript())
        return scripted_.question(text, title, buttons, icon);
    QMessageBox::StandardButtons b;
    switch (buttons) {
    case Buttons::Ok: b = QMessageBox::Ok; break;
    case Buttons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    BackToTheWindow back;
    QMessageBox box(qtIcon(icon), title, text, b, BoxOwner(parent_));
    ArrowWhileAsking arrow;
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: break;
    }
    return Answer::Cancel;
}

QString QtPrompter::loggable(const QString &chosen)
{
    // The choice is logged: a name its line cannot keep is refused, as a cancel.
    return FileNameLoggable(*this, chosen) ? chosen : QString();
}

QString QtPrompter::openFile(const QString &title, const QString &startPath, const QString &filter)
{
    if (answeredByScript())
        return scripted_.openFile(title, startPath, filter);
    BackToTheWindow back;
    return loggable(QFileDialog::getOpenFileName(BoxOwner(parent_), title, startPath, qtFilter(filter)));
}

void QtPrompter::prepareProgramDialog(QFileDialog &dialog, const QString &present)
{
    // Programs have no extension to filter by: the dialog lists what may be run. The
    // platform's own dialog would not take the filter, so Qt's is used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Programs (*)"));
    dialog.setProxyModel(new ProgramsOnly(&dialog));
    const QString folder = ProgramChoiceFolder(present);
    dialog.setDirectory(folder);
    const QFileInfo shown(present);
    if (shown.isFile() && QDir(shown.absolutePath()) == QDir(folder))
        dialog.selectFile(shown.fileName());
}

QString QtPrompter::openProgram(const QString &title, const QString &present)
{
    if (answeredByScript())
        return scripted_.openProgram(title, present);
    BackToTheWindow back;
    QFileDialog dialog(BoxOwner(parent_), title);
    prepareProgramDialog(dialog, present);
    ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return loggable(dialog.selectedFiles().value(0));
}

QString QtPrompter::saveFile(const QString &title, const QString &startPath, const QString &filter)
{
    if (answeredByScript())
        return scripted_.saveFile(title, startPath, filter);
    BackToTheWindow back;
    const QString filters = qtFilter(filter);
    QFileDialog dialog(BoxOwner(parent_), title, startPath, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the chosen entry's, as a command's name does, and
    // the dialog asks before it replaces the file of that name.
    dialog.setDefaultSuffix(SaveFileSuffix(filters));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString &chosen) { dialog.setDefaultSuffix(SaveFileSuffix(filters, chosen)); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return loggable(WithSaveFileSuffix(dialog.selectedFiles().value(0), filters, dialog.selectedNameFilter()));
}

std::optional<QString> QtPrompter::inputText(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (answeredByScript())
        return scripted_.inputText(prompt, title, defaultText);
    BackToTheWindow back;
    bool ok = false;
    const QString t = QInputDialog::getText(BoxOwner(parent_), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return t;
}

} // namespace tess
