// What a person answers in a loader's questions and dialogs: the pin list's net list, replace,
// net list load and die questions, the die picture's and the die size dialogs, the Save Project
// dialog at the end (a name typed, or cancelled), the KLD file imported as a pin list, the die
// picture loaded from the menu (the program folder's blank die too), a project opened and the
// pin list given on the command line. Each run log replays, in a fresh copy with another program
// folder, to the same files and no other (finishAndReplay compares both folders whole).
#include "support/JourneyDriver.h"

#include "core/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tess::test {
namespace {

using LoaderJourney = Journey;

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string S(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// A question answered by its button, the picture of it kept under `shot`.
void answer(JourneyDriver &d, const QString &containing, const QString &button, const QString &shot,
            Where at = Where::current())
{
    d.onDialog(QStringLiteral("the question \"%1\"").arg(containing), [&d, containing, button, shot, at](QWidget *dlg) {
        if (!JourneyDriver::dialogText(dlg).contains(containing))
            JourneyDriver::fail(QStringLiteral("the question \"%1\" does not say \"%2\"")
                                    .arg(JourneyDriver::dialogText(dlg), containing),
                                at);
        d.screenshot(dlg, shot);
        d.click(dlg, button, at);
    }, at);
}

// The die size dialog: a height typed and an origin chosen (none: as offered), then OK or Cancel.
void dieSize(JourneyDriver &d, const QString &height, const QString &button, const QString &shot = {},
             const QString &origin = {}, Where at = Where::current())
{
    d.onDialog(QStringLiteral("the die size dialog"), [&d, height, button, shot, origin, at](QWidget *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Die Data"));
        if (!height.isEmpty())
            d.type(dlg, QStringLiteral("Die Height"), height, Qt::Key_Tab, at);
        if (!origin.isEmpty())
            d.click(dlg, origin, at);
        if (!shot.isEmpty())
            d.screenshot(dlg, shot);
        d.click(dlg, button, at);
    }, at);
}

const char *const kMakeNetList = "make a Net List from the Pin List";
const char *const kReplace = "Do you want to replace it";
const char *const kLoadNetList = "Do you want to Load a Net List?";
const char *const kLoadDie = "No Die loaded";

// The line of the pin list load in the run log.
QString pinListLine(JourneyDriver &d)
{
    for (const QString &line : d.runLog())
        if (line.startsWith(QLatin1String("FLPL>")))
            return line;
    return {};
}

// Yes, replace it, a blank die at a height typed, a project name typed: the replay writes that
// project and no project beside the pin list (the sample's Chip328.prj keeps its bytes).
TEST_F(LoaderJourney, PinListMadeIntoANetListAndABlankDieSavedUnderANameTyped)
{
    d.start(QString());
    const QByteArray sampleProject = bytes(d.work("Chip328.prj"));
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "Yes", "make-net-list");
    answer(d, kReplace, "Yes", "replace");
    answer(d, kLoadDie, "No", "load-die");
    dieSize(d, "4800", "OK", "die-size");
    d.answerFile(d.work("Typed.prj"));
    d.menu({"File", "Load", "Pin List"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("4800.000"));
    EXPECT_TRUE(QFile::exists(d.work("Typed.prj")));
    EXPECT_EQ(bytes(d.work("Chip328.prj")), sampleProject);
    const QString line = pinListLine(d);
    EXPECT_TRUE(line.startsWith("FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList")
                                + "\" NetList=Make Die=Blank DieSize=4800.000:"))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(":Center Save=No")) << line.toStdString();
    const QStringList log = d.runLog();
    EXPECT_TRUE(log.contains("FSPA>FileSaveProjectAs=" + d.work("Typed.prj"))) << S(log);
    for (const QString &l : log)
        EXPECT_FALSE(l.startsWith("FLDP") || l.startsWith("ID") || l.startsWith("FLNL")) << S(log);
    d.screenshot(&d.mainWindow(), "blank-die");
    d.finishAndReplay();
}

