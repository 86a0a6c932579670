#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (benchmarks once, briefly) while the
# fuzzing harnesses build beside them, then runs every harness for a few seconds (FUZZ_SECONDS,
# 0 to skip), side by side, so that they keep building and the kept regressions stay mended.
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
    status=0
    rm -f build-fuzz/results.xml
    results=$PWD/build-fuzz/results.xml
    (cd build-fuzz && ctest --output-on-failure --parallel "$(nproc)" --output-junit "$results" "$@") \
        || status=$?
    [ "$status" -eq 0 ] || tools/test-failures.py build-fuzz/results.xml
    exit $status
fi

# The fuzzing run's compiler too, so that a fresh machine installs everything at once.
tools/deps.sh clang libclang-rt-14-dev
tools/build.sh
fuzz_seconds=${FUZZ_SECONDS:-5}
# The fuzzing build (everything again, with clang and the sanitizers) goes on beside the tests at
# the lowest priority, on the processors the tests leave idle: many of them wait on windows,
# helper programs and the disk, and the last long tests run alone.
fuzz_build=""
if [ "$fuzz_seconds" != 0 ]; then
    mkdir -p build-fuzz
    nice -n 19 tools/fuzz.sh --build-only > build-fuzz/build.log 2>&1 &
    fuzz_build=$!
fi
status=0
tests_status=0
rm -f build/results.xml
results=$PWD/build/results.xml
(cd build && ctest --output-on-failure --parallel "$(nproc)" --output-junit "$results" "$@") \
    || tests_status=$?
if [ -n "$fuzz_build" ]; then
    if ! wait "$fuzz_build"; then
        tail -n 40 build-fuzz/build.log
        echo "the fuzzing build failed (build-fuzz/build.log)" >&2
        [ "$tests_status" -eq 0 ] || tools/test-failures.py build/results.xml
        exit 1
    fi
    # Each harness runs for its seconds on a processor of its own.
    tools/fuzz.sh "$fuzz_seconds" --jobs "$(nproc)" || status=1
fi
# Last, so that a log that keeps only its tail shows them: each failed test with the first lines
# of its failure.
if [ "$tests_status" -ne 0 ]; then
    tools/test-failures.py build/results.xml
    status=$tests_status
fi
exit $status
