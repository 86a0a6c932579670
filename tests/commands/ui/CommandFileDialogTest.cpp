// The file dialogs that commands open, as the windows show them: title, start name, filter.
#include "commands/CommandInterpreter.h"
#include "commands/ScriptRunner.h"
#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "mainwin/ui/QtPrompter.h"

#include <gtest/gtest.h>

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
