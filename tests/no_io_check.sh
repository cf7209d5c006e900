#!/bin/bash
# Plays a scripted road on the real game under a virtual X server while
# strace watches every file and network call of the game's process (and any
# thread or child it makes). Fails on any file opened for writing, created,
# renamed or removed, and on any socket that is not a local (Unix) one: the
# X server and the accessibility bus are reached through those.
#
# usage: no_io_check.sh GAME
set -euo pipefail

game=$1
work=$(mktemp -d)
trap 'kill "$game_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
game_pid=
xvfb_pid=

# A display of our own, so that nothing else on the machine is clicked.
# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
xdpyinfo >/dev/null || { echo "Xvfb did not start" >&2; exit 1; }

# A desktop session gives a runtime folder; without one Qt would make one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM

strace -f -qq -o "$work/trace" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,socket,connect \
    "$game" &
game_pid=$!

window=$(timeout 30 xdotool search --sync --name '^Quellmark$' | head -n1)

# Clicks the choice in slot N (1..7) of the current screen.
click_slot() {
    xdotool mousemove --window "$window" 300 $((256 + 32 * ($1 - 1) + 12)) click 1
    sleep 0.3
}
# Waits for the message box, reads it, closes it with Enter.
close_message() {
    local box
    box=$(timeout 10 xdotool search --sync --name '^Квортан$' | head -n1)
    xdotool windowfocus "$box"
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --name '^Квортан$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "the message box did not close" >&2
    return 1
}

xdotool mousemove --window "$window" 612 460 click 1   # "*": the opening's notes
close_message
click_slot 1; close_message        # pound on the wall: a dead end
click_slot 2                       # ram with the bed
click_slot 2                       # ram the door
click_slot 3; close_message        # the front wall: a dead end
click_slot 6                       # up through the ceiling
click_slot 1                       # up the shaft
click_slot 4                       # pick up the tools
click_slot 2                       # smash something: chapter two
xdotool mousemove --window "$window" 612 460 click 1
close_message

# Without a window manager there is no close box to press: end the game
# itself (strace's child) and let strace finish its record.
kill "$(pgrep -P "$game_pid")"
wait "$game_pid" || true
game_pid=

fail=0
# Opened for writing or created (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC).
if grep -E 'open(at2?)?\(.*O_(WRONLY|RDWR|CREAT|TRUNC)' "$work/trace" | grep -v '= -1 ' \
        | grep -v '"/dev/null"'; then
    echo "FAIL: the game opened files for writing" >&2
    fail=1
fi
if grep -E '^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate)\(' "$work/trace" \
        | grep -v '= -1 '; then
    echo "FAIL: the game created, renamed or removed files" >&2
    fail=1
fi
if grep -E '^[0-9]+ +socket\(' "$work/trace" | grep -v 'AF_UNIX' | grep -v '= -1 '; then
    echo "FAIL: the game opened a network socket" >&2
    fail=1
fi
calls=$(grep -c . "$work/trace" || true)
if [ "$calls" -lt 10 ]; then
    echo "FAIL: strace saw almost nothing ($calls calls)" >&2
    fail=1
fi
if [ "$fail" -eq 0 ]; then
    echo "no_io_check: $calls calls watched; no file written, created or removed; local sockets only"
fi
exit $fail
