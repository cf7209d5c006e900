# Sourced by the Orca roads: tests/orca_road.sh (the desktop game) and
# web/tests/orca_road.sh (the web page in chromium). Each plays one road of
# the story with keys only while Orca, the screen reader, runs, and checks
# Orca's speech log: Orca writes every utterance to its debug log before it
# hands it to the synthesizer. This is what the two share.
#
# Outside (run_orca_road): everything runs on its own, an X server, a D-Bus
# session with its accessibility bus, HOME and XDG_RUNTIME_DIR, so that Orca
# starts from its defaults and nothing else on the machine is spoken to or
# pressed. The speech server gets a configuration of the test's own that
# plays into ALSA's null device: on a machine without a sound device it would
# otherwise fail to open audio, and Orca would wait for it after its first
# long utterance. Every process the road starts, the speech server that Orca
# leaves running as a daemon included, is ended at the end, pass or fail
# (marked_processes.sh). Orca allows one instance per user: the road waits
# for another to end and skips (exit 77) when one keeps running.
#
# Inside the session (start_orca, said, wait_for, expect): the road script,
# run again as `ROAD --inside WORK ARGS...`, starts Orca, then its program,
# and plays the road from $work/road.
#
# orca_speech_options=(--say-all) counts Orca's own reading of a web page
# as speech too (orca_speech.py).

session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$session_dir/marked_processes.sh"
orca_speech_options=()

# ---- Outside ---------------------------------------------------------------

# The road: start-up, a dead end and "*", four screens into GAME OVER, the
# restart, and Tab to the story panel, every button pressed with Return.
# What must be said along it comes from road_speech (the story's own tables).
road_buttons=(Button1 Button5 Button2 Button1StartVar2 Button1Var1Video Button1VideoProtect ButtonGameOver)

# usage: run_orca_road NAME ROAD_SPEECH ROAD_SCRIPT INSIDE_ARGS...
# Runs ROAD_SCRIPT --inside WORK INSIDE_ARGS... in the session, then checks
# that each narrative was said exactly as often as the road shows it: never
# twice for one screen, never again on Tab, and no paragraph on its own.
# Exits with the road's result. ORCA_ROAD_KEEP=1 keeps the work folder.
run_orca_road() {
    local name=$1 road_speech=$2 script=$3
    shift 3
    work=$(mktemp -d)
    mark=QUELLMARK_ORCA_ROAD_RUN=$work
    trap 'end_processes $(marked_processes)
          if [[ -n ${ORCA_ROAD_KEEP:-} ]]; then echo "kept: $work"; else rm -rf "$work"; fi' EXIT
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

    "$road_speech" "${road_buttons[@]}" >"$work/road"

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
    local status=0
    DISPLAY=:$(cat "$work/display") HOME=$work/home XDG_RUNTIME_DIR=$work/runtime \
        env "$mark" dbus-run-session -- bash "$script" --inside "$work" "$@" 2>&1 || status=$?
    if [[ $status -ne 0 ]]; then
        [[ $status -eq 3 ]] && echo "FAIL: Orca did not start" >&2
        exit 1
    fi

    python3 "$session_dir/orca_speech.py" "${orca_speech_options[@]}" "$work/orca.log" >"$work/said"
    local fail=0 text wanted heard
    while IFS= read -r text; do
        wanted=$(grep -c -x -F -- "$text" <(grep $'^narrative\t' "$work/road" | cut -f2-))
        heard=$(grep -c -x -F -- "$text" "$work/said" || true)
        if [[ $heard -ne $wanted ]]; then
            echo "FAIL: said $heard times, shown $wanted: ${text:0:80}" >&2
            fail=1
        fi
    done < <(grep $'^narrative\t' "$work/road" | cut -f2- | sort -u)
    if [[ $fail -eq 0 ]]; then
        echo "$name: $(grep -c $'^narrative\t' "$work/road") narratives," \
             "$(grep -c $'^message\t' "$work/road") boxes and" \
             "$(grep -c $'^focus\t' "$work/road") focused choices heard as they should be"
    fi
    exit $fail
}

# ---- Inside the session ------------------------------------------------------

# usage: start_orca AT_SPI_BUS_LAUNCHER (with $work set)
# Starts the accessibility bus and Orca, and returns once Orca is speaking.
# The road then starts its program as $app_pid; Orca, the program and the
# bus are ended, and waited for, when the road ends.
start_orca() {
    bus_pid= orca_pid= app_pid=
    trap 'end_orca_under $orca_pid; kill $app_pid $bus_pid 2>/dev/null; wait' EXIT
    "$1" --launch-immediately >"$work/at-spi.log" 2>&1 &
    bus_pid=$!
    log=$work/orca.log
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
    said_size=-1 seen=0 heard=
    seen=$(said | wc -l)
}

# Orca's utterances so far, one a line, read again only when the log grew.
said() {
    local size
    size=$(stat -c %s "$log")
    if [[ $size != "$said_size" ]]; then
        python3 "$session_dir/orca_speech.py" "${orca_speech_options[@]}" "$log" >"$work/said"
        said_size=$size
    fi
    cat "$work/said"
}

# What Orca may say between the utterances a road waits for (a whole
# utterance matches it as an extended regular expression): by default,
# anything.
skippable='.*'

# Waits up to 30 s for the next utterance, after the $seen already accounted
# for, that is $2 whole: a fixed string (grep -F) or an extended regular
# expression (grep -E) as $1 says. Puts it in $heard. Every utterance skipped
# on the way must be $skippable.
wait_for() {
    local found deadline=$((SECONDS + 30)) skipped
    while ((SECONDS < deadline)); do
        found=$(said | tail -n +$((seen + 1)) | grep -n -x "$1" -m1 -- "$2") || true
        if [[ -n $found ]]; then
            skipped=$(said | tail -n +$((seen + 1)) | head -n $((${found%%:*} - 1)) |
                      grep -v -x -E "$skippable" || true)
            if [[ -n $skipped ]]; then
                echo "FAIL: before «${2:0:80}» Orca said:" >&2
                echo "$skipped" | cut -c1-200 | visible >&2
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
    said | tail -n +$((seen + 1)) | cut -c1-200 | visible >&2
    exit 1
}
# Its input with every character that prints as nothing (a control or format
# character, an unprintable blank, the object replacement character that
# stands for an element inside a text) shown as its code, \uXXXX.
visible() {
    python3 -c 'import sys
for line in sys.stdin:
    print("".join(c if (c.isprintable() and c != "\ufffc") or c == " " else "\\u%04x" % ord(c) for c in line.rstrip("\n")))'
}
expect() { wait_for -F "$1"; }
