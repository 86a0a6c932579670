// The die tools of the die tab as the person drives them: pad creation, copy and edit, the
// die outline, measuring, and block selection, moves and deletion, each from its menu or
// toolbar with the mouse on named pads.

#include "support/JourneyDriver.h"

#include "core/ProgramState.h"
#include "mainwin/ui/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace tess::test {
namespace {

class DieToolsJourney : public Journey {
protected:
    // The sample on its die tab.
    void startOnTheDieTab()
    {
        d.start();
        d.clickTab(nullptr, QStringLiteral("Die"));
    }
    QWidget *view() { return d.mainWindow().dieView(); }
    bool barShown(const char *name) { return d.mainWindow().toolbarWidget(QLatin1String(name))->isVisible(); }
    std::size_t pads() { return d.state().Pads.size(); }
    QString lastLine() { return d.runLog().value(d.runLog().size() - 1); }
    const DiePad *pad(const QString &name)
    {
        for (const DiePad &p : d.state().Pads)
            if (p.PadName == name)
                return &p;
        return nullptr;
    }
    // The pads marked selected, drawn red on the die.
    QStringList selectedPads()
    {
        QStringList out;
        for (const DiePad &p : d.state().Pads)
            if (!p.Selected.isEmpty())
                out << p.PadName;
        return out;
    }
    // The nodes the Properties tree marks.
    QStringList treeSelection()
    {
        QStringList out;
        if (auto *tree = d.window(QStringLiteral("Prop"))->findChild<QTreeWidget *>(QStringLiteral("Tree")))
            for (QTreeWidgetItem *it : tree->selectedItems())
                out << it->text(0);
        return out;
    }
    // The Properties window, which the pad tools open, is dragged off the die view.
    void propertiesAside()
    {
        if (d.isShown(QStringLiteral("Prop")))
            d.moveWindow(d.window(QStringLiteral("Prop")));
    }
    // A key typed into the main window.
    void mainKey(int key) { d.key(&d.mainWindow(), key); }
    // Esc in the main window: the tool ends, "CANCEL>Cancel" is logged and no tool button stays pressed.
    void escape()
    {
        mainKey(Qt::Key_Escape);
        EXPECT_EQ(lastLine(), QStringLiteral("CANCEL>Cancel"));
        EXPECT_TRUE(d.state().EditMode.isEmpty());
        EXPECT_FALSE(barShown("TB2"));
        for (int n = 1; n <= 7; ++n)
            EXPECT_FALSE(d.checked(nullptr, QStringLiteral("TB1_%1").arg(n))) << n;
    }
};

// Create Pad chosen while the Step and Repeat window is open: that window closes first, and the
// tool keeps its sub-toolbar with Create Pad pressed under a pressed Edit button. A click makes
// no pad, a drag does; after Esc a drag makes none.
TEST_F(DieToolsJourney, CreatePadWhileStepAndRepeatIsOpen)
{
    startOnTheDieTab();
    d.answerMessage(QStringLiteral("Select Source Die Pad"), QStringLiteral("OK"));
    d.menu({"Tools", "Step and Repeat"});
    d.mouseMove(d.padPixel("10"));
    d.mouseClick(d.padPixel("10"));
    ASSERT_TRUE(d.isShown(QStringLiteral("Step and Repeat")));

    d.menu({"Tools", "Edit", "Create Pad"});
    propertiesAside();
    EXPECT_FALSE(d.isShown(QStringLiteral("Step and Repeat")));
    EXPECT_EQ(lastLine(), QStringLiteral("SRCANCEL>StepRepCancel"));
    EXPECT_TRUE(barShown("TB2"));
    EXPECT_TRUE(d.checked(nullptr, "TB1_1"));
    EXPECT_FALSE(d.checked(nullptr, "TB2_1"));
    EXPECT_TRUE(d.checked(nullptr, "TB2_2"));
    EXPECT_FALSE(d.checked(nullptr, "TB2_3"));
    EXPECT_FALSE(d.mainWindow().toolButton("TB2", 4)->isVisible());
    EXPECT_TRUE(pad("10")->Selected.isEmpty());

    const std::size_t before = pads();
    d.mouseMove(d.userPixel(-600, 600));
    d.mouseClick(d.userPixel(-600, 600));
    EXPECT_EQ(pads(), before);
    d.drag(d.userPixel(-600, 600), d.userPixel(-400, 450));
    ASSERT_EQ(pads(), before + 1);
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("DPCR>DiePadCreate=(")));
    const DiePad *made = pad(QString::number(before + 1));
    ASSERT_TRUE(made);
    EXPECT_NEAR(d.padPixel(made->PadName).x(), d.userPixel(-500, 525).x(), 1);
    EXPECT_NEAR(d.padPixel(made->PadName).y(), d.userPixel(-500, 525).y(), 1);
    d.screenshot(&d.mainWindow(), "created");

    escape();
    d.drag(d.userPixel(600, -600), d.userPixel(800, -800));
    EXPECT_EQ(pads(), before + 1);
    d.finishAndReplay();
}

