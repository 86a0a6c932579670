// The name of the project wherever the window shows it (the caption, the Properties tree's
// project node, the names the Save As and export dialogs offer) is the file Save then writes,
// at once after a pin list load whose Save Project dialog was cancelled; and Save asks, naming
// the file, before it replaces one the design was not read from or saved to. Each case runs on
// the die tab and on the wire-bond tab, and its run log replays, in a fresh copy with another
// program folder, to the same files and no other.
#include "support/JourneyDriver.h"

#include "core/ProgramState.h"

#include <QFile>

namespace tess::test {
namespace {

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The design before the pin list load: the sample saved under another name, or File > New.
enum class Before { SavedAsAnotherName, New };

struct Case {
    const char *name;
    const char *tab; // the inner tab shown while the commands run
    Before before;
};

// The case by its name in the test's name.
void PrintTo(const Case &k, std::ostream *os)
{
    *os << k.name;
}

class ProjectNameJourney : public ::testing::TestWithParam<Case> {
protected:
    JourneyDriver d;

    void showTab(Where at = Where::current())
    {
        d.clickTab(nullptr, QStringLiteral("Die / Wire Bond"), at);
        d.clickTab(nullptr, QString::fromLatin1(GetParam().tab), at);
    }

    // The caption, the Properties tree (open beside the main window) and the Save As dialog
    // name `file` (none: the caption ends in the dash, the tree's node is "Top").
    void expectNamed(const QString &file, Where at = Where::current())
    {
        const QString title = d.mainWindow().windowTitle();
        EXPECT_TRUE(title.startsWith(QLatin1String("Tessaline - ")) && title.endsWith(QStringLiteral(" - ") + file))
            << title.toStdString() << " (line " << at.line() << ")";
        if (!d.isShown(QStringLiteral("Prop")))
            d.menu({QStringLiteral("Properties")}, at);
        QWidget *prop = d.window(QStringLiteral("Prop"), at);
        const QString node = file.isEmpty() ? QStringLiteral("Top") : file;
        d.waitFor(QStringLiteral("the Properties tree's project node \"%1\"").arg(node),
                  [&] { return d.items(prop, QStringLiteral("Tree"), at).value(0) == node; },
                  [&] { return QStringLiteral("it shows \"%1\"").arg(d.items(prop, QStringLiteral("Tree"), at).value(0)); },
                  at);
        if (!file.isEmpty()) {
            EXPECT_EQ(offered({QStringLiteral("File"), QStringLiteral("Save"), QStringLiteral("Save Project as")}, at),
                      file);
            if (!d.state().Pads.empty()) // without pads there is nothing to export
                EXPECT_EQ(offered({QStringLiteral("File"), QStringLiteral("Export"), QStringLiteral("KLD")}, at),
                          file.chopped(3) + QStringLiteral("kld"));
        }
    }

    // The name a save dialog offers, which is then cancelled.
    QString offered(const QStringList &menu, Where at)
    {
        QString name;
        d.onDialog(QStringLiteral("the dialog of %1, to read the name it offers").arg(menu.join(QLatin1String(" > "))),
                   [&](QWidget *dlg) {
                       d.waitForFileDialog(dlg, at);
                       name = d.text(dlg, QStringLiteral("fileNameEdit"), at);
                       d.click(dlg, QStringLiteral("Cancel"), at);
                   },
                   at);
        d.menu(menu, at);
        return name;
    }