// Yes, keep the net list there, a die picture chosen, the die size dialog and the Save Project
// dialog cancelled: nothing saved, and the net list beside the pin list read, not made again.
TEST_F(LoaderJourney, PinListKeepsItsNetListTakesAPictureAndIsNotSaved)
{
    d.start(QString());
    const QByteArray sampleProject = bytes(d.work("Chip328.prj"));
    // Edited by hand: made again, it would lose its last line.
    const QByteArray edited = bytes(d.work("Chip328.wrl")) + "\r\n";
    d.addWorkFile("Chip328.wrl", edited);
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "Yes", "make-net-list");
    answer(d, kReplace, "No", "keep");
    answer(d, kLoadDie, "Yes", "load-die");
    d.answerFile(d.work("Die_261213_203233.bmp"));
    dieSize(d, "4800", "Cancel");
    d.cancelFileDialog();
    d.menu({"File", "Load", "Pin List"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("5000"));
    EXPECT_EQ(bytes(d.work("Chip328.wrl")), edited);
    EXPECT_EQ(bytes(d.work("Chip328.prj")), sampleProject);
    EXPECT_EQ(pinListLine(d), "FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList") + "\" NetList=Keep Die=\""
                                  + d.work("Die_261213_203233.bmp") + "\" DieSize=Cancel Save=No");
    d.finishAndReplay();
}

// No net list, none loaded, Cancel to the die: the replay makes no net list and no blank die,
// and leaves the design without pads as the session did.
TEST_F(LoaderJourney, PinListWithoutANetListOrADie)
{
    d.start(QString());
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "No", "make-net-list-no");
    answer(d, kLoadNetList, "No", "load-net-list-no");
    answer(d, kLoadDie, "Cancel", "load-die-cancel");
    d.answerFile(d.work("Bare.prj"));
    d.menu({"File", "Load", "Pin List"});
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_TRUE(d.state().DiePicFile.isEmpty());
    EXPECT_TRUE(d.state().NetListPath.isEmpty());
    EXPECT_EQ(pinListLine(d),
              "FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList") + "\" NetList=None Die=None Save=No");
    d.finishAndReplay();
}

// No, then a net list chosen in its dialog; Yes to the die, its dialog cancelled; the project
// saved over the one beside the pin list, as the dialog offers.
TEST_F(LoaderJourney, PinListWithANetListChosenAndNoDieSavedAsOffered)
{
    d.start(QString());
    d.addWorkFile("Other.wrl", bytes(d.work("Chip328.wrl")));
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "No", "make-net-list-no");
    answer(d, kLoadNetList, "Yes", "load-net-list");
    d.answerFile(d.work("Other.wrl"));
    answer(d, kLoadDie, "Yes", "load-die");
    d.cancelFileDialog();
    d.onDialog("the Save Project dialog, over the project there", [&](QWidget *dlg) {
        d.answerMessage("already exists", "Yes");
        d.chooseFile(dlg, d.work("Chip328.prj"));
    });
    d.menu({"File", "Load", "Pin List"});
    EXPECT_EQ(d.state().NetListPath, d.work("Other.wrl"));
    EXPECT_TRUE(d.state().DiePicFile.isEmpty());
    EXPECT_EQ(pinListLine(d), "FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList") + "\" NetList=\""
                                  + d.work("Other.wrl") + "\" Die=None Save=No");
    d.finishAndReplay();
}

// A KLD file imported as a pin list: its net list dialog cancelled, a blank die at the size
// offered, the project saved under a name typed.
TEST_F(LoaderJourney, KldImportedAsAPinListReplaysItsAnswers)
{
    d.start(QString());
    d.addWorkFile("stack.kld", bytes(QStringLiteral(TEST_DATA_DIR "/editors/stack.kld")));
    d.answerFile(d.work("stack.kld"));
    answer(d, kMakeNetList, "No", "make-net-list-no");
    answer(d, kLoadNetList, "Yes", "load-net-list");
    d.cancelFileDialog();
    answer(d, kLoadDie, "No", "load-die");
    dieSize(d, QString(), "OK", "die-size-without-origin", "Lower Left Corner");
    d.answerFile(d.work("Stacked.prj"));
    d.menu({"File", "Import", "KLD as Pin List"});
    EXPECT_TRUE(QFile::exists(d.work("stack.PinList")));
    EXPECT_TRUE(QFile::exists(d.work("Stacked.prj")));
    EXPECT_FALSE(QFile::exists(d.work("stack.prj")));
    EXPECT_FALSE(d.state().Pads.empty());
    QString line;
    for (const QString &l : d.runLog())
        if (l.startsWith(QLatin1String("FIKLDAPL>")))
            line = l;
    EXPECT_TRUE(line.startsWith("FIKLDAPL>FileImportKLDasPinList=\"" + d.work("stack.kld")
                                + "\" NetList=None Die=Blank DieSize="))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(" Save=No")) << line.toStdString();
    d.finishAndReplay();
}

