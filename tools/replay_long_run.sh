#!/usr/bin/env bash
# The long run of random sessions through the replay check, shared out over processes that run
# side by side at the lowest priority:
#   tools/replay_long_run.sh [SESSIONS] [PROCESSES] [FIRST SEED]   (defaults 100000, 6, 1000000)
# Each process writes build/replay-long/part-N.log; a session that does not replay is there with
# its seed and its shortest failing session ("FAILED"), one that crashes the program with its seed
# ("CRASHED"), and the part goes on after it. At the end the figures of the whole run: sessions,
# lines, failures, codes reached of the table, time. SHRINK=0 reports whole sessions, unshrunk;
# FAILING=1 puts commands that fail half way into each session at random lines (--failing).
set -uo pipefail
cd "$(dirname "$0")/.."
sessions=${1:-100000}
processes=${2:-6}
first=${3:-1000000}
# RANDOM_SESSIONS: a copy of the program to run, so that builds meanwhile do not change it.
program=${RANDOM_SESSIONS:-build/tests/random_sessions}
out=build/replay-long
[ -x "$program" ] || { echo "build $program first (cmake --build build --target random_sessions)" >&2; exit 2; }
noshrink=""
[ "${SHRINK:-1}" = 0 ] && noshrink=--no-shrink
failing=""
[ "${FAILING:-0}" = 1 ] && failing=--failing
rm -rf "$out"
mkdir -p "$out"
# The minimal platform: half the time of the offscreen one for the same sessions.
export QT_QPA_PLATFORM=minimal
# On disk every saved file is synced; the sessions' folders go to memory where there is some.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

run_part() {
    local n=$1 from=$2 count=$3
    local log="$out/part-$n.log" at="$out/part-$n.at"
    : > "$log"
    local end=$((from + count))
    while [ "$from" -lt "$end" ]; do
        nice -n 19 "$program" "$from" $((end - from)) --at "$at" ${noshrink} ${failing} >> "$log" 2>> "$out/part-$n.err"
        local status=$?
        if [ "$status" -lt 128 ]; then
            break
        fi
        local seed
        seed=$(cat "$at")
        echo "CRASHED seed $seed (status $status)" >> "$log"
        from=$((seed + 1))
    done
}

start=$(date +%s)
share=$(( (sessions + processes - 1) / processes ))
for ((p = 0; p < processes; ++p)); do
    from=$((first + p * share))
    count=$share
    if [ $((p * share + count)) -gt "$sessions" ]; then
        count=$((sessions - p * share))
    fi
    [ "$count" -gt 0 ] && run_part "$p" "$from" "$count" &
done
wait
elapsed=$(( $(date +%s) - start ))

cat "$out"/part-*.log | awk -v elapsed="$elapsed" '
    /^seeds [0-9]+ to [0-9]+:/ {
        for (i = 1; i <= NF; ++i) {
            if ($(i+1) == "sessions,") s += $i
            if ($(i+1) == "lines,") l += $i
            if ($(i+1) == "failed;") f += $i
            if ($(i+1) == "s" && $(i+2) == "CPU") cpu += $i
            if ($i == "of") table = $(i+1)
        }
    }
    /^reached:/ { for (i = 2; i <= NF; ++i) reached[$i] = 1 }
    /^CRASHED/ { ++crashed }
    END {
        n = 0; for (c in reached) ++n
        printf "%d sessions, %d lines, %d failed, %d crashed; codes reached %d of %d; %d s wall, %.0f s CPU\n",
               s + crashed, l, f, crashed, n, table, elapsed, cpu
    }'
# The sessions that did not replay; the run ends 1 when there are any.
if grep -q "^FAILED\|^CRASHED" "$out"/part-*.log; then
    grep -h "^FAILED\|^CRASHED" "$out"/part-*.log | cut -c1-120
    exit 1
fi
exit 0
