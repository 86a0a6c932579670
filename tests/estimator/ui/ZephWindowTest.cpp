/*
 * Drives the estimator window through its own controls and checks that window and controller agree
 * after each step. A test makes a prompter, a controller on it and then the window on the
 * controller, so the objects are destroyed in the opposite order. startUp loads a copied design
 * before the window is built; tests that skip it see the window without one. Clicks and key events
 * are delivered directly, so their effects can be checked on the next line.
 */
#include "estimator/ZephController.h"
#include "estimator/ui/ZephWindow.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace zeph;

namespace {

// Copies the design along with the setup, which names it without a directory, and returns the path
// of the setup.
QString copyFixture(const QTemporaryDir &dir)
{
    for (const char *name : {"small.kld", "small.zeph"})
        QFile::copy(QStringLiteral(TEST_DATA_DIR "/estimator/") + QString::fromLatin1(name),
                    dir.filePath(QString::fromLatin1(name)));
    return dir.filePath(QStringLiteral("small.zeph"));
}

// Types text into a box as the person would, key by key.
void typeInto(QLineEdit *e, const QString &text)
{
    // The key code is 0 because a line edit inserts the text carried by the event. Going through
    // key events rather than setText makes the box treat this as an edit by the user, and
    // sendEvent handles each one before the next is made.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
    }
}

} // namespace

TEST(ZephWindow, ShowsTheSetupAndFollowsTheControls)
{
    QTemporaryDir dir;
    tess::ScriptedPrompter prompter;
    ZephController c(prompter);
    ASSERT_TRUE(c.startUp({copyFixture(dir)}));
    ZephWindow w(c);
    w.show();

    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Zeph Estimator - ")));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - small.zeph")));
    EXPECT_TRUE(w.M[0]->isChecked());
    EXPECT_TRUE(w.LH[5]->isChecked());
    EXPECT_FALSE(w.LEc[1]->isEnabled());
    EXPECT_TRUE(w.LEc[2]->isEnabled());
    EXPECT_EQ(w.WtoW->text(), QStringLiteral("300.000"));
    EXPECT_TRUE(w.Vu->toPlainText().startsWith(QStringLiteral("KLDFile=small.kld\nMaterial=Au\n")));

    // A click on Cu changes the setup text at once.
    w.M[2]->click();
    EXPECT_EQ(c.vals.Material, QStringLiteral("Cu"));
    EXPECT_TRUE(w.Vu->toPlainText().contains(QStringLiteral("Material=Cu")));

    // Custom diameter: the box opens and its text is the diameter.
    w.WD[6]->click();
    EXPECT_TRUE(w.WDc->isEnabled());
    // With the old text selected the first key replaces it; otherwise "2,5" would be added to what
    // the box holds.
    w.WDc->selectAll();
    typeInto(w.WDc, QStringLiteral("2,5"));
    // The comma is taken as a decimal point, so the typed text gives 2.5.
    EXPECT_FLOAT_EQ(c.vals.WireDiameter, 2.5f);

    // Process Data shows the report in the view.
    w.CMD[2]->click();
    // The view hands back its lines joined by "\n", whatever line ends the report file has.
    EXPECT_TRUE(w.Vu->toPlainText().startsWith(QStringLiteral("*Input File: small.zeph\n")));
    EXPECT_EQ(prompter.count(QStringLiteral("message")), 0);

    // Saves a picture of the window only when the variable names a file; no check depends on it.
    const QString shot = qEnvironmentVariable("ZEPH_SHOT");
    if (!shot.isEmpty())
        w.grab().save(shot);
}

TEST(ZephWindow, WithoutADesignOnlyTheWorkPathFrameIsAvailable)
{
    tess::ScriptedPrompter prompter;
    ZephController c(prompter);
    c.UpdateVals();
    ZephWindow w(c);
    // isEnabled is also false for a control whose parent is disabled, so disabling a frame is
    // enough for the radio buttons in it. It does not need the window to be shown.
    for (auto *r : w.LH)
        EXPECT_FALSE(r->isEnabled());
    EXPECT_FALSE(w.WD[0]->isEnabled());
    EXPECT_FALSE(w.FQc->isEnabled()); // its frame is disabled
    EXPECT_FALSE(w.CMD[2]->isEnabled()); // no KLD file named
    EXPECT_FALSE(w.CMD[4]->isEnabled()); // no setup file
    EXPECT_TRUE(w.CMD[0]->isEnabled());

    const QString shot = qEnvironmentVariable("ZEPH_SHOT_EMPTY");
    if (!shot.isEmpty())
        w.grab().save(shot);
}

TEST(ZephWindow, CancelClosesTheWindow)
{
    tess::ScriptedPrompter prompter;
    ZephController c(prompter);
    ZephWindow w(c);
    w.show();
    // Without this, a window that never appeared would pass the check after the click.
    ASSERT_TRUE(w.isVisible());
    // The window is a local object and is asked for its state after closing, so closing must hide
    // it, not delete it.
    w.CMD[1]->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(ZephWindow, EveryFrameEnclosesItsControls)
{
    QTemporaryDir dir;
    tess::ScriptedPrompter prompter;
    ZephController c(prompter);
    ASSERT_TRUE(c.startUp({copyFixture(dir)}));
    ZephWindow w(c);
    w.show();
    // A copy of the list, so that Frame1, which is held apart from F, can go through the same
    // checks.
    std::vector<QGroupBox *> frames(w.F.begin(), w.F.end());
    frames.push_back(w.Frame1);
    for (QGroupBox *g : frames) {
        // Places in F may be empty.
        if (!g)
            continue;
        const QImage img = g->grab().toImage();
        const QColor background = g->palette().color(QPalette::Window);
        // Direct children only: the geometry of a deeper widget is relative to its own parent and
        // could not be compared with this frame's rectangle.
        for (QWidget *child : g->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE((g->title() + QStringLiteral("/") + child->objectName()).toStdString());
            EXPECT_TRUE(g->contentsRect().contains(child->geometry()));
            // The frame's left line runs beside every control, not only below the first row.
            const int y = child->geometry().center().y();
            bool line = false;
            // Looks at the three leftmost pixels at the control's middle height; one that differs
            // from the background colour counts as the line.
            for (int x = 0; x < 3 && !line; ++x)
                line = img.pixelColor(x, y) != background;
            EXPECT_TRUE(line) << "no frame line at y " << y;
        }
    }
}