// The program folder's blank die chosen from the menu: its line names it by its name in the
// program folder, so that it replays in another one; the die size dialog's OK is in the line.
TEST_F(LoaderJourney, TheProgramFoldersBlankDieChosenFromTheMenuReplaysInAnotherOne)
{
    d.start();
    d.answerFile(d.home("BlankDie.bmp"));
    dieSize(d, QString(), "OK", "die-size");
    d.menu({"File", "Load", "Die Picture"});
    EXPECT_TRUE(QFileInfo(d.state().DiePicFile).fileName().startsWith("Die_")) << d.state().DiePicFile.toStdString();
    EXPECT_EQ(QFileInfo(d.state().DiePicFile).path(), d.work());
    QString line;
    for (const QString &l : d.runLog())
        if (l.startsWith(QLatin1String("FLDP>")))
            line = l;
    EXPECT_TRUE(line.startsWith("FLDP>FileLoadDiePicture=\"BlankDie.bmp\" ProgramFolder DieSize=")) << line.toStdString();
    d.finishAndReplay();
}

// A die picture loaded from the menu onto a pin list without pads: the pads are made at the size
// typed in the die size dialog, and so they are on replay.
TEST_F(LoaderJourney, DiePictureMakesThePinListsPadsAtTheSizeTyped)
{
    d.start(QString());
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "No", "make-net-list-no");
    answer(d, kLoadNetList, "No", "load-net-list-no");
    answer(d, kLoadDie, "Cancel", "load-die-cancel");
    d.cancelFileDialog();
    d.menu({"File", "Load", "Pin List"});
    ASSERT_TRUE(d.state().Pads.empty());

    d.answerFile(d.work("Die_261213_203233.bmp"));
    dieSize(d, "4000", "OK");
    d.menu({"File", "Load", "Die Picture"});
    EXPECT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("4000.000"));
    QString line;
    for (const QString &l : d.runLog())
        if (l.startsWith(QLatin1String("FLDP>")))
            line = l;
    EXPECT_TRUE(line.startsWith("FLDP>FileLoadDiePicture=\"" + d.work("Die_261213_203233.bmp")
                                + "\" DieSize=4000.000:"))
        << line.toStdString();
    d.screenshot(&d.mainWindow(), "pads-at-the-size-typed");
    d.finishAndReplay();
}

// The pin list's net list kept and its die question cancelled: the component's pads have names
// and nets but no place. A die picture loaded afterwards places them from the pin list's rows, with
// their package pins and types, as the die given to the load would have; and so it does on replay.
TEST_F(LoaderJourney, ADieLoadedAfterTheDieQuestionWasCancelledPlacesThePinListsPads)
{
    d.start(QString());
    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kMakeNetList, "Yes", "make-net-list");
    answer(d, kReplace, "No", "keep");
    answer(d, kLoadDie, "Cancel", "load-die-cancel");
    d.cancelFileDialog();
    d.menu({"File", "Load", "Pin List"});
    ASSERT_EQ(d.state().Pads.size(), 328u);
    const auto nowhere = [](const DiePad &p) { return p.X1 == 0 && p.X2 == 0 && p.Y1 == 0 && p.Y2 == 0; };
    for (const DiePad &p : d.state().Pads)
        EXPECT_TRUE(nowhere(p) && p.PckagePin.isEmpty()) << p.PadName.toStdString();
    EXPECT_EQ(pinListLine(d), "FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList") + "\" NetList=Keep Die=None Save=No");

    d.answerFile(d.work("Die_261213_203233.bmp"));
    dieSize(d, "4000", "OK");
    d.menu({"File", "Load", "Die Picture"});
    ASSERT_EQ(d.state().Pads.size(), 328u);
    QSet<QString> places;
    for (const DiePad &p : d.state().Pads) {
        EXPECT_FALSE(nowhere(p)) << p.PadName.toStdString();
        EXPECT_FALSE(p.PckagePin.isEmpty()) << p.PadName.toStdString();
        EXPECT_FALSE(p.Typ.isEmpty()) << p.PadName.toStdString();
        places.insert(QStringLiteral("%1,%2").arg(p.X).arg(p.Y));
    }
    EXPECT_EQ(places.size(), 328); // each pad where its row puts it, not one heap
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("4000.000"));
    d.screenshot(&d.mainWindow(), "pads-placed-by-the-later-die");
    d.finishAndReplay();
}

