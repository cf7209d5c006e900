#!/bin/bash
# What a blind player hears in the web edition: the page in Debian's
# chromium with Orca, played with keys only on the same road as the desktop
# edition's Orca road (tests/orca_road.sh), and Orca's speech log checked
# (the session, the road and the checks they share: tests/orca_session.sh).
#
# The road, and what must be said along it, comes from road_speech: every
# narrative whole, in one utterance, in the order of the road and exactly as
# often as the road shows it; then the choice that takes the focus; every box
# as «Квортан» and its whole text, every time; after a box closes, only the
# focused choice. Orca's key echo ("tab", "return") comes in between.
#
# What makes chromium speak here (measured with chromium 156 and Orca 43):
# - chromium builds its accessibility tree only when asked:
#   --force-renderer-accessibility, and ACCESSIBILITY_ENABLED=1 so that the
#   browser itself registers on the accessibility bus (it would otherwise ask
#   the bus whether a screen reader runs, once, at start).
# - translation off in the profile's preferences: otherwise the browser
#   offers to translate the Russian page, in a bar that Orca reads out
#   (--disable-features=Translate and --lang do not stop it).
# - --test-type: no bar about the flags below to Tab into (Tab goes round
#   the page's own controls, as in the desktop window).
# - a profile of its own (--user-data-dir) with no first-run pages, no
#   sandbox when run as root, no GPU (Xvfb has none), and the page opened from
#   file:// as the only window (--app gives it no address bar to start in).
# - Orca starts before chromium, as with the desktop road.
#
# usage: orca_road.sh PAGE ROAD_SPEECH AT_SPI_BUS_LAUNCHER CHROMIUM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/orca_session.sh"
orca_speech_options=(--say-all)

# ---- Inside the D-Bus session: Orca, the browser and the road ------------
if [[ ${1:-} == --inside ]]; then
    work=$2 page=$3 launcher=$4 chromium=$5
    start_orca "$launcher"
    escaped() { printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g'; }
    # Orca's key echo, the browser's own names, and empty utterances
    # (silence).
    skippable='[[:space:]]*|tab|return|enter|(Quellmark|Chromium) frame\.?|Loading\. Please wait\.|Finished loading Quellmark\.|Page has .* landmarks?, .* headings?\.'

    mkdir -p "$work/profile/Default"
    echo '{"translate": {"enabled": false}}' >"$work/profile/Default/Preferences"
    sandbox=()
    [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
    ACCESSIBILITY_ENABLED=1 "$chromium" "${sandbox[@]}" --user-data-dir="$work/profile" \
        --force-renderer-accessibility --no-first-run --no-default-browser-check --disable-gpu \
        --password-store=basic --test-type --window-size=1000,740 \
        --window-position=0,0 --app="file://$page" >"$work/browser.log" 2>&1 &
    app_pid=$!
    # The browser makes and drops windows while it starts: a search that
    # meets one being dropped fails (BadWindow), and is tried again.
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Quellmark' 2>/dev/null | head -n1) || true
        [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null && break
        window=
        sleep 0.2
    done
    [[ -n $window ]] || { echo "FAIL: no browser window named Quellmark within 60 s" >&2; exit 1; }

    focus=
    while IFS=$'\t' read -r kind text; do
        case $kind in
        notes) skippable+="|$(escaped "$text")\\.?" ;;   # "*" describes itself after its name
        narrative) expect "$text" ;;
        focus)
            # At start-up Orca reads the page on its own from the focused
            # choice on (its say-all), which names the choice alone.
            if [[ -z $focus ]]; then
                wait_for -E "$(escaped "$text")( push button\\.)?"
            else
                expect "$text push button."
            fi
            focus=$text
            ;;
        press)
            for _ in $(seq 12); do
                [[ $focus == "$text" ]] && break
                xdotool key Tab
                wait_for -E '.* push button\.|.* region\.'
                focus=${heard% push button.}
            done
            [[ $focus == "$text" ]] || { echo "FAIL: Tab never reached: $text" >&2; exit 1; }
            xdotool key Return
            ;;
        message)
            # The box: its title and its whole text in one, then OK.
            expect "Квортан dialog $text"
            expect "OK push button."
            xdotool key Return
            # Back on the page Orca names the choice that has the focus, and
            # nothing else.
            expect "$focus push button."
            ;;
        panel)
            # The story panel is still there to be read again.
            for _ in $(seq 12); do
                xdotool key Tab
                wait_for -E ".* push button\\.|$text.*"
                [[ $heard == "$text"* ]] && break
            done
            [[ $heard == "$text"* ]] || { echo "FAIL: Tab never reached the story panel" >&2; exit 1; }
            ;;
        esac
    done <"$work/road"
    # Whatever Orca says after the last step comes in too.
    sleep 3
    exit 0
fi

# ---- Outside: the session and the checks -----------------------------------
page=$1 road_speech=$2 launcher=$3 chromium=$4
run_orca_road web_orca_road "$road_speech" "$0" "$page" "$launcher" "$chromium"
