// Target of random sessions: the input's bytes choose the design and the session (its lines
// and their arguments, as the seeded sessions of tests/replay draw them); the session runs on
// a copy of the design, is saved and exported, and its run log replayed on a fresh start must
// write the same files. A session that does not replay stops the fuzzer with its report.
#include "FuzzTargets.h"

#include "support/RandomSessions.h"

#include <cstdio>
#include <cstdlib>

namespace tess::fuzz {

void runReplay(const QByteArray &data)
{
    // The designs are set up once per process; every input runs on fresh copies of them.
    static const test::SessionDesign sample = test::sampleSessionDesign();
    static const test::SessionDesign generated = test::writeGeneratedDesign(FuzzFolder() + QStringLiteral("replay-design"));
    test::Choices choices(data);
    const test::SessionDesign &design = choices.below(2) == 0 ? sample : generated;
    const QStringList session = test::drawSession(choices, design);
    test::ReplayOptions options;
    options.shrink = false; // the fuzzer shrinks the input itself
    const test::ReplayResult r = test::checkReplay(session, design.design, options);
    if (r.passed)
        return;
    std::fprintf(stderr, "A session on the %s design does not replay:\n%s\n", qPrintable(design.name),
                 qPrintable(r.report()));
    std::abort();
}

} // namespace tess::fuzz
