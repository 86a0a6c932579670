// on_own_display: runs a program on an X display of its own, with a window manager on it when
// one is named:
//   on_own_display [--screen WxHxD] [--window-manager PROGRAM] [--] PROGRAM ARGUMENTS...
// The display is one no other program can take: Xvfb chooses a free number itself and says it
// (-displayfd), where `xvfb-run -a` looks for a free number first and two runs started side by
// side can take the same one. With a window manager, the program starts once the manager answers
// on the display (_NET_REQUEST_FRAME_EXTENTS, answered in turn with every other request it is
// sent), and JOURNEY_WINDOW_MANAGER names it. When the server or the manager fails, the run
// fails saying which, with their own words; the program's exit status is the run's. The server
// and the manager end with the run, also when it is killed (they get SIGTERM when it goes).
// ON_OWN_DISPLAY_XVFB names another X server program (the harness's own tests use it).

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *kMe = "on_own_display";
// Only a fault reaches these bounds: a server or a manager that hangs at its start.
constexpr int kServerBoundS = 60;
constexpr int kManagerBoundS = 60;

pid_t program = -1;

std::string wordsOf(const std::string &file)
{
    std::string out;
    if (FILE *f = std::fopen(file.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    // The last lines say what went wrong.
    size_t start = out.size(), lines = 0;
    while (start > 0 && lines < 12)
        if (out[--start] == '\n')
            ++lines;
    if (start > 0)
        out = "...\n" + out.substr(start + 1);
    return out.empty() ? std::string("(it said nothing)") : out;
}

std::string statusText(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

std::string tempFile(const char *what)
{
    const char *dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/on_own_display-" + what + "-XXXXXX";
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0)
        return "/dev/null";
    close(fd);
    return buf.data();
}

// Starts `argv` with its output into `log` (stdout too when `both`), ended with SIGTERM when
// this run goes; `keepFd` stays open in it.
pid_t startChild(const std::vector<std::string> &argv, const std::string &log, bool both, int keepFd = -1)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
    if (out >= 0) {
        dup2(out, 2);
        if (both)
            dup2(out, 1);
    }
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0)
        dup2(devnull, 0);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "%s: cannot run %s: %s\n", kMe, args[0], std::strerror(errno));
    _exit(127);
}

