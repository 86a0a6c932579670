#include "mainwin/ui/TessalineApp.h"
#include "properties/PropController.h"
#include "properties/ui/PropWindow.h"
#include "support/SampleApp.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTimer>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QToolButton>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace tess;


namespace {

PropWindow *propWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<PropWindow *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Saves a picture of a widget when TESS_SHOTS names a folder (for the notes).
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

// The sample design in the window: the tree lists its pads, a pad page and a tier page show
// their values, and a box edited in the grid commits through the controller.
TEST(PropWindow, ShowsTheSampleDesignAndCommitsEditedBoxes)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    QTemporaryDir &work = sample.work;
    for (const char *line : {"FOTA=1", "FOTD=1 150", "FOPW=1 45", "FOPH=1 120", "FOW2P=1 10", "FOP2P=1 10"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    app.state.Pads[5].Tier = QStringLiteral("0");
    ASSERT_TRUE(app.interpreter.ExecuteCommand("PROP"));
    QApplication::processEvents();
    PropWindow *w = propWindow();
    ASSERT_TRUE(w);
    w->resize(760, 560);
    PropController &c = app.controller.prop();
    w->refresh();
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0), QStringLiteral("Chip328.prj"));
    EXPECT_GT(c.nodes.size(), 25u + 328u); // the fixed nodes, the pads and the net list's items

    c.NodeClick(QStringLiteral("Pad5"));
    w->refresh();
    QApplication::processEvents();
    EXPECT_EQ(w->grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Pad Data "));
    QLineEdit *name = w->box(PropBox::PD, 0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), app.state.Pads[5].PadName);
    EXPECT_TRUE(name->isReadOnly());
    ASSERT_TRUE(w->box(PropBox::PD, 11)); // a pad with a tier shows its bond pad place
    shot(w, "17-pad-page.png");

    c.NodeClick(QStringLiteral("Tier1Pad"));
    w->refresh();
    QApplication::processEvents();
    QLineEdit *width = w->box(PropBox::Tin, 9);
    ASSERT_TRUE(width);
    EXPECT_EQ(width->text(), QStringLiteral("45.000"));
    width->setText(QStringLiteral("50"));
    emit width->editingFinished();
    EXPECT_EQ(app.state.Tiers[0].BPW, 50.0f);
    EXPECT_EQ(app.state.CommandHistory.back().Command, QStringLiteral("FOPW>FanOutPadWidth=1 50.000"));
    c.NodeClick(QStringLiteral("Tier1"));
    w->refresh();
    QApplication::processEvents();
    shot(w, "17-tier-page.png");

    // A die picture that cannot be loaded: the die is not flipped, and the person is told.
    const QString picture = app.state.DiePicFile;
    app.state.DiePicFile = work.filePath("gone.bmp");
    const int messages = app.prompter.scripted().count(QStringLiteral("message"));
    const QImage before = app.state.DiePicture;
    c.Opt0_MouseUp(65);
    EXPECT_FALSE(app.state.Technology);
    EXPECT_EQ(app.prompter.scripted().count(QStringLiteral("message")), messages + 1);
    EXPECT_TRUE(c.Opt0[64]);
    app.state.DiePicFile = picture;

    ASSERT_TRUE(app.interpreter.ExecuteCommand("PROPCANCEL"));
    EXPECT_EQ(app.state.CommandHistory.back().Command, QStringLiteral("PROPCANCEL>PropertiesCancel"));
}

