#include "core/WindowPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QScreen>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tess {

namespace {

// Names the platform a process started again tries, and makes it a probe.
constexpr const char *kProbeVariable = "TESSALINE_PLATFORM_PROBE";
// How long a probe may take to make its application object: a platform that takes longer is
// taken as one that cannot start.
constexpr int kProbeBoundMs = 30000;
// A probe's statuses; any other end (an abort, a signal) means the platform ends the program.
constexpr int kProbeStarts = 0, kProbeNoScreen = 3, kProbePasses = 4;

QString &missingDisplayText()
{
    static QString text;
    return text;
}

QString env(const char *name) { return qEnvironmentVariable(name); }

// The word of Qt's command line options, whether written with one dash or two.
QString optionWord(const QString &argument)
{
    return argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
}

// The options of Qt's own (its application objects' and the X platform's) that take the next
// word as their value.
bool qtOptionWithValue(const QString &option)
{
    static const QSet<QString> withValue{
        QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowtitle"),       QStringLiteral("-qwindowicon"),
        QStringLiteral("-geometry"),        QStringLiteral("-title"),              QStringLiteral("-icon"),
        QStringLiteral("-plugin"),          QStringLiteral("-session"),            QStringLiteral("-style"),
        QStringLiteral("-stylesheet"),      QStringLiteral("-display"),            QStringLiteral("-name"),
        QStringLiteral("-visual"),
    };
    return withValue.contains(option);
}

QStringList argumentList(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The value of Qt's option `name` (the last one given), or a null text.
QString optionValue(const QStringList &arguments, const char *name)
{
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString word = optionWord(arguments[i]);
        if (word == QLatin1String(name))
            value = arguments[i + 1];
        // The value of any of them is no option.
        if (qtOptionWithValue(word))
            ++i;
    }
    return value;
}

// The platforms installed where Qt looks for them, by the names they answer to; empty where
// none could be found (then every name is taken as installed).
QSet<QString> installedPlatforms(const QString &platformPluginPath)
{
    QStringList folders;
    if (!platformPluginPath.isEmpty())
        folders << platformPluginPath;
    QStringList libraryPaths{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    libraryPaths += env("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    libraryPaths << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString &path : libraryPaths)
        folders << path + QStringLiteral("/platforms");
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject data = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue &key : data.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
                names.insert(key.toString().toLower());
        }
    }
    return names;
}

// The X platform's own library, loaded as it loads it and kept loaded for it.
struct Xcb {
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    Connect connect = nullptr;
    HasError hasError = nullptr;
    Disconnect disconnect = nullptr;

    static const Xcb &library()
    {
        static const Xcb xcb = [] {
            Xcb x;
            if (void *lib = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL)) {
                x.connect = reinterpret_cast<Connect>(::dlsym(lib, "xcb_connect"));
                x.hasError = reinterpret_cast<HasError>(::dlsym(lib, "xcb_connection_has_error"));
                x.disconnect = reinterpret_cast<Disconnect>(::dlsym(lib, "xcb_disconnect"));
            }
            return x;
        }();
        return xcb;
    }
    bool loaded() const { return connect && hasError && disconnect; }
};

// Whether an X display can be reached, as Qt's X platform connects to it. The connection is
// kept in `held` until Qt has made its own: an X server with no client left starts itself
// anew, and one that does so as Qt connects refuses it (Xvfb, where this would be the first
// and only client).
bool xDisplayReachable(const QString &display, void **held, QString *why)
{
    if (display.isEmpty()) {
        *why = QStringLiteral("DISPLAY is not set");
        return false;
    }
    const Xcb &xcb = Xcb::library();
    if (!xcb.loaded()) {
        *why = QStringLiteral("the X library libxcb cannot be loaded");
        return false;
    }
    const QByteArray name = display.toLocal8Bit();
    void *c = xcb.connect(name.constData(), nullptr);
    if (c && xcb.hasError(c) == 0) {
        if (*held)
            xcb.disconnect(*held);
        *held = c;
        return true;
    }
    if (c)
        xcb.disconnect(c);
    *why = QStringLiteral("the X display \"%1\" cannot be reached").arg(display);
    return false;
}