void stop(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Whether `pid` has ended; its status into `status`.
bool ended(pid_t pid, int *status)
{
    return waitpid(pid, status, WNOHANG) == pid;
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

xcb_atom_t atomOf(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// Waits for the window manager to answer on the display: its check window named on the root
// window, and its answer to _NET_REQUEST_FRAME_EXTENTS for a window of this connection (a
// manager drops what it was sent before its event loop runs: the request goes again while none
// came). Empty when it answered; else what failed.
std::string awaitManager(pid_t wm, const std::string &wmName, const std::string &wmLog, const std::string &display)
{
    const auto start = std::chrono::steady_clock::now();
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return "no connection to the display " + display + " could be made to look for the window manager";
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t own = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t check = atomOf(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t request = atomOf(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomOf(c, "_NET_FRAME_EXTENTS");
    std::string failure;
    bool answered = false;
    auto asked = std::chrono::steady_clock::time_point();
    while (!answered) {
        int status = 0;
        if (ended(wm, &status)) {
            failure = "the window manager " + wmName + " ended at its start (" + statusText(status) + ") on the display "
                      + display + "; it said:\n" + wordsOf(wmLog);
            break;
        }
        if (secondsSince(start) > kManagerBoundS) {
            failure = "the window manager " + wmName + " did not answer on the display " + display + " in "
                      + std::to_string(kManagerBoundS) + " s; it said:\n" + wordsOf(wmLog);
            break;
        }
        if (secondsSince(asked) > 0.2) {
            xcb_get_property_reply_t *r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool named = r && r->format == 32 && xcb_get_property_value_length(r) == 4;
            std::free(r);
            if (named) {
                xcb_client_message_event_t m;
                std::memset(&m, 0, sizeof m);
                m.response_type = XCB_CLIENT_MESSAGE;
                m.format = 32;
                m.window = own;
                m.type = request;
                xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                               reinterpret_cast<const char *>(&m));
            }
            xcb_flush(c);
            asked = std::chrono::steady_clock::now();
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        (void)poll(&fd, 1, 50);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                answered |= p->window == own && p->atom == extents;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c)) {
            failure = "the display " + display + " went away while the window manager " + wmName + " started";
            break;
        }
    }
    xcb_disconnect(c);
    return failure;
}

void forward(int signal)
{
    if (program > 0)
        kill(program, signal);
}

int usage()
{
    std::fprintf(stderr, "usage: %s [--screen WxHxD] [--window-manager PROGRAM] [--] PROGRAM ARGUMENTS...\n", kMe);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string screen = "1280x1024x24", wm;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screen" && i + 1 < argc)
            screen = argv[++i];
        else if (a == "--window-manager" && i + 1 < argc)
            wm = argv[++i];
        else if (a == "--") {
            ++i;
            break;
        } else if (a.rfind("--", 0) == 0)
            return usage();
        else
            break;
    }
    if (i >= argc)
        return usage();

    const char *serverProgram = std::getenv("ON_OWN_DISPLAY_XVFB");
    const std::string server = serverProgram && *serverProgram ? serverProgram : "Xvfb";
    const std::string serverLog = tempFile("server");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::fprintf(stderr, "%s: no pipe: %s\n", kMe, std::strerror(errno));
        return 1;
    }
    pid_t xvfb = startChild({server, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                            serverLog, true, pipeFds[1]);
    close(pipeFds[1]);
    std::string said;
    bool closed = false;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int left = int(kServerBoundS * 1000 - secondsSince(start) * 1000);
        if (left <= 0 || poll(&fd, 1, left) <= 0)
            break;
        char buf[64];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) {
            closed = true; // the server ends, or closed its end without a number
            break;
        }
        said.append(buf, size_t(n));
        if (said.find('\n') != std::string::npos)
            break;
    }
    close(pipeFds[0]);
    const bool numbered = !said.empty() && said.find('\n') != std::string::npos
                          && said.find_first_not_of("0123456789\n") == std::string::npos;
    if (!numbered) {
        int status = 0;
        // A server that closed its end is ending: its status comes.
        const bool gone = closed ? waitpid(xvfb, &status, 0) == xvfb : ended(xvfb, &status);
        std::fprintf(stderr, "%s: the X server %s %s; it said:\n%s\n", kMe, server.c_str(),
                     gone ? ("ended without a display (" + statusText(status) + ")").c_str()
                          : ("did not say its display in " + std::to_string(kServerBoundS) + " s").c_str(),
                     wordsOf(serverLog).c_str());
        if (!gone)
            stop(xvfb);
        unlink(serverLog.c_str());
        return 1;
    }
    const std::string display = ":" + said.substr(0, said.find('\n'));
    setenv("DISPLAY", display.c_str(), 1);

    pid_t manager = -1;
    std::string wmLog, wmName;
    if (!wm.empty()) {
        wmName = wm.substr(wm.rfind('/') == std::string::npos ? 0 : wm.rfind('/') + 1);
        wmLog = tempFile("manager");
        manager = startChild({wm}, wmLog, true);
        const std::string failure = awaitManager(manager, wmName, wmLog, display);
        if (!failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", kMe, failure.c_str());
            stop(manager);
            stop(xvfb);
            unlink(serverLog.c_str());
            unlink(wmLog.c_str());
            return 1;
        }
        setenv("JOURNEY_WINDOW_MANAGER", wmName.c_str(), 1);
    }

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = forward;
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(s, &sa, nullptr);
    program = fork();
    if (program == 0) {
        signal(SIGTERM, SIG_DFL);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "%s: cannot run %s: %s\n", kMe, argv[i], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    program = -1;
    // A manager or server that went while the program ran is named: the program's failure
    // comes from there.
    int other = 0;
    if (manager > 0 && ended(manager, &other)) {
        std::fprintf(stderr, "%s: the window manager %s ended while the program ran (%s); it said:\n%s\n", kMe,
                     wmName.c_str(), statusText(other).c_str(), wordsOf(wmLog).c_str());
        manager = -1;
    }
    if (ended(xvfb, &other)) {
        std::fprintf(stderr, "%s: the X server of %s ended while the program ran (%s); it said:\n%s\n", kMe,
                     display.c_str(), statusText(other).c_str(), wordsOf(serverLog).c_str());
        xvfb = -1;
    }
    stop(manager);
    stop(xvfb);
    unlink(serverLog.c_str());
    if (!wmLog.empty())
        unlink(wmLog.c_str());
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