// The technology option on the Die Data page flips the design; flipped back it is the design
// it was. Without a die picture that loads nothing changes.
TEST(PropWindow, FlipTwiceFromTheDieDataPageGivesTheDesignBack)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    ASSERT_TRUE(app.interpreter.ExecuteCommand("PROP"));
    ProgramState &s = app.state;
    ASSERT_FALSE(s.Technology);
    const std::vector<DiePad> before = s.Pads;
    PropController &c = app.controller.prop();

    c.Opt0_MouseUp(65);
    EXPECT_TRUE(s.Technology);
    ASSERT_EQ(s.Pads.size(), before.size());
    EXPECT_NE(s.Pads.front().X, before.front().X);
    c.Opt0_MouseUp(65); // the option already chosen changes nothing
    EXPECT_TRUE(s.Technology);
    c.Opt0_MouseUp(64);
    EXPECT_FALSE(s.Technology);
    ASSERT_EQ(s.Pads.size(), before.size());
    for (const DiePad &b : before) {
        const auto it = std::find_if(s.Pads.begin(), s.Pads.end(), [&](const DiePad &p) {
            return p.PadName == b.PadName && p.Y == b.Y && std::fabs(p.X - b.X) < 1e-2f;
        });
        ASSERT_NE(it, s.Pads.end()) << b.PadName.toStdString();
        EXPECT_NEAR(it->X1, b.X1, 1e-2f);
        EXPECT_NEAR(it->X2, b.X2, 1e-2f);
    }

    // A picture that does not load: technology and pads stay.
    QFile::remove(s.DiePicFile.isEmpty() ? s.DieFileName : s.DiePicFile);
    const std::vector<DiePad> kept = s.Pads;
    c.Opt0_MouseUp(65);
    EXPECT_FALSE(s.Technology);
    ASSERT_EQ(s.Pads.size(), kept.size());
    EXPECT_EQ(s.Pads.front().X, kept.front().X);
}

namespace {

// The sample design with its Properties window open, shown and active.
struct OpenProperties {
    test::SampleApp sample;
    PropWindow *w = nullptr;

    bool open()
    {
        if (!sample.start() || !sample.app->interpreter.ExecuteCommand("PROP"))
            return false;
        QApplication::processEvents();
        w = propWindow();
        if (!w)
            return false;
        w->activateWindow();
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i)
            QApplication::processEvents();
        return w->isActiveWindow();
    }
    TessalineApp &app() { return *sample.app; }
    PropController &c() { return sample.app->controller.prop(); }
    void page(const char *key)
    {
        c().NodeClick(QString::fromLatin1(key));
        w->refresh();
        QApplication::processEvents();
    }
    std::string selectedKeys() const
    {
        QStringList out;
        for (QTreeWidgetItem *it : w->tree()->selectedItems())
            out << it->data(0, Qt::UserRole).toString();
        return out.join(QLatin1Char(' ')).toStdString();
    }
};

} // namespace

// Commands typed while a page is up change what the page shows: the tier's option buttons,
// its Active choice and the check boxes of the options page.
TEST(PropWindow, PageFollowsOptionsChangedByCommands)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.page("Tier1");
    struct Case {
        const char *line;
        int chosen; // the option button that shows the new choice
    };
    for (const Case &k : {Case{"FOTT=1 Power", 19}, Case{"FOTT=1 Ground", 20}, Case{"FOTSH=1 Arc", 12},
                          Case{"FOTSH=1 Flat", 11}, Case{"FOTST=1 Guide", 32}, Case{"FOTA=1 N", 4},
                          Case{"FOTA=1 Y", 3}}) {
        ASSERT_TRUE(p.app().interpreter.ExecuteCommand(QString::fromLatin1(k.line))) << k.line;
        p.w->refresh();
        ASSERT_TRUE(p.w->option(k.chosen)) << k.line;
        EXPECT_TRUE(p.w->option(k.chosen)->isChecked()) << k.line;
    }
    p.page("Tier1Pad");
    ASSERT_TRUE(p.app().interpreter.ExecuteCommand("FOPE=1 Round"));
    p.w->refresh();
    EXPECT_TRUE(p.w->option(48)->isChecked());

    p.page("P");
    ASSERT_TRUE(p.w->check(1));
    const bool snap = p.app().state.DynamicSnap;
    EXPECT_EQ(p.w->check(1)->isChecked(), snap);
    ASSERT_TRUE(p.app().interpreter.ExecuteCommand("ODS"));
    ASSERT_NE(p.app().state.DynamicSnap, snap);
    p.w->refresh();
    EXPECT_EQ(p.w->check(1)->isChecked(), !snap);
}

