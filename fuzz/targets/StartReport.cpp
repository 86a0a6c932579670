// Target of the report a started program of the suite sends its starter: the bytes go through
// a socket as the program would send them, and the starter reads them.
#include "FuzzTargets.h"

#include "core/StartReport.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tess::fuzz {

void runStartReport(const QByteArray &data)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    // Within what the socket holds, so that the write never waits for the reader.
    const QByteArray sent = data.left(65536);
    qsizetype at = 0;
    while (at < sent.size()) {
        const ssize_t n = ::send(ends[1], sent.constData() + at, size_t(sent.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        at += n;
    }
    ::close(ends[1]);
    const StartOutcome outcome = ReadStartReport(ends[0], 1000);
    ::close(ends[0]);
    (void)outcome.why();
}

} // namespace tess::fuzz
