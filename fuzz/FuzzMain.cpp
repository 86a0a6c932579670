// The libFuzzer entry points of one harness; FUZZ_TARGET_NAME chooses its target.
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
tess::fuzz::TargetFunction target = nullptr;
}

// The target name is compiled in, so an unknown one stops the harness before any input runs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    tess::fuzz::initFuzzing();
    const tess::fuzz::Target *t = tess::fuzz::findTarget(QStringLiteral(FUZZ_TARGET_NAME));
    if (!t) {
        std::fprintf(stderr, "No fuzz target %s\n", FUZZ_TARGET_NAME);
        std::abort();
    }
    target = t->run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Constructing the QByteArray copies libFuzzer's buffer, so the target works on its own bytes.
    target(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
