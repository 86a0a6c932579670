/*
 * Exercises the automatic and manual renumbering windows: the choices made in the modal dialog,
 * the counters of the manual window, and the captions and tool tips both take from the language
 * tables. The modal test queues its clicks before the dialog opens and checks the state after it
 * closes. The other tests keep their windows on the stack and read the widgets directly, after a
 * refresh where texts have changed.
 */
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/ui/RenumWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Nothing is saved unless TESS_SHOTS names a folder, and no check depends on the picture.
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

QStringList log(const ProgramState &s)
{
    QStringList out;
    for (const HistoryEntry &e : s.CommandHistory)
        out << e.Command;
    return out;
}

} // namespace

// The modal dialog: CW logs its line and sets the direction, unticking "PkgPin = Pin" logs
// No, and "Select Pin #1" hands over to the pin-1 click and closes the dialog.
TEST(RenumWindow, ChoicesLogAndSelectPin1ClosesTheModalDialog)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    RenumController c(Services{s, prompter, view});
    QString commandBox;
    c.setCommandText = [&](const QString &t) { commandBox = t; };
    // Starting from "N", the clockwise value, makes it visible that loading resets the direction
    // to empty, which means counter-clockwise.
    s.RenumberDirection = "N";
    // ShowModal does not return until the dialog closes, so the steps are queued first; the zero
    // timer fires inside the dialog's own event loop. The last click, on Cmd0, closes the dialog
    // and lets the test go on.
    QTimer::singleShot(0, [&] {
        // ShowModal builds the dialog itself, so the test has to ask Qt for the window that is
        // modal now.
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        EXPECT_TRUE(s.RenumberDirection.isEmpty()); // loading chose CCW
        w->findChild<QRadioButton *>("Opt1")->click();
        w->findChild<QRadioButton *>("Opt1")->click(); // already chosen: no second line
        EXPECT_TRUE(w->findChild<QRadioButton *>("Opt1")->isChecked());
        w->findChild<QCheckBox *>("Chk0")->click();
        shot(w, "16-auto-renumber.png");
        w->findChild<QPushButton *>("Cmd0")->click();
    });
    RenumWindow::ShowModal(c, nullptr, 15);
    // The exact list shows that neither the repeated click on Opt1 nor the direction set by
    // loading adds a line. The box starts ticked, so its single click logs No.
    EXPECT_EQ(log(s), QStringList({"RACW>RenumberAutoCW", "RAPP>RenumberAutoPkgPin=No"}));
    EXPECT_EQ(s.RenumberDirection, "N");
    // The dialog is gone, but the edit mode and the prompt in the command box stay set for the
    // click that picks pin 1.
    EXPECT_EQ(s.EditMode, "AutoRenumber");
    EXPECT_EQ(commandBox, "Select Pin 1");
    EXPECT_FALSE(c.pkgPin); // kept for the pin-1 click
    EXPECT_FALSE(c.loaded);
}

TEST(RenumWindow, ManualWindowShowsItsCounters)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    RenumManController c(Services{s, prompter, view});
    // The counters are set before load, which keeps them, and the window shows them as given.
    c.totalPads = "328";
    c.padNumber = "17";
    c.load();
    RenumManWindow w(c, nullptr, 15);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<QLabel *>("LL0")->text(), "328");
    EXPECT_EQ(w.findChild<QLabel *>("LL1")->text(), "17");
    shot(&w, "16-manual-renumbering.png");
}

// Both windows take their captions and tool tips from the language file when they become active.
TEST(RenumWindow, CaptionsAndTipsComeFromTheLanguageFile)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    // Builds a row for either table from form, control, index, item and text; the two remaining
    // fields stay empty.
    const auto entry = [](const char *form, const char *control, const char *index, const char *item,
                          const char *text) {
        return LanguageEntry{QLatin1String(form), QLatin1String(control), QLatin1String(index), QString(),
                             QLatin1String(item), QLatin1String(text), QString()};
    };
    // Control and index together name the widget: CHK with 0 is Chk0 and OPT with 1 is Opt1. FORM
    // with CAPTION is the window title. Opt0 gets no row on purpose, to show that its built-in
    // caption survives.
    s.LabelTable = {entry("RENUM", "CHK", "0", "PKGPIN", "Pkg Pin"), entry("RENUM", "OPT", "1", "CW", "Clockwise"),
                    entry("RENUM", "FORM", "CAPTION", "AUTORENUMBER", "Renumber"),
                    entry("RENUMMAN", "L", "1", "PADNUMBER", "Next"),
                    entry("RENUMMAN", "FORM", "CAPTION", "MANUALRENUMBER", "By Hand")};
    s.ToolTipTable = {entry("RENUM", "CMD", "0", "SELECTPIN1", "Pick pin 1"),
                      entry("RENUMMAN", "L", "0", "TOTALPADS", "Number of pads")};
    s.ToolTip = true;

    RenumController c(Services{s, prompter, view});
    c.load();
    RenumWindow w(c, nullptr, 15);
    // Activate on the controller comes before refresh on the window, so the widgets are filled
    // from the texts of this activation.
    c.Activate();
    w.refresh();
    EXPECT_EQ(w.windowTitle(), "Renumber");
    EXPECT_EQ(w.findChild<QCheckBox *>("Chk0")->text(), "Pkg Pin");
    EXPECT_EQ(w.findChild<QRadioButton *>("Opt0")->text(), "CCW"); // no entry: kept
    EXPECT_EQ(w.findChild<QRadioButton *>("Opt1")->text(), "Clockwise");
    EXPECT_EQ(w.findChild<QPushButton *>("Cmd0")->toolTip(), "Pick pin 1");
    // Tool tips off: cleared.
    s.ToolTip = false;
    c.Activate();
    w.refresh();
    EXPECT_TRUE(w.findChild<QPushButton *>("Cmd0")->toolTip().isEmpty());

    // The flag goes back on before the manual window is activated, since its tip is checked too.
    s.ToolTip = true;
    RenumManController m(Services{s, prompter, view});
    m.load();
    RenumManWindow mw(m, nullptr, 15);
    m.Activate();
    mw.refresh();
    EXPECT_EQ(mw.windowTitle(), "By Hand");
    // L0 has a row only in the tip table and L1 only in the label table, so a caption and a tip
    // are looked up independently of each other.
    EXPECT_EQ(mw.findChild<QLabel *>("L0")->text(), "Total Pads");
    EXPECT_EQ(mw.findChild<QLabel *>("L0")->toolTip(), "Number of pads");
    EXPECT_EQ(mw.findChild<QLabel *>("L1")->text(), "Next");
}
