#!/bin/bash
# What a blind player hears: plays a keyboard road on the real game with
# Orca, the screen reader, and checks Orca's speech log (the session, the
# road and the checks they share: orca_session.sh). (Held keys are
# window_test's: they need no screen reader.) Every narrative must be said in
# full and in the order of the road, each exactly as often as the road shows
# it, the choice that takes the focus named after it, every box read. Orca's
# key echo ("return", "tab") and window names come in between.
#
# usage: orca_road.sh GAME ROAD_SPEECH AT_SPI_BUS_LAUNCHER
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/orca_session.sh"

# ---- Inside the D-Bus session: Orca, the game and the road ---------------
if [[ ${1:-} == --inside ]]; then
    work=$2 game=$3 launcher=$4
    start_orca "$launcher"
    box_open() { xdotool search --name '^Квортан$' 2>/dev/null | head -n1; }

    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game" >"$work/game.log" 2>&1 &
    app_pid=$!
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

# ---- Outside: the session and the checks -----------------------------------
game=$1 road_speech=$2 launcher=$3
run_orca_road orca_road "$road_speech" "$0" "$game" "$launcher"
