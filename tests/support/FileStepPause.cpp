// A shim on the file-system calls of a program under test (LD_PRELOAD): it stops the program at
// chosen steps, by the state of its files rather than by time, until the test lets it go on.
//
//   FILE_STEP_PAUSE="after create .tessaline-*.set;before rename .tessaline-*-1.new"
//   FILE_STEP_PAUSE_DIR=DIR (two FIFOs the test made: DIR/reached and DIR/go)
//
// Each step is "before" or "after", a call and a pattern of file names (fnmatch): "create" (an
// open that makes the file: O_CREAT with O_EXCL), "write" (any other open for writing), "read"
// (an open for reading alone: a reader's), "rename" (the name renamed), "link" (the new name) or
// "unlink". Each step stops the program once, at its first match: the shim writes the step's
// number and a line end into DIR/reached, then waits for a byte from DIR/go (or for the test to
// be gone). The calls themselves are made as asked.
//
//   FILE_STEP_REFUSE="rename Big.wrl EPERM;unlink /work/dir/* EROFS"
//   FILE_STEP_REFUSE_WHILE=FILE (optional: the refusals hold only while FILE exists)
//
// Each refusal is a call, a pattern and an error: the call fails with that error, without being
// made, every time it matches. "rename" matches the name renamed onto; a pattern holding a "/"
// is matched against the whole path, else against the file's name. So a test makes another
// user's file that may not be replaced (EPERM), or a folder that turns read-only at a step it
// paused at (EROFS for every call in it, the paused call too, once the test creates FILE; a
// "write" refusal refuses what a read-only file system refuses of an open for writing).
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

enum class Call { Create, Write, Read, Rename, Link, Unlink };

struct Step {
    bool after = false;
    Call call = Call::Create;
    std::string pattern;
    bool done = false;
};

struct Refusal {
    Call call = Call::Create;
    std::string pattern;
    int error = EPERM;
};

std::once_flag readOnce;
std::mutex stepLock;
std::vector<Step> steps;
std::vector<Refusal> refusals;
std::string refuseWhile;
std::string fifoDir;

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

Call callNamed(const std::string &c)
{
    return c == "rename"   ? Call::Rename
        : c == "link"     ? Call::Link
        : c == "unlink"   ? Call::Unlink
        : c == "write"    ? Call::Write
        : c == "read"     ? Call::Read
                          : Call::Create;
}

int errorNamed(const std::string &e)
{
    return e == "EROFS" ? EROFS : e == "EACCES" ? EACCES : e == "ENOSPC" ? ENOSPC : EPERM;
}

// The ";"-separated entries of an environment variable, each cut at blanks into three words.
template <typename F>
void eachEntry(const char *setting, F take)
{
    const std::string all = setting;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string one = all.substr(start, end - start);
        start = end + 1;
        char a[512] = {}, b[512] = {}, c[512] = {};
        if (std::sscanf(one.c_str(), " %511s %511s %511s", a, b, c) == 3)
            take(std::string(a), std::string(b), std::string(c));
    }
}

void readRefusals()
{
    const char *setting = std::getenv("FILE_STEP_REFUSE");
    if (!setting)
        return;
    if (const char *file = std::getenv("FILE_STEP_REFUSE_WHILE"))
        refuseWhile = file;
    eachEntry(setting, [](const std::string &call, const std::string &pattern, const std::string &error) {
        refusals.push_back({callNamed(call), pattern, errorNamed(error)});
    });
}

void readSteps()
{
    readRefusals();
    const char *setting = std::getenv("FILE_STEP_PAUSE");
    const char *dir = std::getenv("FILE_STEP_PAUSE_DIR");
    if (!setting || !dir)
        return;
    fifoDir = dir;
    eachEntry(setting, [](const std::string &when, const std::string &call, const std::string &pattern) {
        Step s;
        s.after = when == "after";
        s.call = callNamed(call);
        s.pattern = pattern;
        steps.push_back(s);
    });
}

const char *leaf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The error a refusal gives this call, or 0.
int refused(Call call, const char *path)
{
    std::call_once(readOnce, readSteps);
    if (refusals.empty() || !path)
        return 0;
    if (!refuseWhile.empty()) {
        using AccessFn = int (*)(const char *, int);
        static const AccessFn accessReal = real<AccessFn>("access");
        if (accessReal(refuseWhile.c_str(), F_OK) != 0)
            return 0;
    }
    for (const Refusal &r : refusals) {
        const bool whole = r.pattern.find('/') != std::string::npos;
        if (r.call == call && fnmatch(r.pattern.c_str(), whole ? path : leaf(path), 0) == 0)
            return r.error;
    }
    return 0;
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

bool writes(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) || (flags & O_CREAT);
}

bool reads(int flags)
{
    return !writes(flags);
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

template <typename F, typename... A>
int openThrough(const char *name, const char *path, int flags, A... args)
{
    static const F f = real<F>(name);
    if (creates(flags)) {
        maybePause(false, Call::Create, path);
        if (const int error = refused(Call::Create, path)) {
            errno = error;
            return -1;
        }
    } else if (writes(flags)) {
        maybePause(false, Call::Write, path);
        if (const int error = refused(Call::Write, path)) {
            errno = error;
            return -1;
        }
    } else if (reads(flags)) {
        maybePause(false, Call::Read, path);
        if (const int error = refused(Call::Read, path)) {
            errno = error;
            return -1;
        }
    }
    const int fd = f(args...);
    if (fd >= 0 && creates(flags))
        maybePause(true, Call::Create, path);
    else if (fd >= 0 && reads(flags))
        maybePause(true, Call::Read, path);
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
    if (const int error = refused(Call::Rename, to)) {
        errno = error;
        return -1;
    }
    const int r = f(from, to);
    if (r == 0)
        maybePause(true, Call::Rename, from);
    return r;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags) noexcept
{
    static const auto f = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    maybePause(false, Call::Rename, from);
    if (const int error = refused(Call::Rename, to)) {
        errno = error;
        return -1;
    }
    const int r = f(fromDir, from, toDir, to, flags);
    if (r == 0)
        maybePause(true, Call::Rename, from);
    return r;
}

int link(const char *from, const char *to) noexcept
{
    static const auto f = real<int (*)(const char *, const char *)>("link");
    maybePause(false, Call::Link, to);
    if (const int error = refused(Call::Link, to)) {
        errno = error;
        return -1;
    }
    const int r = f(from, to);
    if (r == 0)
        maybePause(true, Call::Link, to);
    return r;
}

int unlink(const char *path) noexcept
{
    static const auto f = real<int (*)(const char *)>("unlink");
    maybePause(false, Call::Unlink, path);
    if (const int error = refused(Call::Unlink, path)) {
        errno = error;
        return -1;
    }
    const int r = f(path);
    if (r == 0)
        maybePause(true, Call::Unlink, path);
    return r;
}

} // extern "C"
