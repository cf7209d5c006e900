#!/bin/bash
# What a blind player hears: plays a keyboard road on the real game with
# Orca, the screen reader, and checks Orca's speech log. Orca writes every
# utterance to its debug log before it hands it to the synthesizer. The
# speech server gets a configuration of the test's own that plays into ALSA's
# null device: on a machine without a sound device it would otherwise fail to
# open audio, and Orca would wait for it after its first long utterance.
#
# The road: start-up, a dead end and "*", four screens into GAME OVER, the
# restart, and Tab to the story panel, every button pressed with Return.
# (Held keys are window_test's: they need no screen reader.) What must
# be said comes from road_speech (the story's own tables): every narrative in
# full and in the order of the road, each narrative exactly as often as the
# road shows it, the choice that takes the focus named after it, every box
# read. Orca's key echo ("return", "tab") and window names come in between.
#
# Everything runs on its own: an X server, a D-Bus session with its
# accessibility bus, HOME and XDG_RUNTIME_DIR, so that Orca starts from its
# defaults and nothing else on the machine is spoken to or pressed. Every
# process it starts, the speech server that Orca leaves running as a daemon
# included, is ended at the end, pass or fail (marked_processes.sh). Orca
# allows one instance per user: this waits for another to end and skips
# (exit 77) when one keeps running.
#
# usage: orca_road.sh GAME ROAD_SPEECH AT_SPI_BUS_LAUNCHER
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# ---- Inside the D-Bus session: Orca, the game and the road ---------------
if [[ ${1:-} == --inside ]]; then
    work=$2 game=$3 launcher=$4
    bus_pid= orca_pid= game_pid=
    source "$here/marked_processes.sh"
    # Orca first, then the rest; wait for them all, so that nothing of ours
    # outlives the session.
    trap 'end_orca_under $orca_pid; kill $game_pid $bus_pid 2>/dev/null; wait' EXIT
    "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    bus_pid=$!
    log=$work/orca.log

    # Orca's utterances so far, one a line, read again only when the log grew.
    said_size=-1
    said() {
        local size
        size=$(stat -c %s "$log")
        if [[ $size != "$said_size" ]]; then
            python3 "$here/orca_speech.py" "$log" >"$work/said"
            said_size=$size
        fi
        cat "$work/said"
    }
    # Waits up to 30 s for the next utterance, after the $seen already
    # accounted for, that is $2 whole: a fixed string (grep -F) or an
    # extended regular expression (grep -E) as $1 says. Puts it in $heard.
    seen=0 heard=
    wait_for() {
        local found deadline=$((SECONDS + 30))
        while ((SECONDS < deadline)); do
            found=$(said | tail -n +$((seen + 1)) | grep -n -x "$1" -m1 -- "$2") || true
            if [[ -n $found ]]; then
                seen=$((seen + ${found%%:*}))
                heard=${found#*:}
                return 0
            fi
            sleep 0.2
        done
        echo "FAIL: Orca did not say: ${2:0:200}" >&2
        echo "Orca's last words:" >&2
        said | tail -n +$((seen + 1)) | cut -c1-200 >&2
        exit 1
    }
    expect() { wait_for -F "$1"; }
    box_open() { xdotool search --name '^Квортан$' 2>/dev/null | head -n1; }

    # Written to a file, Orca's log goes out in blocks of 8 KB: its last
    # words can stay unwritten until it speaks again, and a wait for them
    # would never end. Written to a terminal it goes out line by line, so
    # Orca writes to one that `script` gives it and copies to the log.
    script -q -f -c "orca --debug-file=/dev/tty" "$log" </dev/null >/dev/null 2>&1 &
    orca_pid=$!
    for _ in $(seq 300); do
        grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
        kill -0 "$orca_pid" 2>/dev/null || { cat "$log" >&2; exit 3; }
        sleep 0.1
    done
    seen=$(said | wc -l)

    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --name '^Quellmark$' | head -n1)
    xdotool windowfocus --sync "$window"

    focus=
    while IFS=$'\t' read -r kind text; do
        case $kind in
        narrative) expect "$text" ;;
        focus) expect "$text push button."; focus=$text ;;
        press)
            # Tab to the button; each Tab names one.
            for _ in $(seq 12); do
                [[ $focus == "$text" ]] && break
                xdotool key Tab
                wait_for -E '.* push button\.|.* read only text\.'
                focus=${heard% push button.}
            done
            [[ $focus == "$text" ]] || { echo "FAIL: Tab never reached: $text" >&2; exit 1; }
            xdotool key Return
            ;;
        message)
            expect "alert Квортан."
            expect "$text"
            [[ -n $(box_open) ]] || { echo "FAIL: the box closed by itself: ${text:0:80}" >&2; exit 1; }
            # A fresh key press closes it, and back in the window Orca names
            # the choice that has the focus.
            xdotool windowfocus --sync "$(box_open)" key Return
            for _ in $(seq 100); do [[ -z $(box_open) ]] && break; sleep 0.1; done
            [[ -z $(box_open) ]] || { echo "FAIL: Enter did not close the box" >&2; exit 1; }
            xdotool windowfocus --sync "$window"
            expect "$focus push button."
            ;;
        panel)
            # The story panel is still there to be read again.
            for _ in $(seq 12); do
                xdotool key Tab
                wait_for -E ".* push button\\.|$text read only text\\."
                [[ $heard == "$text read only text." ]] && break
            done
            [[ $heard == "$text read only text." ]] || { echo "FAIL: Tab never reached the story panel" >&2; exit 1; }
            ;;
        esac
    done <"$work/road"
    exit 0
