#!/usr/bin/env bash
# Runs a test program on the X display of $DISPLAY with a window manager on it:
#   with-window-manager.sh WM -- PROGRAM ARGUMENTS...
# The program starts once the window manager has taken the display (it names itself on the
# root window), or the run fails saying so.
set -u
wm=$1
shift
[ "${1:-}" = "--" ] && shift

"$wm" >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null' EXIT

# A bounded wait on the display's state: the root window's _NET_SUPPORTING_WM_CHECK names the
# manager's own window once it runs.
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        JOURNEY_WINDOW_MANAGER="$wm" "$@"
        exit $?
    fi
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        echo "the window manager $wm ended at its start" >&2
        exit 1
    fi
    sleep 0.05
done
echo "the window manager $wm did not take the display $DISPLAY" >&2
exit 1