// Create Pad shows the first pad on the Properties window, selected. The pad dragged out is
// then the only pad selected, on the die and in the tree, so that a deletion of the selected
// pads removes the new pad alone.
TEST_F(DieToolsJourney, CreatedPadIsTheOnlyOneSelected)
{
    startOnTheDieTab();
    escape();
    d.menu({"Tools", "Edit", "Create Pad"});
    propertiesAside();
    EXPECT_EQ(selectedPads(), QStringList{QStringLiteral("1")});

    const std::size_t before = pads();
    d.mouseMove(d.userPixel(-600, 600));
    d.drag(d.userPixel(-600, 600), d.userPixel(-400, 450));
    ASSERT_EQ(pads(), before + 1);
    const QString made = QString::number(before + 1);
    EXPECT_EQ(selectedPads(), QStringList{made});
    // The window shows the tree's marks when it next refreshes.
    (void)JourneyDriver::eventually([&] { return treeSelection() == QStringList{QLatin1Char('#') + made}; });
    EXPECT_EQ(treeSelection(), QStringList{QLatin1Char('#') + made});
    d.screenshot(&d.mainWindow(), "created");

    d.popupMenu(view(), d.userPixel(600, -600), {"Delete", "Selected Pads"});
    EXPECT_EQ(lastLine(), QStringLiteral("DPD>DiePadDelete=") + made);
    EXPECT_EQ(pads(), before);
    EXPECT_TRUE(pad("1"));
    EXPECT_FALSE(pad(made));
    d.finishAndReplay();
}

// Copy gives the die view the keys, from the Tools menu (which opens the Properties window on the
// way) and from the die view's pop-up menu (the Properties window already open), each after Esc
// put them into the command box: an arrow pans the view and letters typed go to the view, not to
// the command box. A drag that starts beside every pad copies nothing, one from a pad copies
// it; Esc ends the tool.
TEST_F(DieToolsJourney, CopyTakesTheKeysAndCopiesTheDraggedPad)
{
    startOnTheDieTab();
    ASSERT_FALSE(d.isShown(QStringLiteral("Prop")));
    d.key(view(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), d.commandBox());
    // The keys of the copy tool: typed into the command box they would run a zoom.
    const auto keysGoToTheView = [&] {
        // With a window manager the tool window's own activation may still be on its way: the
        // keys come back to the view once it has arrived.
        d.waitFor(QStringLiteral("the keys in the die view"), [&] { return QApplication::focusWidget() == view(); },
                  [] { return JourneyDriver::activeWindowName(); });
        const QPoint was = d.padPixel("10");
        d.key(view(), Qt::Key_Left);
        EXPECT_EQ(lastLine(), QStringLiteral("PL>PanLeft"));
        EXPECT_GT(d.padPixel("10").x(), was.x());
        const int lines = int(d.runLog().size());
        d.keys(view(), QStringLiteral("ZI"));
        d.key(view(), Qt::Key_Return);
        EXPECT_EQ(d.runLog().size(), lines) << lastLine().toStdString();
        EXPECT_TRUE(d.commandBox()->text().isEmpty()) << d.commandBox()->text().toStdString();
    };

    d.menu({"Tools", "Copy"});
    EXPECT_TRUE(d.isShown(QStringLiteral("Prop")));
    EXPECT_TRUE(d.checked(nullptr, "TB1_4"));
    EXPECT_FALSE(barShown("TB2"));
    keysGoToTheView();
    propertiesAside();

    const std::size_t before = pads();
    d.mouseMove(d.userPixel(0, 0));
    d.drag(d.userPixel(0, 0), d.userPixel(300, 300));
    EXPECT_EQ(pads(), before) << lastLine().toStdString();

    const QPoint from = d.padPixel("10");
    d.mouseMove(from);
    d.drag(from, from + QPoint(60, 0));
    ASSERT_EQ(pads(), before + 1);
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("DPCO>DiePadCopy=10 (")));
    const DiePad *copy = pad(QString::number(before + 1));
    ASSERT_TRUE(copy);
    EXPECT_NEAR(d.padPixel(copy->PadName).x(), from.x() + 60, 1);
    EXPECT_NEAR(d.padPixel(copy->PadName).y(), from.y(), 1);
    EXPECT_EQ(selectedPads(), QStringList{copy->PadName});

    escape();
    ASSERT_EQ(QApplication::focusWidget(), d.commandBox());
    d.popupMenu(view(), d.userPixel(0, 0), {"Copy"});
    EXPECT_TRUE(d.checked(nullptr, "TB1_4"));
    EXPECT_EQ(d.state().EditMode, QStringLiteral("Copy"));
    keysGoToTheView();
    d.screenshot(&d.mainWindow(), "copied");

    escape();
    d.finishAndReplay();
}