// Whether a Wayland display can be reached: its socket takes a connection.
bool waylandDisplayReachable(QString *why)
{
    if (!env("WAYLAND_SOCKET").isEmpty())
        return true; // a connection already made, handed down
    const QString name = env("WAYLAND_DISPLAY").isEmpty() ? QStringLiteral("wayland-0") : env("WAYLAND_DISPLAY");
    QString path = name;
    if (!name.startsWith(QLatin1Char('/'))) {
        if (env("XDG_RUNTIME_DIR").isEmpty()) {
            *why = QStringLiteral("XDG_RUNTIME_DIR is not set, so the Wayland display cannot be found");
            return false;
        }
        path = env("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    }
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool reached = false;
    if (size_t(file.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, file.constData(), size_t(file.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s >= 0) {
            reached = ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
            ::close(s);
        }
    }
    if (!reached)
        *why = QStringLiteral("the Wayland display \"%1\" cannot be reached").arg(name);
    return reached;
}

// Starts this program again as a probe of `platform` (a platform list entry, with `fallback`
// after it where one is installed) and waits for its end, within a bound: its status, or -1
// where it did not end by itself with one.
int probeStatus(int argc, char **argv, const QString &name, const QString &platform)
{
    std::vector<QByteArray> words;
    for (int i = 0; i < argc; ++i)
        words.emplace_back(argv[i]);
    words.emplace_back("-platform");
    words.emplace_back(platform.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &w : words)
        args.push_back(w.data());
    args.push_back(nullptr);

    QByteArray probe = QByteArray(kProbeVariable) + '=' + name.toLocal8Bit();
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, kProbeVariable, std::strlen(kProbeVariable)) != 0)
            envp.push_back(*e);
    envp.push_back(probe.data());
    envp.push_back(nullptr);

    // What Qt says of a platform that fails is the probe's own: the program says what is missing.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;

    bool timedOut = false;
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd ended{pidfd, POLLIN, 0};
        int r;
        while ((r = ::poll(&ended, 1, kProbeBoundMs)) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
        if (r == 0) {
            timedOut = true;
            ::kill(pid, SIGKILL);
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// In a probe: makes the application object on the platform named, and ends with what came of it.
[[noreturn]] void probe(int argc, char **argv, const QString &name)
{
    // A platform that aborts the probe leaves no core dump behind.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    qunsetenv(kProbeVariable);
    QGuiApplication app(argc, argv);
    int status = kProbePasses;
    if (QGuiApplication::platformName().compare(name, Qt::CaseInsensitive) == 0)
        status = QGuiApplication::primaryScreen() ? kProbeStarts : kProbeNoScreen;
    std::_Exit(status);
}

} // namespace

WindowPlatform::Run WindowPlatform::runOf(int argc, char **argv, const char *hiddenRunOption)
{
    const QStringList arguments = argumentList(argc, argv);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (qtOptionWithValue(optionWord(arguments[i]))) {
            ++i;
            continue;
        }
        return arguments[i] == QLatin1String(hiddenRunOption) ? Run::Hidden : Run::Window;
    }
    return Run::Window;
}

WindowPlatform::Choice WindowPlatform::choiceOf(const QStringList &arguments,
                                                const std::function<QString(const char *)> &env)
{
    Choice c;
    QString list;
    if (const QString given = optionValue(arguments, "-platform"); !given.isNull()) {
        list = given;
        c.chosenBy = QStringLiteral("-platform");
    } else if (!env("QT_QPA_PLATFORM").isEmpty()) {
        list = env("QT_QPA_PLATFORM");
        c.chosenBy = QStringLiteral("QT_QPA_PLATFORM");
    } else {
        // Qt's own: X, or Wayland first in a Wayland session (but GNOME's), X after it.
        list = QStringLiteral("xcb");
        if (env("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
            const bool gnome = env("XDG_CURRENT_DESKTOP").toLower().contains(QLatin1String("gnome"))
                || env("XDG_SESSION_DESKTOP").toLower().contains(QLatin1String("gnome"));
            if (!gnome)
                list = QStringLiteral("wayland;xcb");
        }
    }
    c.entries = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return c;
}

WindowPlatform::Verdict WindowPlatform::judge(const Choice &choice,
                                              const std::function<Outcome(const QString &, QString *)> &outcome)
{
    QStringList reasons;
    for (const QString &entry : choice.entries) {
        QString reason;
        const Outcome o = outcome(entry, &reason);
        if (o == Outcome::Starts)
            return {true, {}};
        reasons << reason;
        if (o != Outcome::Passes)
            break;
    }
    if (reasons.isEmpty())
        reasons << QStringLiteral("%1 names no window platform").arg(choice.chosenBy);
    return {false, reasons.join(QStringLiteral("; "))};
}

WindowPlatform::WindowPlatform(int argc, char **argv, Run run) : argc_(argc), argv_(argv, argv + argc)
{
    argv_.push_back(nullptr);
    if (const QString probed = env(kProbeVariable); !probed.isEmpty())
        probe(argc, argv, probed);

    const QStringList arguments = argumentList(argc, argv);
    const Choice choice = choiceOf(arguments, [](const char *name) { return env(name); });
    const QSet<QString> installed = installedPlatforms(
        !optionValue(arguments, "-platformpluginpath").isNull() ? optionValue(arguments, "-platformpluginpath")
                                                                 : env("QT_QPA_PLATFORM_PLUGIN_PATH"));
    const auto isInstalled = [&](const QString &name) { return installed.isEmpty() || installed.contains(name); };
    const QString xDisplay =
        !optionValue(arguments, "-display").isNull() ? optionValue(arguments, "-display") : env("DISPLAY");
    const bool chosen = !choice.chosenBy.isEmpty();

    const Verdict verdict = judge(choice, [&](const QString &entry, QString *reason) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
        const QString platform = QStringLiteral("the window platform \"%1\" (%2)").arg(name, choice.chosenBy);
        if (!isInstalled(name)) {
            *reason = (chosen ? platform : QStringLiteral("the window platform \"%1\"").arg(name))
                + QStringLiteral(" is not installed");
            return Outcome::Passes;
        }
        if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
            return Outcome::Starts;
        QString missing;
        if (name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"))) {
            const bool reached =
                name == QLatin1String("xcb") ? xDisplayReachable(xDisplay, &heldX_, &missing) : waylandDisplayReachable(&missing);
            if (reached)
                return Outcome::Starts;
            *reason = chosen ? platform + QStringLiteral(" cannot start: ") + missing : missing;
            return Outcome::Passes;
        }
        // A platform of Vulkan windows alone shows none of the program's windows (it takes them
        // without a word, and they are never seen); windows no one sees come to no harm there.
        if (name == QLatin1String("vkkhrdisplay") && run == Run::Window) {
            *reason = platform + QStringLiteral(" shows Vulkan windows only, not the program's");
            return Outcome::NoScreen;
        }
        // Any other platform may end the program from inside itself: it is tried in a probe,
        // with a platform that always starts after it to tell a failure Qt passes over.
        QString list = entry;
        for (const char *fallback : {"minimal", "offscreen"})
            if (isInstalled(QLatin1String(fallback))) {
                list += QLatin1Char(';') + QLatin1String(fallback);
                break;
            }
        switch (probeStatus(argc, argv, name, list)) {
        case kProbeStarts:
            return Outcome::Starts;
        case kProbeNoScreen:
            *reason = platform + QStringLiteral(" has no screen here");
            return Outcome::NoScreen;
        case kProbePasses:
            *reason = platform + QStringLiteral(" cannot start here");
            return Outcome::Passes;
        default:
            *reason = platform + QStringLiteral(" cannot start here");
            return Outcome::EndsProgram;
        }
    });
    if (verdict.starts)
        return;
    if (chosen) {
        why_ = verdict.why;
        return;
    }
    if (run == Run::Hidden && isInstalled(QStringLiteral("offscreen"))) {
        // No one sees these windows: they need no display.
        missingDisplayText() = verdict.why;
        offscreenWord_ = "offscreen";
        platformWord_ = "-platform";
        argv_.pop_back();
        argv_.insert(argv_.begin() + 1, {platformWord_.data(), offscreenWord_.data()});
        argv_.push_back(nullptr);
        argc_ += 2;
        return;
    }
    why_ = QStringLiteral("no display to show the window on: ") + verdict.why;
}

WindowPlatform::~WindowPlatform() { release(); }

void WindowPlatform::release()
{
    if (heldX_)
        Xcb::library().disconnect(std::exchange(heldX_, nullptr));
}

QString WindowPlatform::screenMissing()
{
    release();
    if (QGuiApplication::primaryScreen())
        return {};
    return QStringLiteral("the window platform \"%1\" has no screen here").arg(QGuiApplication::platformName());
}

QString WindowPlatform::missingDisplay() { return missingDisplayText(); }

} // namespace tess
