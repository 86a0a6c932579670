#!/usr/bin/env bash
# Builds the fuzzing harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each of them.
#   tools/fuzz.sh [SECONDS]           every harness for SECONDS (default 60), one after another
#   tools/fuzz.sh --runs N [--jobs J] every harness for N executions, J at a time (default 1);
#                                     with SECONDS too, whichever is reached first
#   --only NAME[,NAME...]             only these harnesses
#   --build-only                      configures and builds, runs nothing
# The corpus each harness grows is kept in build-fuzz/corpus/NAME; its seeds and the kept
# regressions (tests/data/fuzz-regressions/NAME) are read every run. A crash, hang or sanitizer
# report stops that harness, leaves its input in build-fuzz/artifacts/NAME/ and makes the
# script fail; the figures of each run are in build-fuzz/logs/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
seconds_given=""
runs=""
jobs=1
only=""
build_only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --only) only="$2"; shift 2 ;;
        --build-only) build_only=1; shift ;;
        [0-9]*) seconds="$1"; seconds_given=1; shift ;;
        *) echo "usage: tools/fuzz.sh [SECONDS] [--runs N] [--jobs J] [--only NAME,...]" >&2; exit 2 ;;
    esac
done

tools/deps.sh clang libclang-rt-14-dev
out="$PWD/build-fuzz"
if [ ! -f "$out/build.ninja" ]; then
    cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DTESSALINE_FUZZ=ON -DTESSALINE_SANITIZE=ON
fi
cmake --build "$out" --parallel "${FUZZ_BUILD_PARALLEL:-$(nproc)}" --target fuzzers
[ -n "$build_only" ] && exit 0

mapfile -t harnesses < "$out/fuzz/harnesses.txt"
if [ -n "$only" ]; then
    IFS=, read -r -a harnesses <<< "$only"
fi

export QT_QPA_PLATFORM=offscreen
# The harnesses' working folder in memory where there is one: on disk, every file a command
# saves is synced, which costs more than most inputs do.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
# Qt keeps some objects to the end of the process on purpose; they are no leaks of ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Speed: no allocation stacks kept (a kept input replayed by hand shows them), a smaller
# quarantine and no fill of new blocks; every check stays on. Four times the executions.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16:max_malloc_fill_size=0}"

run_one() {
    local name="$1"
    [ -n "$name" ] || return 0
    local corpus="$out/corpus/$name" artifacts="$out/artifacts/$name"
    mkdir -p "$corpus" "$artifacts" "$out/logs"
    # A replay input runs a whole session, two starts of the program and a replay: seconds of
    # CPU under the sanitizers, many more on a loaded machine, with no hang.
    local timeout=20
    [ "$name" = replay ] && timeout=180
    local args=(-timeout="$timeout" -rss_limit_mb=2560 -max_len=4096 -print_final_stats=1
                -artifact_prefix="$artifacts/")
    local dict
    dict="$(cat "$out/fuzz/$name.dict-path" 2>/dev/null || true)"
    [ -n "$dict" ] && args+=(-dict="$dict")
    [ -n "$runs" ] && args+=(-runs="$runs")
    if [ -z "$runs" ] || [ -n "$seconds_given" ]; then
        args+=(-max_total_time="$seconds")
    fi
    local dirs=("$corpus" "$out/fuzz/seeds/$name")
    [ -d "tests/data/fuzz-regressions/$name" ] && dirs+=("$PWD/tests/data/fuzz-regressions/$name")
    local start=$SECONDS
    if "$out/fuzz/fuzz_$name" "${args[@]}" "${dirs[@]}" > "$out/logs/$name.log" 2>&1; then
        local stats
        stats="$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$out/logs/$name.log" | sed 's/stat:://' | tr '\n' ' ')"
        local cov
        cov="$(grep -E '^#[0-9]+' "$out/logs/$name.log" | grep -oE 'cov: [0-9]+ ft: [0-9]+' | tail -1)"
        echo "fuzz_$name: ok in $((SECONDS - start)) s; $stats$cov"
    else
        echo "fuzz_$name: FAILED (see $out/logs/$name.log; input in $artifacts/)"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/logs/$name.log" | head -5
        return 1
    fi
}

status=0
if [ "$jobs" -le 1 ]; then
    for h in "${harnesses[@]}"; do
        run_one "$h" || status=1
    done
else
    pids=()
    for h in "${harnesses[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n || status=1
        done
        run_one "$h" &
    done
    while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
        wait -n || status=1
    done
fi
exit $status
