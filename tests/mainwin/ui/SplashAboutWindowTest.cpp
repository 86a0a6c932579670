/*
 * Checks how two dialogs close and what stays behind. The splash window shows the name and its
 * controller's version text, and closes on a click or on a key that carries text. The helpers send
 * events straight to a widget, so the effect can be checked on the next line. The about window
 * takes its place from the settings through its controller and stores it on closing, so a second
 * window on the same controller opens there.
 */
#include "mainwin/SettingsFile.h"
#include "mainwin/SplashController.h"
#include "mainwin/ui/AboutWindow.h"
#include "mainwin/ui/SplashWindow.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace tess;

namespace {

void click(QWidget *w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void key(QWidget *w, int code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(SplashWindow, ShowsNameAndVersionAndClosesOnClickOrCharacter)
{
    {
        SplashController controller;
        SplashWindow window(controller);
        EXPECT_EQ(window.productLabel()->text(), "Tessaline");
        EXPECT_EQ(window.versionLabel()->text(), controller.versionText());
        window.show();
        QApplication::processEvents(); // the window is up: the timers start
        EXPECT_TRUE(controller.timersRunning());
        EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);

        // Left and F5 carry no text and must leave the window open; q carries text and closes it.
        key(&window, Qt::Key_Left, QString());
        key(&window, Qt::Key_F5, QString());
        EXPECT_TRUE(window.isVisible());
        key(&window, Qt::Key_Q, QStringLiteral("q"));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    {
        SplashController controller;
        SplashWindow window(controller);
        window.show();
        click(window.productLabel());
        EXPECT_FALSE(window.isVisible());
    }
    {
        SplashController controller;
        SplashWindow window(controller);
        window.show();
        click(window.frame());
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(AboutWindow, ReopensWhereItWasClosed)
{
    Settings settings;
    // The settings count 15 units to a pixel: 1500 / 15 = 100 and 3000 / 15 = 200 on opening, then
    // 30 * 15 = 450 and 45 * 15 = 675 on closing.
    settings.aboutLeft = 1500;
    settings.aboutTop = 3000;
    AboutController controller(settings);
    {
        AboutWindow window(controller);
        EXPECT_EQ(window.windowTitle(), "About");
        EXPECT_TRUE(window.label(0)->text().contains(controller.productLine()));
        EXPECT_EQ(window.pos(), QPoint(100, 200));
        window.move(30, 45);
        window.done(QDialog::Accepted);
    }
    EXPECT_EQ(settings.aboutLeft, 450);
    EXPECT_EQ(settings.aboutTop, 675);
    AboutWindow again(controller);
    EXPECT_EQ(again.pos(), QPoint(30, 45));
}
