#!/usr/bin/env bash
# The harness of the tests that need an X display (on_own_display), tested without a timed wait:
#   own-display-harness-test.sh PATH/TO/on_own_display
# - runs started side by side each get a display no other has, held together (each waits for a
#   line from a FIFO of its own until every one has said its display);
# - the program's exit status is the run's;
# - an X server that cannot start, and a window manager that ends at its start, fail the run
#   naming what failed, with their own words.
set -u
helper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
failed() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Side by side: eight runs at once, each holding its display until all have said theirs.
n=8
pids=()
for ((i = 0; i < n; ++i)); do
    mkfifo "$work/said.$i" "$work/go.$i"
    # A run that fails before its program starts says so in its FIFO instead.
    ( "$helper" --screen 640x480x24 -- bash -c 'echo "$DISPLAY" > "$1"; read -r _ < "$2"' _ "$work/said.$i" "$work/go.$i" \
          2> "$work/err.$i" || { s=$?; echo "failed:$s" > "$work/said.$i"; exit "$s"; } ) &
    pids+=("$!")
done
displays=()
for ((i = 0; i < n; ++i)); do
    read -r d < "$work/said.$i"
    displays+=("$d")
done
for ((i = 0; i < n; ++i)); do
    [[ ${displays[$i]} == failed:* ]] || echo go > "$work/go.$i"
done
for ((i = 0; i < n; ++i)); do
    wait "${pids[$i]}" || failed "run $i ended with status $? ($(cat "$work/err.$i"))"
done
distinct=$(printf '%s\n' "${displays[@]}" | sort -u | wc -l)
echo "displays held side by side: ${displays[*]}"
[ "$distinct" -eq "$n" ] || failed "$n runs side by side shared displays: ${displays[*]}"

# The program's exit status is the run's.
"$helper" -- bash -c 'exit 7'
status=$?
[ "$status" -eq 7 ] || failed "a program that exits 7 made the run end with $status"

# A server that cannot start: the run fails with the server's words.
cat > "$work/no-server" <<'EOS'
#!/bin/sh
echo "Fatal server error: the harness test's server refuses to start" >&2
exit 1
EOS
chmod +x "$work/no-server"
ON_OWN_DISPLAY_XVFB="$work/no-server" "$helper" -- true 2> "$work/server.err"
status=$?
[ "$status" -ne 0 ] || failed "a server that cannot start left the run passing"
grep -q "the harness test's server refuses to start" "$work/server.err" \
    || failed "a server that cannot start was not reported with its words: $(cat "$work/server.err")"
grep -q "no-server ended without a display (exit status 1)" "$work/server.err" \
    || failed "a server that cannot start was not named: $(cat "$work/server.err")"

# A window manager that ends at its start (as one does that finds the display managed already):
# the run fails, naming it, with its words, and the program does not start.
cat > "$work/lost-wm" <<'EOS'
#!/bin/sh
echo "lost-wm: a window manager is already running on $DISPLAY" >&2
exit 3
EOS
chmod +x "$work/lost-wm"
"$helper" --window-manager "$work/lost-wm" -- touch "$work/started" 2> "$work/wm.err"
status=$?
[ "$status" -ne 0 ] || failed "a window manager that ended at its start left the run passing"
grep -q "the window manager lost-wm ended at its start (exit status 3)" "$work/wm.err" \
    || failed "a window manager that ended at its start was not named: $(cat "$work/wm.err")"
grep -q "a window manager is already running on :" "$work/wm.err" \
    || failed "a window manager that ended at its start was not reported with its words: $(cat "$work/wm.err")"
[ ! -e "$work/started" ] || failed "the program started without its window manager"

# With openbox, the program starts once it answers, and is told its name.
if command -v openbox > /dev/null; then
    "$helper" --window-manager "$(command -v openbox)" -- bash -c '[ "$JOURNEY_WINDOW_MANAGER" = openbox ]' \
        || failed "under openbox the program ran without JOURNEY_WINDOW_MANAGER=openbox"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "the display harness holds"
