// A shim on the file-system calls of a program under test (LD_PRELOAD): it stops the program at
// chosen steps, by the state of its files rather than by time, until the test lets it go on.
//
//   FILE_STEP_PAUSE="after create .tessaline-*.set;before rename .tessaline-*-1.new"
//   FILE_STEP_PAUSE_DIR=DIR (two FIFOs the test made: DIR/reached and DIR/go)
//
// Each step is "before" or "after", a call and a pattern of file names (fnmatch): "create" (an
// open that makes the file: O_CREAT with O_EXCL), "rename" (the name renamed), "link" (the new
// name) or "unlink". Each step stops the program once, at its first match: the shim writes the
// step's number and a line end into DIR/reached, then waits for a byte from DIR/go (or for the
// test to be gone). The calls themselves are made as asked.
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

enum class Call { Create, Rename, Link, Unlink };

struct Step {
    bool after = false;
    Call call = Call::Create;
    std::string pattern;
    bool done = false;
};

std::once_flag readOnce;
std::mutex stepLock;
std::vector<Step> steps;
std::string fifoDir;

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void readSteps()
{
    const char *spec = std::getenv("FILE_STEP_PAUSE");
    const char *dir = std::getenv("FILE_STEP_PAUSE_DIR");
    if (!spec || !dir)
        return;
    fifoDir = dir;
    std::string all = spec;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string one = all.substr(start, end - start);
        start = end + 1;
        char when[16] = {}, call[16] = {}, pattern[512] = {};
        if (std::sscanf(one.c_str(), " %15s %15s %511s", when, call, pattern) != 3)
            continue;
        Step s;
        s.after = std::strcmp(when, "after") == 0;
        const std::string c = call;
        s.call = c == "rename" ? Call::Rename : c == "link" ? Call::Link : c == "unlink" ? Call::Unlink : Call::Create;
        s.pattern = pattern;
        steps.push_back(s);
    }
}

const char *leaf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Stops here when a step not yet taken matches.
void maybePause(bool after, Call call, const char *path)
{
    std::call_once(readOnce, readSteps);
    if (steps.empty() || !path)
        return;
    int number = -1;
    {
        std::lock_guard<std::mutex> lock(stepLock);
        for (size_t i = 0; i < steps.size(); ++i) {
            Step &s = steps[i];
            if (!s.done && s.after == after && s.call == call && fnmatch(s.pattern.c_str(), leaf(path), 0) == 0) {
                s.done = true;
                number = int(i);
                break;
            }
        }
    }
    if (number < 0)
        return;
    const int saved = errno;
    using OpenFn = int (*)(const char *, int, ...);
    static const OpenFn openReal = real<OpenFn>("open");
    const int reached = openReal((fifoDir + "/reached").c_str(), O_WRONLY | O_CLOEXEC);
    if (reached >= 0) {
        const std::string line = std::to_string(number) + "\n";
        (void)!::write(reached, line.data(), line.size());
        ::close(reached);
    }
    const int go = openReal((fifoDir + "/go").c_str(), O_RDONLY | O_CLOEXEC);
    if (go >= 0) {
        char byte = 0;
        while (::read(go, &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(go);
    }
    errno = saved;
}

bool creates(int flags)
{
    return (flags & O_CREAT) && (flags & O_EXCL);
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

template <typename F, typename... A>
int openThrough(const char *name, const char *path, int flags, A... args)
{
    static const F f = real<F>(name);
    if (creates(flags))
        maybePause(false, Call::Create, path);
    const int fd = f(args...);
    if (fd >= 0 && creates(flags))
        maybePause(true, Call::Create, path);
    return fd;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openThrough<int (*)(const char *, int, ...)>("open", path, flags, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openThrough<int (*)(const char *, int, ...)>("open64", path, flags, path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openThrough<int (*)(int, const char *, int, ...)>("openat", path, flags, dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openThrough<int (*)(int, const char *, int, ...)>("openat64", path, flags, dir, path, flags, mode);
}

int rename(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("rename");
    maybePause(false, Call::Rename, from);
    const int r = f(from, to);
    if (r == 0)
        maybePause(true, Call::Rename, from);
    return r;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags) noexcept
{
    static const auto f = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    maybePause(false, Call::Rename, from);
    const int r = f(fromDir, from, toDir, to, flags);
    if (r == 0)
        maybePause(true, Call::Rename, from);
    return r;
}

int link(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("link");
    maybePause(false, Call::Link, to);
    const int r = f(from, to);
    if (r == 0)
        maybePause(true, Call::Link, to);
    return r;
}

int unlink(const char *path) noexcept
{
    static const auto f = real<int (*)(const char *)>("unlink");
    maybePause(false, Call::Unlink, path);
    const int r = f(path);
    if (r == 0)
        maybePause(true, Call::Unlink, path);
    return r;
}

} // extern "C"
