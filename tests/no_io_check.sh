#!/bin/bash
# Plays a scripted road on the real game under a virtual X server while
# strace watches every file and network call of the game's process (and any
# thread or child it makes). Fails on any file opened for writing, created,
# renamed or removed, on any socket that is not a local (Unix) one (the X
# server and the accessibility bus are reached through those), and on any
# program the game starts.
#
# The game gets what a desktop session gives it: a display, a runtime folder
# and a session bus of its own. Without a bus, the D-Bus library would start
# one itself (dbus-launch, where it is installed), which writes a file and
# outlives the game. The bus and whatever it starts for the game (with
# at-spi2-core installed: the accessibility bus) belong to the session, not
# to the game: strace does not watch them, and the check ends them all.
#
# usage: no_io_check.sh GAME
set -euo pipefail

game=$1
work=$(mktemp -d)
xvfb_pid=
bus_pid=
strace_pid=

# Every process this check starts in the background carries this mark (see
# marked_processes.sh): the session bus passes its own environment to the
# services it starts, so ending them by the mark ends exactly ours.
source "$(dirname "$0")/marked_processes.sh"
mark=QUELLMARK_NO_IO_RUN=$work
cleanup() {
    # The game and strace first, then whatever the session started, then the
    # bus and the display.
    end_processes $strace_pid
    local session
    session=$(marked_processes | { grep -vxF -e "$bus_pid" -e "$xvfb_pid" || true; } | paste -sd, -)
    if [[ -n $session ]]; then
        echo "ending what the session started: $(ps -o comm= -p "$session" | paste -sd' ' -)"
        end_processes ${session//,/ }
    fi
    end_processes $bus_pid $xvfb_pid
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A display of our own, so that nothing else on the machine is clicked.
# Xvfb picks a free display itself and writes its number once it is ready.
env "$mark" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
xdpyinfo >/dev/null || { echo "Xvfb did not start" >&2; exit 1; }

# A desktop session gives a runtime folder; without one Qt would make one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM

# The session bus, on a socket in the runtime folder.
env "$mark" dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" \
    --print-address=3 3>"$work/bus-address" >"$work/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 100); do [[ -s $work/bus-address ]] && break; sleep 0.1; done
[[ -s $work/bus-address ]] || { echo "the session bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")

env "$mark" strace -f -qq -o "$work/trace" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,socket,connect,execve \
    "$game" &
strace_pid=$!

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
# itself (strace's child) and let strace finish its record. strace waits for
# every child of the game too; a child that outlives it is ended (and fails
# the check below, as every program the game starts does).
kill "$(pgrep -P "$strace_pid")"
for _ in $(seq 50); do kill -0 "$strace_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$strace_pid" 2>/dev/null; then
    echo "processes outlived the game:" >&2
    ps -o pid=,args= -p "$(marked_processes | paste -sd, -)" >&2 || true
    end_processes $(marked_processes | { grep -vxF -e "$bus_pid" -e "$xvfb_pid" -e "$strace_pid" || true; })
fi
wait "$strace_pid" || true
strace_pid=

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
# The first execve is strace starting the game; any other is the game's.
if grep -E '^[0-9]+ +execve\(' "$work/trace" | grep -v '= -1 ' | tail -n +2 | grep .; then
    echo "FAIL: the game started programs" >&2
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
