#!/bin/bash
# What a blind player hears in the web edition: the page in Debian's
# chromium with Orca, played with keys only on the same road as the desktop
# edition's Orca road (tests/orca_road.sh), and Orca's speech log checked.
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
# Everything runs on its own X server, D-Bus session, HOME and
# XDG_RUNTIME_DIR; every process it starts is ended by its mark at the end
# (tests/marked_processes.sh). Orca allows one instance per user: this waits
# for another to end and skips (exit 77) when one keeps running.
#
# usage: orca_road.sh PAGE ROAD_SPEECH AT_SPI_BUS_LAUNCHER CHROMIUM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
shared=$(cd "$here/../../tests" && pwd)

# ---- Inside the D-Bus session: Orca, the browser and the road ------------
if [[ ${1:-} == --inside ]]; then
    work=$2 page=$3 launcher=$4 chromium=$5
    bus_pid= orca_pid= browser_pid=
    source "$shared/marked_processes.sh"
    trap 'end_orca_under $orca_pid; kill $browser_pid $bus_pid 2>/dev/null; wait' EXIT
    "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    bus_pid=$!
    log=$work/orca.log

    said_size=-1
    said() {
        local size
        size=$(stat -c %s "$log")
        if [[ $size != "$said_size" ]]; then
            python3 "$shared/orca_speech.py" --say-all "$log" >"$work/said"
            said_size=$size
        fi
        cat "$work/said"
    }
    # Waits up to 30 s for the next utterance after the $seen already
    # accounted for that is $2 whole (grep -F or -E as $1 says); puts it in
    # $heard. Every utterance skipped on the way must match $skippable
    # (Orca's key echo and the browser's own names), so that nothing is said
    # out of place.
    seen=0 heard=
    wait_for() {
        local found deadline=$((SECONDS + 30)) skipped
        while ((SECONDS < deadline)); do
            found=$(said | tail -n +$((seen + 1)) | grep -n -x "$1" -m1 -- "$2") || true
            if [[ -n $found ]]; then
                skipped=$(said | tail -n +$((seen + 1)) | head -n $((${found%%:*} - 1)) |
                          grep -v -x -E "$skippable" || true)
                if [[ -n $skipped ]]; then
                    echo "FAIL: before «${2:0:80}» Orca said:" >&2
                    echo "$skipped" | cut -c1-200 >&2
                    exit 1
                fi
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
    escaped() { printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g'; }
    # Orca's key echo, the browser's own names, and empty utterances (said
    # on a brand-new machine between two Tabs: silence).
    skippable='[[:space:]]*|tab|return|enter|(Quellmark|Chromium) frame\.?|Loading\. Please wait\.|Finished loading Quellmark\.|Page has .* landmarks?, .* headings?\.'

    # Orca logs to a terminal so that its last words are written at once
    # (see tests/orca_road.sh).
    script -q -f -c "orca --debug-file=/dev/tty" "$log" </dev/null >/dev/null 2>&1 &
    orca_pid=$!
    for _ in $(seq 300); do
        grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
        kill -0 "$orca_pid" 2>/dev/null || { cat "$log" >&2; exit 3; }
        sleep 0.1
    done
    seen=$(said | wc -l)

    mkdir -p "$work/profile/Default"
    echo '{"translate": {"enabled": false}}' >"$work/profile/Default/Preferences"
    sandbox=()
    [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
    ACCESSIBILITY_ENABLED=1 "$chromium" "${sandbox[@]}" --user-data-dir="$work/profile" \
        --force-renderer-accessibility --no-first-run --no-default-browser-check --disable-gpu \
        --password-store=basic --test-type --window-size=1000,740 \
        --window-position=0,0 --app="file://$page" >"$work/browser.log" 2>&1 &
    browser_pid=$!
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

# ---- Outside: the X server, the session, the checks ----------------------
page=$1 road_speech=$2 launcher=$3 chromium=$4
work=$(mktemp -d)
source "$shared/marked_processes.sh"
mark=QUELLMARK_WEB_ORCA_ROAD_RUN=$work
cleanup() {
    end_processes $(marked_processes)
    if [[ -n ${ORCA_ROAD_KEEP:-} ]]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for _ in $(seq 120); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca of this user is running; Orca allows one at a time"
    exit 77
fi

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
    env "$mark" dbus-run-session -- bash "$0" --inside "$work" "$page" "$launcher" "$chromium" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    [[ $status -eq 3 ]] && echo "FAIL: Orca did not start" >&2
    exit 1
fi

# Each narrative said exactly as often as the road shows it, and no
# paragraph of one said on its own.
python3 "$shared/orca_speech.py" --say-all "$work/orca.log" >"$work/said"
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
    echo "web_orca_road: $(grep -c $'^narrative\t' "$work/road") narratives, $(grep -c $'^message\t' "$work/road") boxes and $(grep -c $'^focus\t' "$work/road") focused choices heard as they should be"
fi
exit $fail