// Edit Die Pad from the toolbars while the Step and Repeat window is open: that window closes and
// the sub-toolbar stays with Die Pad pressed. The pad under the mouse shows its handles, its
// centre handle moves it; a drag beside every pad moves none; Esc ends the tool.
TEST_F(DieToolsJourney, EditPadMovesThePadByItsCentreHandle)
{
    startOnTheDieTab();
    d.answerMessage(QStringLiteral("Select Source Die Pad"), QStringLiteral("OK"));
    d.click(nullptr, "TB1_3");
    d.mouseMove(d.padPixel("40"));
    d.mouseClick(d.padPixel("40"));
    ASSERT_TRUE(d.isShown(QStringLiteral("Step and Repeat")));
    d.click(nullptr, "TB1_1");
    EXPECT_TRUE(barShown("TB2"));
    d.click(nullptr, "TB2_3");
    propertiesAside();
    EXPECT_FALSE(d.isShown(QStringLiteral("Step and Repeat")));
    EXPECT_TRUE(barShown("TB2"));
    EXPECT_TRUE(d.checked(nullptr, "TB1_1"));
    EXPECT_TRUE(d.checked(nullptr, "TB2_3"));
    EXPECT_EQ(d.state().EditMode, QStringLiteral("EditBondPads"));

    const std::vector<DiePad> kept = d.state().Pads;
    d.mouseMove(d.userPixel(0, 0));
    d.drag(d.userPixel(0, 0), d.userPixel(200, 200));
    ASSERT_EQ(pads(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(d.state().Pads[i].X, kept[i].X) << i;

    // The hover marks the pad and draws its handles; the pointer on its centre handle moves it.
    const QPoint at = d.padPixel("10");
    d.mouseMove(at);
    EXPECT_FALSE(pad("10")->Selected.isEmpty());
    // The pointer moves off and back onto the handle (one that stays put sends the window nothing).
    d.mouseMove(at + QPoint(1, 0));
    d.mouseMove(at);
    EXPECT_EQ(view()->cursor().shape(), Qt::SizeAllCursor);
    d.drag(at, at + QPoint(40, 0));
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("DPE>DiePadEdit=10 ("))) << lastLine().toStdString();
    EXPECT_NEAR(d.padPixel("10").x(), at.x() + 40, 1);
    d.screenshot(&d.mainWindow(), "moved");

    escape();
    d.finishAndReplay();
}

// The die outline: Edit Die Outline drags its right side in; deleted, the outline is drawn
// anew by a drag, and a click draws none; Esc ends the tool.
TEST_F(DieToolsJourney, OutlineIsEditedDeletedAndDrawnAgain)
{
    startOnTheDieTab();
    d.menu({"Tools", "Edit", "Die Outline"});
    propertiesAside();
    EXPECT_TRUE(d.checked(nullptr, "TB2_1"));
    const float right = d.state().DieOutlineEX;
    const QPoint side = d.userPixel(2500, 0);
    d.mouseMove(side);
    EXPECT_EQ(view()->cursor().shape(), Qt::SizeHorCursor);
    d.drag(side, side - QPoint(30, 0));
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("DOE>DieOutlineEdit=(")));
    EXPECT_LT(d.state().DieOutlineEX, right);

    d.menu({"Tools", "Delete", "Die Outline"});
    EXPECT_EQ(lastLine(), QStringLiteral("DOD>DieOutlineDelete"));
    d.menu({"Tools", "Edit", "Die Outline"});
    EXPECT_EQ(d.state().EditMode, QStringLiteral("DrawDieOutline"));
    const QPoint a(view()->width() / 5, view()->height() / 5), b(view()->width() * 4 / 5, view()->height() * 4 / 5);
    d.mouseMove(a);
    d.mouseClick(a);
    EXPECT_EQ(lastLine(), QStringLiteral("DOD>DieOutlineDelete"));
    d.drag(a, b);
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("DOC>DieOutlineCreate=(")));
    EXPECT_EQ(d.state().EditMode, QStringLiteral("EditDieOutline"));
    EXPECT_NE(d.state().DieOutlineEX, 0.f);
    d.screenshot(&d.mainWindow(), "drawn");

    escape();
    d.finishAndReplay();
}

