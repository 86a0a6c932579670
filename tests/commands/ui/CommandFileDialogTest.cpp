// The file dialogs that commands open, as the windows show them: title, start name, filter.
#include "commands/CommandInterpreter.h"
#include "commands/ScriptRunner.h"
#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "mainwin/ui/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tess;

namespace {
// Records each open dialog with its filter in Qt's form; every dialog is cancelled.
struct DialogRecorder : ScriptedPrompter {
    QString openFile(const QString &title, const QString &startPath, const QString &filter) override
    {
        asked << QStringList{title, startPath, QtPrompter::qtFilter(filter)};
        return {};
    }
    QList<QStringList> asked;
};
} // namespace

TEST(CommandFileDialogs, ShowTheirFilters)
{
    ProgramState state;
    DialogRecorder prompter;
    RecordingViewHooks view;
    CommandInterpreter interp(state, prompter, view);
    state.WorkFolder = QStringLiteral("/designs/");

    RunScriptCommand(interp);
    EXPECT_FALSE(interp.ExecuteCommand(QStringLiteral("PRINT")));
    EXPECT_FALSE(interp.ExecuteCommand(QStringLiteral("PREVIEW")));
    const QList<QStringList> expected{
        {"Run .vud File", "/designs/*.vud", ".vud File (*.vud);;All Files (*.*)"},
        {"File Print", "*.doc", "Doc files (*.doc);;All files (*.*)"},
        {"File Print", "*.doc", "Doc files (*.doc);;All files (*.*)"},
    };
    EXPECT_EQ(prompter.asked, expected);
    EXPECT_TRUE(state.CommandHistory.empty());
}

TEST(CommandFileDialogs, FilterForms)
{
    const struct {
        const char *given, *shown;
    } cases[] = {
        {".vud File|*.vud|All Files|*.*", ".vud File (*.vud);;All Files (*.*)"},
        {"Pins|*.PinList;*.txt", "Pins (*.PinList *.txt)"},
        // Already in Qt's form: shown as given, not emptied.
        {"Project File (*.prj);;All Files (*)", "Project File (*.prj);;All Files (*)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtPrompter::qtFilter(QString::fromLatin1(c.given)), QString::fromLatin1(c.shown)) << c.given;
}

// A file chosen in a dialog is logged by the command it serves: a name holding a line end (here
// in its folder's name) cannot stand in that line, so the choice is refused with the reason, as
// a cancel, for an open, a save and a program choice alike. A TAB stands in the line: such a
// choice is taken as it is.
TEST(CommandFileDialogs, AChosenNameHoldingALineEndIsRefusedAsACancel)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const char *folder : {"a\nDPN=9", "t\tab"}) {
        SCOPED_TRACE(folder);
        const bool refused = QByteArray(folder).contains('\n');
        const QString odd = tmp.filePath(QString::fromLatin1(folder));
        ASSERT_TRUE(QDir().mkdir(odd));
        const QString chosen = odd + QStringLiteral("/b.prj");
        {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        QtPrompter prompter;
        const QString fresh = odd + QStringLiteral("/c.prj"); // saved under a new name: no question to replace
        const struct {
            std::function<QString()> choose;
            QString name;
        } choices[] = {
            {[&] { return prompter.openFile(QStringLiteral("Open"), odd + QStringLiteral("/"), QStringLiteral("All|*.*")); },
             chosen},
            {[&] { return prompter.saveFile(QStringLiteral("Save"), odd + QStringLiteral("/"), QStringLiteral("All|*.*")); },
             fresh},
            {[&] { return prompter.openProgram(QStringLiteral("Program"), chosen); }, chosen},
        };
        for (const auto &c : choices) {
            SCOPED_TRACE(c.name.toStdString());
            // Each modal window is answered once it is up: the dialog with the odd name, then the
            // message. The poll gives up (rejecting what is up) after a bound of rounds.
            QStringList messages;
            bool chose = false;
            int rounds = 0;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (++rounds > 2000) {
                    if (auto *d = qobject_cast<QDialog *>(modal))
                        d->reject();
                    return;
                }
                if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !chose) {
                    chose = true;
                    dialog->selectFile(c.name);
                    static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the name
                } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    messages << box->text();
                    box->accept();
                }
            });
            poll.start(5);
            EXPECT_EQ(c.choose(), refused ? QString() : c.name);
            poll.stop();
            EXPECT_TRUE(chose);
            if (!refused) {
                EXPECT_EQ(messages, QStringList());
                continue;
            }
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QStringLiteral("a?DPN=9/") + QFileInfo(c.name).fileName() + " holds a line end"))
                << messages[0].toStdString();
            EXPECT_FALSE(QFile::exists(fresh));
        }
    }
}
