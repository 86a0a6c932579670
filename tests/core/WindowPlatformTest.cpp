// The platforms Qt would try for a command line and an environment, and how a walk through
// them ends: started, or what is missing. (The built programs on such platforms:
// tests/e2e/NoDisplayE2ETest.cpp, tests/viewer/ViewerPlatformsTest.cpp.)
#include "core/WindowPlatform.h"

#include <QMap>

#include <gtest/gtest.h>

using tess::WindowPlatform;

namespace {

// The pointers lead into the buffers of words, so words must outlive the result and stay unchanged
// while it is in use. No null pointer closes the array; the caller passes its size as the count.
std::vector<char *> argvOf(std::vector<QByteArray> &words)
{
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    return argv;
}

} // namespace

TEST(WindowPlatform, QtsChoiceByOptionVariableAndSession)
{
    struct Case {
        QStringList arguments;
        QMap<QString, QString> env;
        QStringList entries;
        QString chosenBy;
    };
    // In the GNOME row the session says wayland, yet the desktop list holds GNOME, so xcb alone is
    // left. In the -platformtheme row the word -platform is that option's value, so nothing is
    // chosen and the default stands. A variable of only ";" names no entry but still counts as the
    // chooser.
    const Case cases[] = {
        {{"p"}, {}, {"xcb"}, ""},
        {{"p", "file.kld"}, {{"XDG_SESSION_TYPE", "x11"}}, {"xcb"}, ""},
        {{"p"}, {{"XDG_SESSION_TYPE", "wayland"}}, {"wayland", "xcb"}, ""},
        {{"p"}, {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, {"xcb"}, ""},
        {{"p"}, {{"QT_QPA_PLATFORM", "eglfs"}}, {"eglfs"}, "QT_QPA_PLATFORM"},
        {{"p"}, {{"QT_QPA_PLATFORM", "wayland;xcb:nograb"}}, {"wayland", "xcb:nograb"}, "QT_QPA_PLATFORM"},
        // The option wins over the variable; written with two dashes, or last, it counts alike.
        {{"p", "-platform", "linuxfb", "a.kld"}, {{"QT_QPA_PLATFORM", "xcb"}}, {"linuxfb"}, "-platform"},
        {{"p", "--platform", "minimal", "-platform", "offscreen"}, {}, {"offscreen"}, "-platform"},
        // A value of another option is not the platform.
        {{"p", "-platformtheme", "-platform"}, {}, {"xcb"}, ""},
        {{"p", "-qwindowtitle", "-platform", "eglfs"}, {}, {"xcb"}, ""},
        {{"p"}, {{"QT_QPA_PLATFORM", ";"}}, {}, "QT_QPA_PLATFORM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " " + QStringList(c.env.values()).join(',').toStdString());
        // The lookup reads the row's map instead of the process environment, so the result does
        // not depend on the session the test runs in. A variable missing from the map comes back
        // as an empty string.
        const WindowPlatform::Choice choice =
            WindowPlatform::choiceOf(c.arguments, [&](const char *name) { return c.env.value(QLatin1String(name)); });
        EXPECT_EQ(choice.entries, c.entries);
        EXPECT_EQ(choice.chosenBy, c.chosenBy);
    }
}

TEST(WindowPlatform, TheWalkStopsWhereQtWouldStartOrAbort)
{
    using O = WindowPlatform::Outcome;
    struct Case {
        QStringList entries;
        QMap<QString, O> outcomes;
        bool starts;
        QString why;
        QStringList tried;
    };
    const Case cases[] = {
        {{"xcb"}, {{"xcb", O::Starts}}, true, "", {"xcb"}},
        {{"xcb"}, {{"xcb", O::Passes}}, false, "xcb failed", {"xcb"}},
        {{"wayland", "xcb"}, {{"wayland", O::Passes}, {"xcb", O::Starts}}, true, "", {"wayland", "xcb"}},
        {{"wayland", "xcb"}, {{"wayland", O::Passes}, {"xcb", O::Passes}}, false, "wayland failed; xcb failed",
         {"wayland", "xcb"}},
        // Qt aborts inside the first, or takes it without a screen: the rest are never tried.
        {{"eglfs", "xcb"}, {{"eglfs", O::EndsProgram}, {"xcb", O::Starts}}, false, "eglfs failed", {"eglfs"}},
        {{"linuxfb", "xcb"}, {{"linuxfb", O::NoScreen}, {"xcb", O::Starts}}, false, "linuxfb failed", {"linuxfb"}},
        {{}, {}, false, "QT_QPA_PLATFORM names no window platform", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries.join(';').toStdString());
        QStringList tried;
        // The callback gives a reason each time, even when the outcome is Starts. The empty why in
        // the starting rows therefore shows that reasons are dropped once a platform starts; when
        // none does, the reasons are joined with "; ".
        const WindowPlatform::Verdict v = WindowPlatform::judge(
            {c.entries, QStringLiteral("QT_QPA_PLATFORM")}, [&](const QString &entry, QString *reason) {
                tried << entry;
                *reason = entry + QStringLiteral(" failed");
                return c.outcomes.value(entry);
            });
        EXPECT_EQ(v.starts, c.starts);
        EXPECT_EQ(v.why, c.why);
        // In the eglfs and linuxfb rows xcb would start if it were asked, so a walk that went on
        // too far would show both here and in starts.
        EXPECT_EQ(tried, c.tried);
    }
}

TEST(WindowPlatform, ARunIsHiddenByItsFirstArgumentAfterQtsOptions)
{
    struct Case {
        std::vector<QByteArray> words;
        WindowPlatform::Run run;
    };
    using R = WindowPlatform::Run;
    // Qt's options are stepped over together with their values, so "--display :1" does not hide
    // the switch behind it. The word a.prj is an argument of its own, and a switch after it no
    // longer counts. The list is not const because argvOf needs writable buffers.
    std::vector<Case> cases = {
        {{"tessaline", "--run-script", "a.vud"}, R::Hidden},
        {{"tessaline", "-platform", "xcb", "--run-script", "a.vud"}, R::Hidden},
        {{"tessaline", "--display", ":1", "--run-script", "a.vud"}, R::Hidden},
        {{"tessaline", "a.prj", "--run-script"}, R::Window},
        {{"tessaline"}, R::Window},
    };
    for (Case &c : cases) {
        std::vector<char *> argv = argvOf(c.words);
        EXPECT_EQ(WindowPlatform::runOf(int(argv.size()), argv.data(), "--run-script"), c.run) << c.words.back().constData();
    }
}