// Measure: the three Measure buttons pressed, a drag between two pads shows the distance in the
// command box and logs it, a click measures nothing; Esc releases the buttons.
TEST_F(DieToolsJourney, MeasureShowsTheDistanceBetweenTwoPads)
{
    startOnTheDieTab();
    d.menu({"Tools", "Measure"});
    EXPECT_EQ(lastLine(), QStringLiteral("M>Measure"));
    EXPECT_TRUE(d.checked(nullptr, "TB1_6"));
    EXPECT_TRUE(d.checked(nullptr, "TB_12"));
    // A click without a move measures nothing: a distance of 0, not logged.
    const QPoint from = d.padPixel("10");
    d.mouseMove(from);
    d.mouseClick(from);
    EXPECT_TRUE(d.commandBox()->text().startsWith(QStringLiteral("Distance = 0.000"))) << d.commandBox()->text().toStdString();
    EXPECT_EQ(lastLine(), QStringLiteral("M>Measure"));

    d.mousePress(from);
    d.mouseMove(from + QPoint(0, 20));
    EXPECT_TRUE(d.commandBox()->text().startsWith(QStringLiteral("Distance = "))) << d.commandBox()->text().toStdString();
    d.mouseMove(d.padPixel("20"));
    d.mouseRelease(d.padPixel("20"));
    EXPECT_EQ(d.commandBox()->text(), d.state().DieView.MeasureText);
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("*Distance = ")));
    d.screenshot(&d.mainWindow(), "measured");

    escape();
    EXPECT_FALSE(d.checked(nullptr, "TB_12"));
    d.finishAndReplay();
}

// A Shift band selects the pads in it, a drag moves the block, Delete > Selected Pads removes
// it; with nothing selected the deletion removes nothing; Esc clears a selection.
TEST_F(DieToolsJourney, BlockIsSelectedMovedAndDeleted)
{
    startOnTheDieTab();
    // Pads 8 to 12 stand in two staggered columns, a few pixels apart.
    const QPoint first = d.padPixel("8"), last = d.padPixel("12");
    d.mouseMove(first - QPoint(15, 1));
    d.drag(first - QPoint(15, 1), last + QPoint(15, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("BS>BlockSelect=Shift (")));
    QStringList selected;
    for (const DiePad &p : d.state().Pads)
        if (!p.Selected.isEmpty())
            selected << p.PadName;
    EXPECT_EQ(selected, (QStringList{"8", "9", "10", "11", "12"}));

    const QPoint at = d.padPixel("10");
    d.mouseMove(at);
    d.drag(at, at + QPoint(40, 0));
    EXPECT_TRUE(lastLine().startsWith(QStringLiteral("BDPM>BlockDiePadMove="))) << lastLine().toStdString();
    EXPECT_NEAR(d.padPixel("8").x(), first.x() + 40, 1);
    d.screenshot(&d.mainWindow(), "moved");

    const std::size_t before = pads();
    d.menu({"Tools", "Delete", "Selected Pads"});
    EXPECT_EQ(lastLine(), QStringLiteral("BDPD>BlockDiePadDelete=8:9:10:11:12"));
    EXPECT_EQ(pads(), before - 5);
    EXPECT_FALSE(pad("10"));
    d.menu({"Tools", "Delete", "Selected Pads"});
    EXPECT_EQ(lastLine(), QStringLiteral("DPD>DiePadDelete="));
    EXPECT_EQ(pads(), before - 5);

    const QPoint other = d.padPixel("20");
    d.mouseMove(other - QPoint(15, 1));
    d.drag(other - QPoint(15, 1), other + QPoint(15, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(pad("20")->Selected.isEmpty());
    mainKey(Qt::Key_Escape);
    EXPECT_TRUE(pad("20")->Selected.isEmpty());
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
