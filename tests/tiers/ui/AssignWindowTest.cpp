#include "mainwin/ui/TessalineApp.h"
#include "tiers/AssignController.h"
#include "support/SampleApp.h"
#include "core/ShownText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

QDialog *assignWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Assign") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// A left click as the mouse makes it: press, then release over the widget.
void click(QWidget *w)
{
    const QPointF pos = QPointF(w->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Saves a picture of a widget when TESS_SHOTS names a folder (for the notes).
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

// The sample design: the window lists every pad, a click on a move button moves the selected
// entries and its release writes nothing more than the move's line; Apply's release writes
// its own line after the click.
TEST(AssignWindow, ShowsTheListsAndHandsClicksToTheController)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    for (const char *line : {"FOTA=1", "FOTA=2", "FOTA=3", "FOTA=4", "FOTD=1 100", "FOTD=2 250", "FOTD=3 400",
                             "FOTD=4 550", "FOPH=1 120", "FOPH=2 120", "FOPH=3 120", "FOPH=4 120", "FOPW=1 40",
                             "FOPW=2 40", "FOPW=3 40", "FOPW=4 40", "FOTSH=4 Arc", "FOTB=4 150"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    ASSERT_TRUE(app.interpreter.ExecuteCommand("AS"));
    QApplication::processEvents();
    QDialog *w = assignWindow();
    ASSERT_TRUE(w);
    // Every caption shows whole at the size the window opens with.
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        const int need = qobject_cast<QPushButton *>(b) ? b->fontMetrics().horizontalAdvance(b->text()) + 6
                                                        : b->sizeHint().width();
        EXPECT_GE(b->width(), need) << b->text().toStdString();
    }
    for (QLabel *l : w->findChildren<QLabel *>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    auto *pins = w->findChild<QListWidget *>("Lst0");
    ASSERT_TRUE(pins);
    EXPECT_EQ(pins->count(), 328);

    AssignController &a = app.controller.assign();
    // A real click: select pad 7 and press "3>".
    const int before = int(app.state.CommandHistory.size());
    pins->clearSelection();
    pins->findItems("7", Qt::MatchExactly).first()->setSelected(true);
    QPushButton *to3 = nullptr;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == "3>" && !to3)
            to3 = b;
    ASSERT_TRUE(to3);
    click(to3);
    QApplication::processEvents();
    ASSERT_EQ(int(app.state.CommandHistory.size()), before + 1);
    EXPECT_EQ(app.state.CommandHistory.back().Command, "ASM>AssignMove=(0:3) 7");
    EXPECT_EQ(a.Lst[3].size(), 1u);

    // Apply by mouse: the click applies, its release logs the line after it.
    QPushButton *apply = nullptr;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == "Apply")
            apply = b;
    ASSERT_TRUE(apply);
    click(apply);
    QApplication::processEvents();
    EXPECT_EQ(app.state.CommandHistory.back().Command, "ASAPPLY>AssignApply");
    EXPECT_EQ(app.state.Pads.size(), 328u);

    // By net: ground, power and signals on their tiers.
    for (const char *line : {"ASN", "ASRESET", "ASM=(0:1) VSS", "ASM=(0:2) VDD", "ASM=(0:3) V33"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    for (AssignEntry &e : a.Lst[0])
        e.selected = true;
    a.HandleTierAssignButton(3);
    QApplication::processEvents();
    EXPECT_TRUE(a.Lst[0].empty());
    EXPECT_EQ(w->findChild<QListWidget *>("Lst1")->count(), 92);
    shot(w, "12-assign.png");
    ASSERT_TRUE(app.interpreter.ExecuteCommand("T3"));
    ASSERT_TRUE(app.interpreter.ExecuteCommand("WBPSA"));
    QApplication::processEvents();
    shot(&app.window, "12-die-view-snapped.png");

    ASSERT_TRUE(app.interpreter.ExecuteCommand("ASCANCEL"));
    QApplication::processEvents();
    EXPECT_FALSE(assignWindow());
}

// The net list's target listing from disk, with a line of megabytes or with a hundred thousand
// lines: the window opens and shows the start of each line; the items keep their whole text.
TEST(AssignWindow, AListingOfAHugeLineOrOfManyLinesOpensShowingTheStartOfEachLine)
{
    const QString huge = QStringLiteral("7,  ") + QString(10'000'000, QLatin1Char('n'));
    QString many;
    for (int i = 0; i < 100'000; ++i)
        many += QStringLiteral("%1,  N%1\r\n").arg(i + 1);
    struct Case {
        QString listing;
        int lines;
        QString longLine;
    };
    const Case cases[] = {
        {"1,  VSS\r\n" + huge + "\r\n8,  V33\r\n", 3, huge},
        {many, 100'000, QString()},
    };
    for (const Case &c : cases) {
        test::SampleApp sample;
        ASSERT_TRUE(sample.start());
        TessalineApp &app = *sample.app;
        QFile report(app.state.NetListPath + "_SBT");
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("* Output - Sorted By Target - Chip328.wrl_SBT\r\n\r\n(U1,  BSG_TWO_328)\r\n");
        report.write(c.listing.toLatin1());
        report.close();
        ASSERT_TRUE(app.interpreter.ExecuteCommand("AS"));
        QApplication::processEvents();
        QDialog *w = assignWindow();
        ASSERT_TRUE(w);
        w->grab();
        auto *listing = w->findChild<QListWidget *>("Lst5");
        ASSERT_TRUE(listing);
        ASSERT_EQ(listing->count(), c.lines);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(listing->itemDelegate());
        ASSERT_TRUE(delegate);
        auto shown = [&](int row) { return delegate->displayText(listing->item(row)->text(), QLocale()); };
        if (!c.longLine.isEmpty()) {
            EXPECT_TRUE(listing->item(1)->text() == c.longLine);
            EXPECT_EQ(shown(1).size(), kShownLineLength + 1);
            EXPECT_TRUE(shown(1) == c.longLine.left(kShownLineLength) + kShownEllipsis);
            EXPECT_EQ(shown(0).toStdString(), "1,  VSS");
        } else {
            EXPECT_EQ(shown(99'999).toStdString(), "100000,  N100000");
        }
        // Pad 7 is on the listing, so it is not marked in the pin list.
        auto *pins = w->findChild<QListWidget *>("Lst0");
        EXPECT_EQ(pins->findItems("7", Qt::MatchExactly).size(), 1);
        shot(w, c.lines > 3 ? "assign-many-lines.png" : "assign-huge-line.png");
        ASSERT_TRUE(app.interpreter.ExecuteCommand("ASCANCEL"));
    }
}