fi

# ---- Outside: the X server, the session, the checks ----------------------
game=$1 road_speech=$2 launcher=$3
work=$(mktemp -d)
source "$here/marked_processes.sh"
mark=QUELLMARK_ORCA_ROAD_RUN=$work
cleanup() {
    end_processes $(marked_processes)
    if [[ -n ${ORCA_ROAD_KEEP:-} ]]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Another Orca of this user (a test elsewhere, or the developer's own)?
for _ in $(seq 120); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca of this user is running; Orca allows one at a time"
    exit 77
fi

# The road and what Orca must say along it.
"$road_speech" Button1 Button5 Button2 Button1StartVar2 Button1Var1Video Button1VideoProtect \
    ButtonGameOver >"$work/road"

env "$mark" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }

mkdir -m 700 "$work/home" "$work/runtime"
mkdir -p "$work/home/.config/speech-dispatcher"
cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<'CONF'
Include "/etc/speech-dispatcher/speechd.conf"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
status=0
DISPLAY=:$(cat "$work/display") HOME=$work/home XDG_RUNTIME_DIR=$work/runtime \
    env "$mark" dbus-run-session -- bash "$0" --inside "$work" "$game" "$launcher" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    [[ $status -eq 3 ]] && echo "FAIL: Orca did not start" >&2
    exit 1
fi

# Each narrative said exactly as often as the road shows it: never twice for
# one screen, and never again on Tab.
python3 "$here/orca_speech.py" "$work/orca.log" >"$work/said"
fail=0
while IFS= read -r text; do
    wanted=$(grep -c -x -F -- "$text" <(grep $'^narrative\t' "$work/road" | cut -f2-))
    heard=$(grep -c -x -F -- "$text" "$work/said" || true)
    if [[ $heard -ne $wanted ]]; then
        echo "FAIL: said $heard times, shown $wanted: ${text:0:80}" >&2
        fail=1
    fi
done < <(grep $'^narrative\t' "$work/road" | cut -f2- | sort -u)
if [[ $fail -eq 0 ]]; then
    echo "orca_road: $(grep -c $'^narrative\t' "$work/road") narratives, $(grep -c $'^message\t' "$work/road") boxes and $(grep -c $'^focus\t' "$work/road") focused choices heard as they should be"
fi
exit $fail
