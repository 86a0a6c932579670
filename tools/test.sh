#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (benchmarks once, briefly), then runs
# every fuzzing harness for a few seconds (FUZZ_SECONDS, 0 to skip) so that they keep building
# and the kept regressions stay mended.
#   tools/test.sh --sanitize [ctest arguments]: builds everything into build-fuzz/ (clang with
#   AddressSanitizer and UndefinedBehaviorSanitizer, the build that also holds the fuzzers)
#   and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" = "--sanitize" ]; then
    shift
    tools/fuzz.sh --build-only
    export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    cmake --build build-fuzz --parallel "$(nproc)"
    cd build-fuzz
    exec ctest --output-on-failure --parallel "$(nproc)" "$@"
fi

# The fuzzing run's compiler too, so that a fresh machine installs everything at once.
tools/deps.sh clang libclang-rt-14-dev
tools/build.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")
if [ "${FUZZ_SECONDS:-5}" != 0 ]; then
    tools/fuzz.sh "${FUZZ_SECONDS:-5}"
fi
