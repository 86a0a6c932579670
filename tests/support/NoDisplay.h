#pragma once

// The machine a built program may be started on without a display or a graphics device (a
// server, a CI machine), for the tests that start one there and see how it ends.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/resource.h>

namespace tess::test {

// A display name no X server answers to: a number whose socket is not there.
inline QString absentDisplay()
{
    for (int n = 4321; n < 5321; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QStringLiteral(":4321");
}

// This environment without a display and without a chosen platform, then `settings`
// (NAME=VALUE) on top; "DISPLAY=absent" names a display that is not there.
inline QProcessEnvironment withoutDisplay(const QStringList &settings = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    for (const QString &s : settings) {
        const QString name = s.section(QLatin1Char('='), 0, 0), value = s.section(QLatin1Char('='), 1);
        env.insert(name, name == QLatin1String("DISPLAY") && value == QLatin1String("absent") ? absentDisplay() : value);
    }
    return env;
}

// Whether the machine has a graphics device, where the EGL platforms may start.
inline bool hasGraphicsDevice() { return QDir(QStringLiteral("/dev/dri")).exists(); }
// Whether it has a frame buffer device, where the frame buffer platform has a screen.
inline bool hasFrameBuffer() { return QFile::exists(QStringLiteral("/dev/fb0")); }

// While it lives, a program started from here may dump its core (as far as the hard limit
// lets it), so that a test sees one that a crash leaves in its working folder.
class CoresKept {
public:
    CoresKept()
    {
        ::getrlimit(RLIMIT_CORE, &before_);
        rlimit kept = before_;
        kept.rlim_cur = kept.rlim_max;
        ::setrlimit(RLIMIT_CORE, &kept);
    }
    ~CoresKept() { ::setrlimit(RLIMIT_CORE, &before_); }
    CoresKept(const CoresKept &) = delete;
    CoresKept &operator=(const CoresKept &) = delete;

    // The core files in a folder.
    static QStringList in(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral("core"), QStringLiteral("core.*")}, QDir::Files);
    }

private:
    rlimit before_{};
};

} // namespace tess::test
