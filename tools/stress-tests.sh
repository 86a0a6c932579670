#!/usr/bin/env bash
# Runs every journey (the journeys of each program, the window-manager groups and the viewer
# without OpenGL: the CTest label "journeys") and the seeded random sessions N times while every
# processor is kept busy by other work, to find tests whose result depends on when the window
# system, the window manager or the scheduler gets round to something:
#   tools/stress-tests.sh N            (default 5)
# Each round prints the tests that failed, with the first lines of each failure, and the load
# average at its end; the last line sums the rounds up. The exit status is 1 when any test failed
# in any round. STRESS_JOBS sets how many tests run side by side (default the number of
# processors), STRESS_LOAD how many busy loops run beside them (default the same).
# STRESS_BUILD_ROUND=K runs a second full build beside round K: a fresh clone of this repository's
# HEAD, configured and built in a folder of /tmp with all processors and without ccache, for as
# long as the round runs (stopped at its end when it has not finished; its folder is removed).
# The busy loops run at normal priority and end with the script, however it ends.
set -uo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/stress-tests.sh [ROUNDS]" >&2
    exit 2
fi
jobs=${STRESS_JOBS:-$(nproc)}
load=${STRESS_LOAD:-$(nproc)}
[ -f build/build.ninja ] || { echo "build first (tools/build.sh)" >&2; exit 2; }
build_round=${STRESS_BUILD_ROUND:-0}
cmake --build build --parallel "$(nproc)" --target tessaline_journeys viewer_journeys replay_tests on_own_display \
    || { echo "the build failed" >&2; exit 2; }

busy=()
beside=""     # the process group of the second build, while it runs
beside_dir=""
stop_beside() {
    if [ -n "$beside" ]; then
        kill -- "-$beside" 2>/dev/null
        wait "$beside" 2>/dev/null
        beside=""
    fi
    if [ -n "$beside_dir" ]; then
        rm -rf "$beside_dir"
        beside_dir=""
    fi
}
stop_load() {
    local pid
    stop_beside
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${busy[@]}"; do
        wait "$pid" 2>/dev/null
    done
    busy=()
}
# A second full build of this repository's HEAD, in a process group of its own.
start_beside() {
    beside_dir=$(mktemp -d /tmp/stress-build.XXXXXX)
    setsid bash -c '
        git clone -q --no-hardlinks "$1" "$2/src" &&
        cmake -S "$2/src" -B "$2/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null &&
        CCACHE_DISABLE=1 cmake --build "$2/build" --parallel "$(nproc)" > "$2/build.log" 2>&1 &&
        echo "  the build beside the round finished"' _ "$PWD" "$beside_dir" &
    beside=$!
}
trap stop_load EXIT
trap 'stop_load; exit 130' INT
trap 'stop_load; exit 143' TERM
trap 'stop_load; exit 129' HUP

for ((i = 0; i < load; ++i)); do
    (while :; do :; done) &
    busy+=("$!")
done

# One selection of tests under ctest; prints its failures and adds them to the counts.
failures=0
runs=0
failed_names=()
run_selection() {
    local what=$1
    shift
    local out status listed
    local results=$PWD/build/stress-results.xml
    rm -f "$results"
    out=$(cd build && ctest --parallel "$jobs" --output-on-failure --output-junit "$results" "$@" 2>&1)
    status=$?
    listed=$(printf '%s\n' "$out" | sed -n 's/^[0-9]*% tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p')
    runs=$((runs + ${listed:-0}))
    if [ "$status" -ne 0 ]; then
        local names
        names=$(printf '%s\n' "$out" | sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p')
        if [ -z "$names" ]; then
            names="$what (ctest ended with status $status)"
            printf '%s\n' "$out" | tail -n 20
        fi
        while IFS= read -r n; do
            echo "  FAILED $n"
            failed_names+=("$n")
            failures=$((failures + 1))
        done <<< "$names"
        tools/test-failures.py "$results" 14 | sed 's/^/  /'
        # The whole output of each failed test is kept for the round.
        cp "$results" "build/stress-round-$r-$(echo "$what" | tr ' ' '-').xml"
    fi
}

start=$(date +%s)
for ((r = 1; r <= rounds; ++r)); do
    before=$failures
    with=""
    if [ "$r" -eq "$build_round" ]; then
        start_beside
        with=", a second full build beside it"
    fi
    round_start=$(date +%s)
    echo "round $r of $rounds (load: $load busy loops on $(nproc) processors$with, $jobs tests side by side; load average at its start $(cut -d' ' -f1-3 /proc/loadavg))"
    run_selection journeys -L journeys
    run_selection "seeded sessions" -R SeededSessions
    if [ -n "$beside" ]; then
        if kill -0 "$beside" 2>/dev/null; then
            echo "  the build beside the round was still running at its end: stopped"
        elif ! wait "$beside"; then
            echo "  the build beside the round failed ($beside_dir/build.log):"
            tail -n 5 "$beside_dir/build.log" 2>/dev/null | sed 's/^/    /'
        fi
        stop_beside
    fi
    echo "round $r: $((failures - before)) failed, $(( $(date +%s) - round_start )) s, load average at its end $(cut -d' ' -f1-3 /proc/loadavg)"
done
elapsed=$(( $(date +%s) - start ))
stop_load

distinct=$(printf '%s\n' "${failed_names[@]}" | sed '/^$/d' | sort -u | wc -l)
echo "stress: $rounds rounds, $runs test runs, $failures failed ($distinct distinct tests), load average $(cut -d' ' -f1-3 /proc/loadavg), $elapsed s"
[ "$failures" -eq 0 ]
