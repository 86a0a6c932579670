#include "mainwin/ProgramVersion.h"
#include "mainwin/SettingsFile.h"
#include "mainwin/SplashController.h"

#include <QRegularExpression>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tess;

TEST(SplashController, ClosesItselfAfterItsTimeWithTheBusyPointerBlinking)
{
    // A short close time instead of two seconds; the blink runs faster still.
    SplashController splash(60, 5);
    int closes = 0, pointerChanges = 0;
    QObject::connect(&splash, &SplashController::closeRequested, [&] { ++closes; });
    QObject::connect(&splash, &SplashController::pointerChanged, [&](bool) { ++pointerChanges; });

    EXPECT_FALSE(splash.timersRunning()); // nothing runs before the window is up
    splash.activated();
    EXPECT_TRUE(splash.busyPointer());
    EXPECT_TRUE(splash.timersRunning());

    QEventLoop loop;
    QObject::connect(&splash, &SplashController::closeRequested, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // guard only
    loop.exec();

    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(splash.isClosed());
    EXPECT_FALSE(splash.timersRunning());
    // The blink is due long before the close, however late a loaded machine runs the timers.
    EXPECT_GE(pointerChanges, 1);
}

TEST(SplashController, ClickAndCharacterKeysCloseOnce)
{
    SplashController splash; // the real two seconds never pass here
    int closes = 0;
    QObject::connect(&splash, &SplashController::closeRequested, [&] { ++closes; });
    splash.activated();

    splash.blinkTimerFired();
    EXPECT_FALSE(splash.busyPointer());
    splash.blinkTimerFired();
    EXPECT_TRUE(splash.busyPointer());

    splash.keyPressed(QString()); // an arrow or function key types nothing
    EXPECT_EQ(closes, 0);
    splash.keyPressed(QStringLiteral("a"));
    EXPECT_EQ(closes, 1);
    splash.clicked();
    splash.closeTimerFired(); // closing already: ignored
    EXPECT_EQ(closes, 1);
}

TEST(SplashController, VersionAndAboutPlace)
{
    const QString version = programVersionText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"))
                    .match(version)
                    .hasMatch())
        << version.toStdString();
    SplashController splash;
    EXPECT_EQ(splash.versionText(), version);

    Settings settings;
    AboutController about(settings);
    EXPECT_TRUE(about.productLine().contains(version));
    EXPECT_EQ(about.leftTwips(), 0); // no settings yet: top-left corner
    about.unloaded(1234.6, 45.2);
    EXPECT_EQ(settings.aboutLeft, 1235);
    EXPECT_EQ(settings.aboutTop, 45);
    EXPECT_EQ(AboutController(settings).leftTwips(), 1235);
}