    // A question answered by its button; its text must be `text` whole.
    void answer(const QString &text, const QString &button, const QString &shot = {}, Where at = Where::current())
    {
        d.onDialog(QStringLiteral("the question \"%1\"").arg(text), [this, text, button, shot, at](QWidget *dlg) {
            if (JourneyDriver::dialogText(dlg) != text)
                JourneyDriver::fail(QStringLiteral("the question reads \"%1\", not \"%2\"")
                                        .arg(JourneyDriver::dialogText(dlg), text),
                                    at);
            if (!shot.isEmpty())
                d.screenshotOnScreen(dlg, shot);
            d.click(dlg, button, at);
        }, at);
    }
};

const QString kMakeNetList = QStringLiteral("No Net List loaded. Do you want to make a Net List from the Pin List?");
const QString kLoadDie = QStringLiteral("No Die loaded. Do you want to load the die now?\r\nYes to Load an existing "
                                        "Die\r\nNo to Load a Blank Die\r\nCancel to Abort Die Loading");

QString replaceQuestion(const QString &path)
{
    return QStringLiteral("File ") + path + QStringLiteral(" exists.  Do you want to replace it?");
}

// The pin list beside the sample's project is loaded and its Save Project dialog cancelled: the
// window names Chip328.prj, which Save writes, after the person said Yes to replacing it (No
// first leaves it as it was); then Save asks no more, and closing the window with a change not
// saved names that file.
TEST_P(ProjectNameJourney, ACancelledSaveNamesThePinListsProjectWhichSaveReplacesOnlyWhenToldTo)
{
    const Case &k = GetParam();
    d.start();
    const QString sample = d.work(QStringLiteral("Chip328.prj"));
    showTab();
    if (k.before == Before::SavedAsAnotherName) {
        d.answerFile(d.work(QStringLiteral("mine.prj")));
        d.menu({"File", "Save", "Save Project as"});
        expectNamed(QStringLiteral("mine.prj"));
    } else {
        answer(QStringLiteral("This will clear the current project.  Do you want to continue?"), QStringLiteral("Yes"));
        d.menu({"File", "New"});
        expectNamed(QString());
        EXPECT_FALSE(d.menuItemEnabled({"File", "Save", "Save Project"}));
    }
    const QByteArray sampleBytes = bytes(sample);

    showTab();
    d.answerFile(d.work(QStringLiteral("Chip328.PinList")));
    if (k.before == Before::New) {
        answer(kMakeNetList, QStringLiteral("Yes"));
        answer(replaceQuestion(d.work(QStringLiteral("Chip328.wrl"))), QStringLiteral("No"), QStringLiteral("replace-net-list"));
        answer(kLoadDie, QStringLiteral("Cancel"));
    }
    d.cancelFileDialog();
    d.menu({"File", "Load", "Pin List"});
    EXPECT_EQ(d.state().CurrentProjectFile, sample);
    showTab();
    d.screenshotOnScreen(&d.mainWindow(), QStringLiteral("caption-after-a-cancelled-save"));
    expectNamed(QStringLiteral("Chip328.prj"));
    EXPECT_TRUE(d.menuItemEnabled({"File", "Save", "Save Project"}));
    EXPECT_EQ(bytes(sample), sampleBytes);

    // No leaves the file there as it was, and logs nothing.
    const QStringList before = d.runLog();
    answer(replaceQuestion(sample), QStringLiteral("No"), QStringLiteral("replace-project"));
    d.menu({"File", "Save", "Save Project"});
    EXPECT_EQ(bytes(sample), sampleBytes);
    EXPECT_EQ(d.runLog(), before);

    // Yes replaces it, with the keys this time; the design is the file's from then on.
    answer(replaceQuestion(sample), QStringLiteral("Yes"));
    d.key(nullptr, Qt::Key_S, Qt::ControlModifier);
    d.expectDialogsAnswered();
    EXPECT_NE(bytes(sample), sampleBytes);
    EXPECT_EQ(d.runLog().last(), QStringLiteral("FSP>FileSaveProject=") + sample);
    d.menu({"File", "Save", "Save Project"}); // asks nothing
    expectNamed(QStringLiteral("Chip328.prj"));

    // Closed with a change not saved, the window asks, naming the file Yes saves to; Cancel
    // keeps it open.
    d.menu({"Options", "Origin Die Center"});
    answer(QStringLiteral("The project has changed since it was last saved.  Do you want to save it?\n"
                          "Yes saves it to the project file %1.")
               .arg(sample),
           QStringLiteral("Cancel"), QStringLiteral("exit-question"));
    d.closeWindow(&d.mainWindow());
    EXPECT_TRUE(d.mainWindow().isVisible());
    d.finishAndReplay();
}

const Case kCases[] = {
    {"Die_SavedAsAnotherName", "Die", Before::SavedAsAnotherName},
    {"WireBond_SavedAsAnotherName", "Wire Bond", Before::SavedAsAnotherName},
    {"Die_New", "Die", Before::New},
    {"WireBond_New", "Wire Bond", Before::New},
};

INSTANTIATE_TEST_SUITE_P(Tabs, ProjectNameJourney, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tess::test
