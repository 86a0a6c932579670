#!/usr/bin/env bash
# Runs the journeys and the seeded random sessions N times while every processor is kept busy
# by other work, to find tests whose result depends on when the window system or the scheduler
# gets round to something:
#   tools/stress-tests.sh N            (default 5)
# Each round prints the tests that failed; the last line sums the rounds up. The exit status is
# 1 when any test failed in any round. STRESS_JOBS sets how many tests run side by side (default
# the number of processors), STRESS_LOAD how many busy loops run beside them (default the same).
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
cmake --build build --parallel "$(nproc)" --target tessaline_journeys viewer_journeys replay_tests \
    || { echo "the build failed" >&2; exit 2; }

busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${busy[@]}"; do
        wait "$pid" 2>/dev/null
    done
    busy=()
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
    out=$(cd build && ctest --parallel "$jobs" --output-on-failure "$@" 2>&1)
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
    fi
}

start=$(date +%s)
for ((r = 1; r <= rounds; ++r)); do
    before=$failures
    echo "round $r of $rounds (load: $load busy loops on $(nproc) processors, $jobs tests side by side)"
    run_selection journeys -L journeys
    run_selection "seeded sessions" -R SeededSessions
    echo "round $r: $((failures - before)) failed"
done
elapsed=$(( $(date +%s) - start ))
stop_load

distinct=$(printf '%s\n' "${failed_names[@]}" | sed '/^$/d' | sort -u | wc -l)
echo "stress: $rounds rounds, $runs test runs, $failures failed ($distinct distinct tests), load average $(cut -d' ' -f1-3 /proc/loadavg), $elapsed s"
[ "$failures" -eq 0 ]