// The tree marks the pad the pad page shows, whether it was chosen in the tree, in the net
// list or on the die; a page of another node marks that node again.
TEST(PropWindow, TreeMarksThePadShown)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.page("Pad3");
    EXPECT_EQ(p.selectedKeys(), "Pad3");

    ASSERT_TRUE(p.app().netList.showPadInProperties);
    for (DiePad &pad : p.app().state.Pads)
        pad.Selected.clear();
    p.app().state.Pads[7].Selected = QStringLiteral("Y");
    p.app().netList.showPadInProperties(7);
    p.w->refresh();
    EXPECT_EQ(p.selectedKeys(), "Pad7");
    QTreeWidgetItem *seven = p.w->tree()->selectedItems().value(0);
    ASSERT_TRUE(seven);
    EXPECT_EQ(p.w->tree()->currentItem(), seven);
    EXPECT_TRUE(seven->parent()->isExpanded());

    p.page("Tier2");
    EXPECT_EQ(p.selectedKeys(), "Tier2");
}

// Enter walks the boxes of a page; after the font size it goes to the open-project button on
// the same page, not to the tree.
TEST(PropWindow, EnterInTheFontSizeGoesToTheProjectButton)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.page("Pro");
    QLineEdit *size = p.w->box(PropBox::Tin, 0);
    ASSERT_TRUE(size);
    size->setFocus();
    size->selectAll();
    size->insert(QStringLiteral("10"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(size, &enter);
    p.w->refresh();
    QApplication::processEvents();
    EXPECT_EQ(p.app().state.DieFontSize, QStringLiteral("10"));
    EXPECT_EQ(p.app().state.CommandHistory.back().Command, QStringLiteral("PROPFS>PropertiesFontSize=10"));
    ASSERT_TRUE(p.w->button(3));
    EXPECT_EQ(QApplication::focusWidget(), p.w->button(3));
}

// A page built again while a box is being typed into (the commit of the box before it asks
// for that) keeps what was typed, and leaving the box commits it.
TEST(PropWindow, TypingSurvivesThePageBuiltAgain)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.page("Tier1");
    QLineEdit *name = p.w->box(PropBox::Tin, 41);
    ASSERT_TRUE(name);
    name->setFocus();
    name->insert(QStringLiteral("GND"));
    ++p.c().pageRevision; // what a commit of another box does
    p.w->refresh();
    QLineEdit *again = p.w->box(PropBox::Tin, 41);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), QStringLiteral("GND"));
    EXPECT_TRUE(again->hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(again, &enter);
    EXPECT_EQ(p.app().state.Tiers[0].NetName, QStringLiteral("GND"));
}

// A click on a node completes when the window's timer shows the page again between the press
// and the release: the pressed node keeps its mark and stays under the pointer, though another
// node (the pad shown) was marked before.
TEST(PropWindow, ATreeClickTakesWhenThePageIsShownAgainMidClick)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.w->resize(600, 300); // the tree scrolls
    p.page("Pad3");
    ASSERT_EQ(p.selectedKeys(), "Pad3");
    QTreeWidget *tree = p.w->tree();
    QTreeWidgetItem *tier = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("Tier2"))
            tier = *it;
    ASSERT_TRUE(tier);
    tree->scrollToItem(tier);
    QApplication::processEvents();
    const QPoint at = tree->visualItemRect(tier).center();
    const auto mouse = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), tree->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QApplication::sendEvent(tree->viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(p.selectedKeys(), "Tier2");
    p.w->refresh(); // the timer's tick
    EXPECT_EQ(p.selectedKeys(), "Tier2");
    EXPECT_EQ(tree->itemAt(at), tier);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(p.w->grid()->horizontalHeaderItem(0)->text().toStdString(), "Tier 2 ");
    EXPECT_EQ(p.selectedKeys(), "Tier2");
}

