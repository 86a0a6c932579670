// Renumbering the pads as the person drives it: the Auto Renumber dialog with its direction and
// "Pkg Pin", the pin-1 click in the die view; and the Manual Renumbering window, a pad at a
// time.

#include "support/JourneyDriver.h"

#include "core/ProgramState.h"
#include "mainwin/ui/MainWindow.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>

namespace tess::test {
namespace {

// The Auto Renumber dialog's controls are named: its captions come from the language file only
// once it is the active window, which a loaded display may hand over late.
class RenumberJourney : public Journey {
protected:
    void startOnTheDieTab()
    {
        d.start();
        d.clickTab(nullptr, QStringLiteral("Die"));
    }
    QString lastLine() { return d.runLog().value(d.runLog().size() - 1); }
    bool barShown(const char *name) { return d.mainWindow().toolbarWidget(QLatin1String(name))->isVisible(); }
    const DiePad *pad(const QString &name)
    {
        for (const DiePad &p : d.state().Pads)
            if (p.PadName == name)
                return &p;
        return nullptr;
    }
    // The name of the pad whose centre shows at a pixel of the die view (names may repeat while
    // pads are renumbered by hand).
    QString nameAt(QPoint pixel)
    {
        const ProgramState &s = d.state();
        const int tpp = d.mainWindow().twipsPerPixel();
        for (const DiePad &p : s.Pads)
            if (QPoint(int(std::lround((s.Zoom * p.X + s.DieView.PicLeft) / tpp)),
                       int(std::lround((s.Zoom * p.Y + s.DieView.PicTop) / tpp)))
                == pixel)
                return p.PadName;
        return {};
    }
    void mainKey(int key)
    {
        QWidget *focus = d.mainWindow().focusWidget();
        d.key(focus ? focus : d.mainWindow().dieView(), key);
    }
};

// Auto: Cancel in the dialog renumbers nothing. Then clockwise without "Pkg Pin": the
// dialog hands over to the die view with "Select Pin 1", the clicked pad becomes 1 and its
// neighbours count on clockwise, the package pins stay.
TEST_F(RenumberJourney, AutoRenumbersClockwiseFromTheClickedPad)
{
    startOnTheDieTab();
    d.onDialog(QStringLiteral("Auto Renumber"), [&](QWidget *dlg) {
        EXPECT_TRUE(d.checked(dlg, "Opt0"));
        EXPECT_TRUE(d.checked(dlg, "Chk0"));
        d.click(dlg, "Cmd1");
    });
    d.menu({"Tools", "Renumber Pads", "Auto"});
    EXPECT_EQ(lastLine(), QStringLiteral("RACANCEL>RenumberAutoCancel"));
    EXPECT_TRUE(d.state().EditMode.isEmpty());

    const QPoint pin1 = d.padPixel("10"), second = d.padPixel("9"), third = d.padPixel("8");
    const QString pins = pad("9")->PckagePin;
    d.onDialog(QStringLiteral("Auto Renumber"), [&](QWidget *dlg) {
        d.click(dlg, "Opt1");
        d.click(dlg, "Chk0");
        EXPECT_FALSE(d.checked(dlg, "Chk0"));
        d.click(dlg, "Cmd0");
    });
    d.menu({"Tools", "Renumber Pads", "Auto"});
    EXPECT_EQ(d.commandBox()->text(), QStringLiteral("Select Pin 1"));
    EXPECT_TRUE(barShown("TB2"));
    EXPECT_TRUE(d.checked(nullptr, "TB2_1"));
    EXPECT_TRUE(d.runLog().contains(QStringLiteral("RACW>RenumberAutoCW")));
    EXPECT_TRUE(d.runLog().contains(QStringLiteral("RAPP>RenumberAutoPkgPin=No")));

    d.mouseMove(pin1);
    d.mouseClick(pin1);
    EXPECT_EQ(lastLine(), QStringLiteral("RASP1>RenumberAutoPin1=10"));
    EXPECT_EQ(nameAt(pin1), QStringLiteral("1"));
    EXPECT_EQ(nameAt(second), QStringLiteral("2"));
    EXPECT_EQ(nameAt(third), QStringLiteral("3"));
    EXPECT_EQ(pad("2")->PckagePin, pins);
    EXPECT_TRUE(d.state().EditMode.isEmpty());
    d.screenshot(&d.mainWindow(), "renumbered");
    d.finishAndReplay();
}

// Auto, counter-clockwise with "Pkg Pin": a click beside every pad ends the pick without
// renumbering; after Esc a click on a pad renumbers nothing either; the next pick renumbers and
// gives the package pins the new names.
TEST_F(RenumberJourney, AutoPinPickEndsOnAMissAndOnEsc)
{
    startOnTheDieTab();
    const auto selectPin1 = [&] {
        d.onDialog(QStringLiteral("Auto Renumber"), [&](QWidget *dlg) { d.click(dlg, "Cmd0"); });
        d.menu({"Tools", "Renumber Pads", "Auto"});
        EXPECT_EQ(d.state().EditMode, QStringLiteral("AutoRenumber"));
    };
    const QPoint pin1 = d.padPixel("20"), next = d.padPixel("21");

    selectPin1();
    d.mouseMove(d.userPixel(0, 0));
    d.mouseClick(d.userPixel(0, 0));
    EXPECT_TRUE(d.state().EditMode.isEmpty());
    EXPECT_EQ(nameAt(pin1), QStringLiteral("20"));

    selectPin1();
    mainKey(Qt::Key_Escape);
    EXPECT_EQ(lastLine(), QStringLiteral("CANCEL>Cancel"));
    EXPECT_FALSE(barShown("TB2"));
    d.mouseMove(pin1);
    d.mouseClick(pin1);
    EXPECT_EQ(nameAt(pin1), QStringLiteral("20"));

    selectPin1();
    d.mouseMove(pin1);
    d.mouseClick(pin1);
    EXPECT_EQ(lastLine(), QStringLiteral("RASP1>RenumberAutoPin1=20"));
    EXPECT_EQ(nameAt(pin1), QStringLiteral("1"));
    EXPECT_EQ(nameAt(next), QStringLiteral("2"));
    EXPECT_EQ(pad("2")->PckagePin, QStringLiteral("2"));
    d.screenshot(&d.mainWindow(), "renumbered");
    d.finishAndReplay();
}

// Manual: the window counts the pads and shows the next number; each clicked pad takes it, a
// pad clicked again keeps its new number; Esc closes the window and ends the tool.
TEST_F(RenumberJourney, ManualGivesEachClickedPadTheNextNumber)
{
    startOnTheDieTab();
    d.menu({"Tools", "Renumber Pads", "Manual"});
    EXPECT_EQ(lastLine(), QStringLiteral("RM>RenumberManual"));
    QWidget *win = d.window(QStringLiteral("Manual Renumbering"));
    d.moveWindow(win);
    EXPECT_EQ(d.text(win, "LL0"), QString::number(d.state().Pads.size()));
    EXPECT_EQ(d.text(win, "LL1"), QStringLiteral("1"));
    EXPECT_TRUE(d.checked(nullptr, "TB2_2"));

    const QPoint first = d.padPixel("30"), second = d.padPixel("5");
    d.mouseMove(first);
    d.mouseClick(first);
    EXPECT_EQ(nameAt(first), QStringLiteral("1"));
    (void)JourneyDriver::eventually([&] { return d.text(win, "LL1") == QStringLiteral("2"); });
    EXPECT_EQ(d.text(win, "LL1"), QStringLiteral("2"));
    d.mouseMove(first + QPoint(0, 1));
    d.mouseMove(first);
    d.mouseClick(first);
    EXPECT_EQ(nameAt(first), QStringLiteral("1"));
    d.mouseMove(second);
    d.mouseClick(second);
    EXPECT_EQ(nameAt(second), QStringLiteral("2"));
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("RenumberManualPin="))) << lastLine().toStdString();
    EXPECT_TRUE(lastLine().endsWith(QStringLiteral(":2")));
    d.screenshot(&d.mainWindow(), "renumbering");

    mainKey(Qt::Key_Escape);
    EXPECT_FALSE(d.isShown(QStringLiteral("Manual Renumbering")));
    EXPECT_TRUE(d.state().EditMode.isEmpty());
    EXPECT_FALSE(barShown("TB2"));
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
