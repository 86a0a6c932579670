#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace tess::test {
namespace {

using FileJourney = Journey;

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// New asks before it clears a design: No keeps it, Yes empties it.
TEST_F(FileJourney, NewClearsTheDesignOnlyWhenTheQuestionIsAnsweredYes)
{
    d.start();
    const QStringList before = d.runLog();
    d.answerMessage("This will clear the current project.  Do you want to continue?", "No");
    d.menu({"File", "New"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.runLog(), before);

    d.answerMessage("This will clear the current project.  Do you want to continue?", "Yes");
    d.menu({"File", "New"});
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_EQ(d.runLog().last(), "FN>FileNew");
    EXPECT_FALSE(d.mainWindow().windowTitle().contains("Chip328"));
    d.screenshot(&d.mainWindow(), "new");
    d.finishAndReplay();
}

// Open from an empty start: a cancelled dialog changes and logs nothing; the project chosen
// opens, goes on top of the recent list and into the caption; a design on screen is kept when
// the question before clearing it is answered No.
TEST_F(FileJourney, OpenChoosesAProjectInTheDialog)
{
    d.start(QString());
    d.cancelFileDialog();
    d.menu({"File", "Open Project"});
    EXPECT_TRUE(d.state().Pads.empty());
    // Only the answer of the start's question is logged.
    EXPECT_EQ(d.runLog(), QStringList{"SFC>SupportFileCheck=No"});

    d.answerFile(d.work("Chip328.prj"));
    d.menu({"File", "Open Project"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.state().recentProjects[0], d.work("Chip328.prj"));
    EXPECT_TRUE(d.mainWindow().windowTitle().contains("Chip328.prj")) << d.mainWindow().windowTitle().toStdString();
    EXPECT_TRUE(d.find(nullptr, "Chip328")->isVisible()); // the quick pick
    EXPECT_TRUE(d.runLog().contains("FLP>FileLoadProject=" + d.work("Chip328.prj")));

    const QStringList before = d.runLog();
    d.answerMessage("This will clear the current project.  Do you want to continue?", "No");
    d.menu({"File", "Open Project"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.runLog(), before);
    d.screenshot(&d.mainWindow(), "opened");
    d.finishAndReplay();
}

// Save writes the open project under its name. Without a project file it cannot be chosen:
// the item is greyed and Ctrl+S does nothing.
TEST_F(FileJourney, SaveWritesTheOpenProject)
{
    d.start(QString());
    EXPECT_FALSE(d.menuItemEnabled({"File", "Save", "Save Project"}));
    d.key(nullptr, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(d.runLog(), QStringList{"SFC>SupportFileCheck=No"}); // the answer of the start's question

    d.answerFile(d.work("Chip328.prj"));
    d.menu({"File", "Open Project"});
    EXPECT_TRUE(d.menuItemEnabled({"File", "Save", "Save Project"}));
    const QByteArray original = bytes(d.work("Chip328.prj"));
    ASSERT_TRUE(original.contains("\r\nCenter=True\r\n"));
    d.menu({"Options", "Origin Die Center"});
    EXPECT_FALSE(d.state().Center);
    d.key(nullptr, Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = bytes(d.work("Chip328.prj"));
    EXPECT_TRUE(saved.contains("\r\nCenter=False\r\n"));
    EXPECT_EQ(d.runLog().last(), "FSP>FileSaveProject=" + d.work("Chip328.prj"));
    d.screenshot(&d.mainWindow(), "saved");
    d.finishAndReplay();
}

// Save As: a cancelled dialog writes and logs nothing; over an existing file Qt's dialog asks,
// and No leaves that file alone; a new name is written and becomes the project's.
TEST_F(FileJourney, SaveAsWritesTheProjectUnderItsNewName)
{
    d.start();
    const QStringList before = d.runLog();
    d.cancelFileDialog();
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_EQ(d.runLog(), before);
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Chip328.prj"));

    QFile other(d.work("Other.prj"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not to be replaced\r\n");
    other.close();
    d.onDialog("the Save As dialog, first over another file", [this](QWidget *dialog) {
        d.answerMessage("already exists", "No");
        d.chooseFile(dialog, d.work("Other.prj"));
        ASSERT_TRUE(dialog->isVisible());
        d.click(dialog, "Cancel");
    });
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_EQ(bytes(d.work("Other.prj")), "not to be replaced\r\n");
    EXPECT_EQ(d.runLog(), before);
    QFile::remove(d.work("Other.prj"));

    d.answerFile(d.work("Renamed.prj"));
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_TRUE(QFile::exists(d.work("Renamed.prj")));
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Renamed.prj"));
    EXPECT_TRUE(d.runLog().contains("FSPA>FileSaveProjectAs=" + d.work("Renamed.prj")));
    EXPECT_TRUE(d.mainWindow().windowTitle().contains("Renamed.prj")) << d.mainWindow().windowTitle().toStdString();
    d.screenshot(&d.mainWindow(), "saved-as");
    d.finishAndReplay();
}

// A project saved under a name with another extension keeps it; the line logged names that very
// file, so the replay writes it too, and the design reopened from the recent list is that file.
TEST_F(FileJourney, SaveAsUnderAnotherExtensionReplaysToThatFile)
{
    d.start();
    d.answerFile(d.work("design.v2"));
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_TRUE(QFile::exists(d.work("design.v2")));
    EXPECT_FALSE(QFile::exists(d.work("design.v2.prj")));
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("design.v2"));
    EXPECT_TRUE(d.runLog().contains("FSPA>FileSaveProjectAs=\"" + d.work("design.v2") + "\" Exact"))
        << d.runLog().join(QLatin1Char('\n')).toStdString();
    d.compareAfterReplay({QStringLiteral("design.v2")});
    d.finishAndReplay();
}

// The recent list: the File menu's entries and the quick picks open the projects saved last,
// newest first; an entry whose file went says so and keeps the design on screen.
TEST_F(FileJourney, RecentProjectsReopenFromTheFileMenuAndTheQuickPicks)
{
    d.start();
    d.answerFile(d.work("A.prj"));
    d.menu({"File", "Save", "Save Project as"});
    const bool centreOfA = d.state().Center;
    d.menu({"Options", "Origin Die Center"}); // B differs from A
    d.answerFile(d.work("B.prj"));
    d.menu({"File", "Save", "Save Project as"});
    const QStringList recent{d.work("B.prj"), d.work("A.prj"), d.work("Chip328.prj")};
    QStringList items = d.menuItems({"File"});
    for (const QString &path : recent)
        EXPECT_TRUE(items.contains(path)) << path.toStdString();
    EXPECT_LT(items.indexOf(recent[0]), items.indexOf(recent[1]));
    EXPECT_LT(items.indexOf(recent[1]), items.indexOf(recent[2]));
    // At the first size the panel under the overview has room for about one name; the person
    // drags the window taller to see the three whole.
    d.mainWindow().resize(d.mainWindow().width(), 900);
    for (const char *pick : {"A", "B", "Chip328"}) {
        QWidget *label = d.find(nullptr, pick);
        d.waitFor(QStringLiteral("the quick pick %1 in sight, whole").arg(pick),
                  [label] { return label->visibleRegion() == QRegion(label->rect()); });
    }

    d.menu({"File", d.work("A.prj")});
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("A.prj"));
    EXPECT_EQ(d.state().Center, centreOfA);
    EXPECT_EQ(d.state().recentProjects[0], d.work("A.prj"));
    EXPECT_TRUE(d.runLog().last() == "FLP>FileLoadProject=" + d.work("A.prj")) << d.runLog().last().toStdString();

    d.click(nullptr, "B"); // the quick pick
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("B.prj"));
    EXPECT_EQ(d.state().Center, !centreOfA);
    EXPECT_EQ(d.state().recentProjects[0], d.work("B.prj"));

    // A gone from its folder: the entry says so; B stays on screen and nothing is logged.
    ASSERT_TRUE(QFile::rename(d.work("A.prj"), d.work("A.kept")));
    const QStringList before = d.runLog();
    d.answerMessage("File " + d.work("A.prj") + " not found!");
    d.menu({"File", d.work("A.prj")});
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("B.prj"));
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.runLog(), before);
    ASSERT_TRUE(QFile::rename(d.work("A.kept"), d.work("A.prj"))); // as the replay will find it
    d.screenshot(&d.mainWindow(), "recent");
    d.finishAndReplay();
}

// The spreadsheet the person chose is gone when the table is handed off: the message names it
// and says why, nothing is logged, no hand-off file is left and the design stays as it was.
TEST_F(FileJourney, ASpreadsheetThatCannotStartIsNamedAndTheHandOffLeavesNothing)
{
    QTemporaryDir tools;
    const QString sheet = QDir::cleanPath(tools.path()) + "/sheet";
    auto install = [&] {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    };
    install();
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "System", "Tree");
    d.onDialog("the choice of a spreadsheet", [&](QWidget *dialog) { d.chooseFile(dialog, sheet); });
    d.click(prop, "Cmd0(0)");
    EXPECT_EQ(d.state().ExcelPath, sheet);
    d.closeWindow(prop);
    ASSERT_TRUE(QFile::remove(sheet)); // uninstalled meanwhile

    const QStringList before = d.runLog();
    const QString pad = d.state().Pads[0].PadName;
    QString said;
    d.onDialog("the message of a spreadsheet that cannot be started", [&](QWidget *dlg) {
        said = JourneyDriver::dialogText(dlg);
        d.screenshot(dlg, "message");
        d.click(dlg, "OK");
    });
    d.menu({"File", "Export", "to Excel"});
    d.expectDialogsAnswered();
    EXPECT_TRUE(said.contains("The spreadsheet could not be started.\n" + sheet + "\nThe program was not found."))
        << said.toStdString();
    EXPECT_EQ(d.runLog(), before);
    EXPECT_EQ(d.state().Pads[0].PadName, pad);
    EXPECT_TRUE(QDir(d.home()).entryList({"DieData*", ".DieData*"}, QDir::Files | QDir::Hidden).isEmpty());
    install(); // the replay chooses it again
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