// The page shown again after a commit or an activation (the window's timer gets to it whenever
// it does) keeps the very boxes the person is working in: the one clicked into, its selection,
// its focus. Typing over the selection then gives the value typed, whenever the page was
// shown again; the other boxes show the new values.
TEST(PropWindow, BoxesStayWhileThePageIsShownAgain)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    p.page("Tier1");
    QLineEdit *distance = p.w->box(PropBox::Tin, 1);
    QLineEdit *bulge = p.w->box(PropBox::Tin, 5);
    ASSERT_TRUE(distance && bulge);
    distance->setFocus();
    distance->selectAll();
    distance->insert(QStringLiteral("300"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(distance, &enter); // commits, and selects the next box
    ASSERT_EQ(QApplication::focusWidget(), bulge);
    ASSERT_TRUE(bulge->hasSelectedText());

    // Then the page is shown again: after the commit, after the window is activated again, after
    // a command changed a value it shows.
    const int cells = p.w->grid()->rowCount();
    for (const char *why : {"commit", "activation", "command"}) {
        if (QLatin1String(why) == QLatin1String("activation"))
            p.c().FormActivate();
        if (QLatin1String(why) == QLatin1String("command"))
            ASSERT_TRUE(p.app().interpreter.ExecuteCommand(QStringLiteral("FOTD=1 310")));
        p.w->refresh();
        QApplication::processEvents();
        EXPECT_EQ(p.w->box(PropBox::Tin, 5), bulge) << why;
        EXPECT_EQ(p.w->box(PropBox::Tin, 1), distance) << why;
        EXPECT_EQ(QApplication::focusWidget(), bulge) << why;
        EXPECT_EQ(bulge->selectedText().toStdString(), bulge->text().toStdString()) << why;
        EXPECT_EQ(p.w->grid()->rowCount(), cells) << why;
    }
    EXPECT_EQ(distance->text().toStdString(), "310.000");

    bulge->insert(QStringLiteral("40"));
    QApplication::sendEvent(bulge, &enter);
    EXPECT_EQ(p.app().state.Tiers[0].Bulge, 40.0f);
    EXPECT_EQ(p.app().state.CommandHistory.back().Command.toStdString(), "FOTB>FanOutTierBulge=1 40.000");

    // Another page is built anew.
    p.page("Tier1Pad");
    EXPECT_FALSE(p.w->box(PropBox::Tin, 5));
    EXPECT_TRUE(p.w->box(PropBox::Tin, 9));
}

// The helper buttons of the System page open a choice of programs in the folder of the helper
// set now: the files that may be run, whatever their names; other files are not offered.
TEST(PropWindow, PathButtonOffersTheProgramsBesideThePresentHelper)
{
    OpenProperties p;
    ASSERT_TRUE(p.open());
    QDir work(p.sample.work.path());
    ASSERT_TRUE(work.mkpath(QStringLiteral("tools")));
    const QString tools = QDir::cleanPath(work.filePath(QStringLiteral("tools")));
    auto make = [&](const char *name, bool program) {
        QFile f(tools + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QFileDevice::Permissions perm = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (program)
            perm |= QFileDevice::ExeOwner;
        ASSERT_TRUE(f.setPermissions(perm));
    };
    make("viewer", true);
    make("cad-view", true);
    make("notes.txt", false);
    make("setup.exe", false);
    p.app().state.DXFPath = tools + QStringLiteral("/viewer");
    p.page("Sys");
    ASSERT_TRUE(p.w->button(11));

    QString folder;
    QStringList listed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        folder = QDir::cleanPath(dialog->directory().absolutePath());
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        auto *model = dialog->findChild<QFileSystemModel *>();
        if (view && model) {
            // The folder is read on a thread of the model: wait until its rows stop coming.
            QElapsedTimer clock;
            clock.start();
            int rows = -1;
            qint64 steady = 0;
            while (clock.elapsed() < 3000 && (rows <= 0 || clock.elapsed() - steady < 300)) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                const int now = view->model()->rowCount(view->rootIndex());
                if (now != rows) {
                    rows = now;
                    steady = clock.elapsed();
                }
            }
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    poll.start(20);
    p.app().prompter.setInteractive(true);
    const int history = int(p.app().state.CommandHistory.size());
    p.w->button(11)->click();
    p.app().prompter.setInteractive(false);

    EXPECT_EQ(folder.toStdString(), tools.toStdString());
    listed.sort();
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), "cad-view viewer");
    // Cancelled: the helper stays and nothing is logged.
    EXPECT_EQ(p.app().state.DXFPath, tools + QStringLiteral("/viewer"));
    EXPECT_EQ(int(p.app().state.CommandHistory.size()), history);
}