// Open Project answered Yes and its dialog cancelled: the design is cleared, and so it is on
// replay.
TEST_F(LoaderJourney, ProjectOpenAnsweredYesAndCancelledClearsTheDesign)
{
    d.start();
    answer(d, "This will clear the current project.", "Yes", "open-project");
    d.cancelFileDialog();
    d.menu({"File", "Open Project"});
    EXPECT_TRUE(d.state().Pads.empty());
    EXPECT_EQ(d.runLog().last(), "FN>FileNew");
    d.finishAndReplay();
}

// A pin list given on the command line is copied into the program folder and loaded there: its
// line copies it into the program folder it replays in, where the replay makes the same files.
TEST_F(LoaderJourney, PinListOnTheCommandLineReplaysInAnotherProgramFolder)
{
    answer(d, kMakeNetList, "Yes", "make-net-list");
    answer(d, kLoadDie, "No", "load-die");
    dieSize(d, QString(), "OK");
    d.answerFile(d.work("Started.prj"));
    d.start(QStringLiteral("Chip328.PinList"));
    d.expectDialogsAnswered();
    EXPECT_EQ(bytes(d.home("Chip328.PinList")), bytes(d.work("Chip328.PinList")));
    EXPECT_TRUE(QFile::exists(d.home("Chip328.wrl")));
    EXPECT_TRUE(QFile::exists(d.work("Started.prj")));
    EXPECT_FALSE(QFile::exists(d.home("Chip328.prj")));
    const QString line = pinListLine(d);
    EXPECT_TRUE(line.startsWith("FLPL>FileLoadPinList=\"" + d.work("Chip328.PinList")
                                + "\" ToProgramFolder NetList=Make Die=Blank DieSize="))
        << line.toStdString();
    d.finishAndReplay();
}

// A whole design made by hand with other answers to each loader: a net list loaded and its
// component picked, the pin list onto it (a blank die at another height, saved under a name
// typed), a die picture over it (its size dialog cancelled), a tier typed and its pads snapped,
// the KLD export, Save As, the project opened again (Yes), and the KLD file imported as a pin
// list into it (its save cancelled). Replayed in a fresh copy with another program folder, it
// writes every file alike and no other.
TEST_F(LoaderJourney, AWholeDesignWithOtherAnswersReplaysByteForByte)
{
    d.start(QString());
    d.answerFile(d.work("Chip328.wrl"));
    d.menu({"File", "Load", "Net List"});
    d.choose(nullptr, "Parts", "U1");
    EXPECT_EQ(d.text(nullptr, "Parts"), "U1");

    d.answerFile(d.work("Chip328.PinList"));
    answer(d, kLoadDie, "No", "whole-design-load-die");
    dieSize(d, "4900", "OK", "whole-design-die-size");
    d.answerFile(d.work("Design.prj"));
    d.menu({"File", "Load", "Pin List"});
    ASSERT_EQ(d.state().Pads.size(), 328u);
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("4900.000"));

    d.answerFile(d.work("Die_261213_203233.bmp"));
    dieSize(d, "4700", "Cancel");
    d.menu({"File", "Load", "Die Picture"});
    EXPECT_EQ(d.state().DieHeight, QStringLiteral("5000"));

    for (const char *line : {"FOTA=1 Yes", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "WBPSA"})
        d.command(QString::fromLatin1(line));
    d.answerFile(d.work("design.kld"));
    d.menu({"File", "Export", "KLD"});
    d.answerFile(d.work("Design2.prj"));
    d.menu({"File", "Save", "Save Project as"});
    answer(d, "This will clear the current project.", "Yes", "whole-design-open");
    d.answerFile(d.work("Design.prj"));
    d.menu({"File", "Open Project"});
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Design.prj"));

    d.answerFile(d.work("design.kld"));
    d.cancelFileDialog();
    d.menu({"File", "Import", "KLD as Pin List"});
    EXPECT_EQ(d.state().PinList, d.work("design.PinList"));
    EXPECT_TRUE(d.runLog().contains("FIKLDAPL>FileImportKLDasPinList=\"" + d.work("design.kld") + "\" Save=No"))
        << S(d.runLog());
    // Its save cancelled, the window names the project of the pin list, which Save writes.
    EXPECT_TRUE(d.mainWindow().windowTitle().endsWith(" - design.prj")) << d.mainWindow().windowTitle().toStdString();
    d.screenshot(&d.mainWindow(), "whole-design");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
