#!/usr/bin/env bash
# Compares the benchmarks of an earlier commit with those of the working tree.
#   tools/bench-compare.sh BASE [FILTER]
# BASE is any commit name git knows; FILTER a regular expression of benchmark names (as
# --benchmark_filter takes it; all benchmarks without it). The benchmark programs of BASE are
# built in a temporary git worktree with a build folder of its own (through ccache when it is
# installed), those of the working tree in build/. The two are then run one after the other,
# ROUNDS times (default 5; the side that starts changes every round, so a load that comes and
# goes falls on both), and each benchmark's median real time of both is printed with their
# ratio, working tree / BASE, as a Markdown table. The temporary worktree is removed at the end.
# Environment: ROUNDS, BENCH_PROGRAMS (names of bench/ programs, blank-separated, to build and
# run only those), BENCH_MIN_TIME (seconds each benchmark runs per round, default 0.5),
# BENCH_JOBS (build jobs, default the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: tools/bench-compare.sh BASE [FILTER]" >&2
    exit 2
fi
base_rev=$(git rev-parse --verify --quiet "$1^{commit}") || { echo "bench-compare: no commit $1" >&2; exit 2; }
filter="${2:-.}"
rounds="${ROUNDS:-5}"
min_time="${BENCH_MIN_TIME:-0.5}"
jobs="${BENCH_JOBS:-$(nproc)}"
here="$PWD"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare.XXXXXX")
tree="$tmp/tree"
cleanup() {
    if [ -d "$tree" ]; then
        git -C "$here" worktree remove --force "$tree" >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
    git -C "$here" worktree prune >/dev/null 2>&1 || true
}
trap cleanup EXIT

# The build type of the working tree's build, so that both sides are compiled alike.
build_type=RelWithDebInfo
if [ -f build/CMakeCache.txt ]; then
    t=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' build/CMakeCache.txt)
    [ -n "$t" ] && build_type="$t"
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

programs_of() { # the benchmark programs a source tree has
    local src="$1" f
    for f in "$src"/bench/*.cpp; do
        f=$(basename "$f" .cpp)
        [ "$f" = bench_main ] && continue
        if [ -n "${BENCH_PROGRAMS:-}" ] && ! [[ " $BENCH_PROGRAMS " == *" $f "* ]]; then
            continue
        fi
        echo "$f"
    done
}

build_side() { # build_side SOURCE BUILD PROGRAMS...
    local src="$1" out="$2"
    shift 2
    if [ ! -f "$out/CMakeCache.txt" ]; then
        cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" >/dev/null
    fi
    local targets=()
    for p in "$@"; do targets+=(--target "$p"); done
    # The program folder's files (the language file among them), which some benchmarks read
    # from build/bin: a side built without them would time less work.
    if grep -q 'add_custom_target(resources' "$src/CMakeLists.txt"; then
        targets+=(--target resources)
    fi
    cmake --build "$out" --parallel "$jobs" "${targets[@]}" >/dev/null
}

echo "bench-compare: building $(git rev-parse --short "$base_rev") in $tree" >&2
git worktree add --detach "$tree" "$base_rev" >/dev/null 2>&1
mapfile -t base_programs < <(programs_of "$tree")
mapfile -t work_programs < <(programs_of "$here")
# Only programs both sides have are compared.
programs=()
for p in "${work_programs[@]}"; do
    [[ " ${base_programs[*]} " == *" $p "* ]] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "bench-compare: no benchmark program on both sides" >&2
    exit 1
fi
# The build folder inside the worktree, as in every clone, so that ccache (whose base folder
# is this temporary one) finds what other builds of the same sources left.
CCACHE_BASEDIR="$tree" build_side "$tree" "$tree/build" "${programs[@]}"
echo "bench-compare: building the working tree in build/" >&2
build_side "$here" "$here/build" "${programs[@]}"

# Programs with at least one benchmark that matches the filter on both sides.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
run_list=()
for p in "${programs[@]}"; do
    a=$("$tree/build/bench/$p" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null || true)
    b=$("$here/build/bench/$p" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null || true)
    [ -n "$a" ] && [ -n "$b" ] && run_list+=("$p")
done
if [ ${#run_list[@]} -eq 0 ]; then
    echo "bench-compare: no benchmark matches $filter on both sides" >&2
    exit 1
fi

mkdir -p "$tmp/results"
for ((r = 1; r <= rounds; r++)); do
    echo "bench-compare: round $r of $rounds" >&2
    if ((r % 2)); then order=(base work); else order=(work base); fi
    for p in "${run_list[@]}"; do
        for side in "${order[@]}"; do
            if [ "$side" = base ]; then bin="$tree/build/bench/$p"; else bin="$here/build/bench/$p"; fi
            "$bin" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
                --benchmark_format=json --benchmark_out_format=json \
                --benchmark_out="$tmp/results/$side-$p-$r.json" >/dev/null 2>&1 ||
                echo "bench-compare: $side $p failed in round $r" >&2
        done
    done
done

python3 - "$tmp/results" "$(git rev-parse --short "$base_rev")" <<'EOF'
import json, os, statistics, sys

folder, base_name = sys.argv[1], sys.argv[2]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
times = {}   # (program, benchmark) -> side -> [ms]
order = []
for name in sorted(os.listdir(folder)):
    side, rest = name.split("-", 1)
    program = rest.rsplit("-", 1)[0]
    try:
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
    except (OSError, ValueError):
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        key = (program, b["name"])
        if key not in times:
            times[key] = {"base": [], "work": []}
            order.append(key)
        times[key][side].append(b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-6))

def show(ms):
    if ms >= 100:
        return f"{ms:.0f} ms"
    if ms >= 1:
        return f"{ms:.2f} ms"
    return f"{ms * 1000:.1f} us"

print(f"| benchmark | {base_name} | working tree | ratio |")
print("|---|---|---|---|")
for key in order:
    t = times[key]
    if not t["base"] or not t["work"]:
        continue
    a, b = statistics.median(t["base"]), statistics.median(t["work"])
    ratio = f"{b / a:.2f}" if a > 0 else "-"
    print(f"| {key[0]}: {key[1]} | {show(a)} | {show(b)} | {ratio} |")
EOF
