#!/bin/bash
# The Windows edition's checks, run from CTest on Linux:
#   wine_tests.sh build   <source dir> <build dir> <werror ON|OFF>
#   wine_tests.sh imports <quellmark.exe>   (its DLLs, ASLR, DEP, the stack protector)
#   wine_tests.sh prefix  <wine prefix>
#   wine_tests.sh walk    <window_walk_test.exe> <wine prefix>
#   wine_tests.sh play    <quellmark.exe> <wine prefix> <screenshot.png>
#                         (needs xdotool, xprop, xwininfo and ImageMagick)
# Every Wine run has its own X server (Xvfb on a display it picks itself) and
# ends with `wineserver -k` on its own prefix, so nothing outlives it.
set -euo pipefail

step=$1
shift
export WINEDEBUG=-all
# No Mono or Gecko install prompts: the game needs neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="

# poll <seconds> <command...>: runs the command every tenth of a second
# until it succeeds, and fails if it has not by the deadline. Every wait of
# these checks is for a condition, bounded; none is a fixed sleep.
poll() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

xvfb_pid=
start_x() {
    local fd_file
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    xvfb_pid=$!
    poll 10 test -s "$fd_file" || true
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
    [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start"; exit 1; }
}

stop_all() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
}

use_prefix() {
    export WINEPREFIX=$1
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix in $WINEPREFIX"; exit 1; }
}

# The screen's density, as Windows' display settings set it.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    wineserver -w
}

case $step in
build)
    source_dir=$1 build_dir=$2 werror=$3
    cmake -S "$source_dir" -B "$build_dir" --toolchain "$source_dir/cmake/mingw-w64.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DQUELLMARK_WERROR="$werror" >/dev/null
    cmake --build "$build_dir" -j2   # the program, its window walk and every plain test
    ;;

imports)
    exe=$1
    headers=$(x86_64-w64-mingw32-objdump -p "$exe")
    # Windows' own DLLs; anything else (a MinGW runtime, GCC's libssp-0.dll
    # for the stack protector, a toolkit) would have to be shipped beside the
    # program.
    allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|ole32|oleaut32|oleacc|msvcrt|advapi32|shell32|shlwapi|uxtheme|uiautomationcore|ucrtbase|api-ms-win-.*)\.dll$'
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
    echo "$exe imports:" $dlls
    [ -n "$dlls" ] || { echo "no imports found"; exit 1; }
    status=0
    for dll in $dlls; do
        if ! echo "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$allowed"; then
            echo "not part of Windows: $dll"
            status=1
        fi
    done
    # Loaded at a random address anywhere in the 64-bit space, its data
    # never executable: ASLR (DYNAMIC_BASE, with the relocations that let
    # Windows move it), HIGH_ENTROPY_VA and DEP (NX_COMPAT).
    characteristics=$(sed -n 's/^DllCharacteristics\s\+\([0-9a-fA-F]\+\)$/\1/p' <<<"$headers")
    [ -n "$characteristics" ] || { echo "no DllCharacteristics in the header"; exit 1; }
    echo "DllCharacteristics: $characteristics"
    for flag in HIGH_ENTROPY_VA:0x20 DYNAMIC_BASE:0x40 NX_COMPAT:0x100; do
        if (( (16#$characteristics & ${flag#*:}) == 0 )); then
            echo "DllCharacteristics lacks ${flag%%:*}"
            status=1
        fi
    done
    sections=$(x86_64-w64-mingw32-objdump -h "$exe")
    grep -Eq '^\s*[0-9]+\s+\.reloc\s' <<<"$sections" \
        || { echo "no .reloc section: Windows cannot move it to a random address"; status=1; }
    # GCC's libssp, linked in statically: the program is stripped, so its
    # stack-smashing message is what shows it. A function the stack
    # protector guards pulls it in, and so does a checked call
    # (_FORTIFY_SOURCE): this cannot tell the two apart.
    grep -aqF '*** stack smashing detected ***' "$exe" \
        || { echo "libssp not linked in: no stack protector, no checked calls"; status=1; }
    size=$(stat -c %s "$exe")
    echo "size: $size bytes"
    [ "$size" -lt $((2 * 1024 * 1024)) ] || { echo "larger than 2 MB"; status=1; }
    exit $status
    ;;

prefix)
    export WINEPREFIX=$1
    [ -f "$WINEPREFIX/system.reg" ] && exit 0   # made by an earlier run
    mkdir -p "$WINEPREFIX"
    trap stop_all EXIT
    start_x
    wineboot -i >/dev/null 2>&1
    wineserver -w
    ;;

walk)
    test_exe=$1
    use_prefix "$2"
    trap stop_all EXIT
    start_x
    set_dpi 96
    wine "$test_exe" 96
    for dpi in 120 144 192; do
        set_dpi "$dpi"
        wine "$test_exe" "$dpi" --layout-only
    done
    set_dpi 96
    ;;

play)
    exe=$1 screenshot=$3
    use_prefix "$2"
    trap stop_all EXIT
    start_x
    set_dpi 96
    wine "$exe" &
    game=$!

    # The game's window, by its caption, once it is on the screen with its
    # owner set.
    window=
    game_window() { window=$(xdotool search --onlyvisible --name '^Quellmark$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
    poll 60 game_window || { echo "no window captioned Quellmark"; exit 1; }
    echo "window Quellmark: $window"
    owned() { [[ $(xprop -id "$window" WM_TRANSIENT_FOR) == *'window id # '* ]]; }
    poll 10 owned || { echo "the game's window has no owner"; exit 1; }

    # The task bar: under Wine the owner window «Квортан» is what a task bar
    # lists; the game's window stays off it and is transient for the owner.
    owner=$(xprop -id "$window" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    xprop -id "$owner" _NET_WM_NAME | grep -q '"Квортан"' || { echo "the owner is not titled Квортан"; exit 1; }
    xprop -id "$owner" _NET_WM_STATE | grep -q SKIP_TASKBAR && { echo "the owner is kept off the task bar"; exit 1; }
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR \
        || { echo "the game's window has a task-bar entry of its own"; exit 1; }
    echo "task bar: «Квортан» ($owner), the window Quellmark off it"

    shot() { import -window "$window" "$1"; }
    differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }
    work=$(mktemp -d)
    # settled <file>: a screenshot once two in a row are the same: the
    # window has finished drawing.
    settled() {
        shot "$work/first.png" && shot "$work/second.png" && ! differs "$work/first.png" "$work/second.png" \
            && mv "$work/second.png" "$1"
    }
    # settled_unlike <file> <other>: the same, once it differs from <other>.
    settled_unlike() { settled "$1" && differs "$1" "$2"; }
    # settled_like <file> <other>: the same, once it equals <other>.
    settled_like() { settled "$1" && ! differs "$1" "$2"; }
    poll 10 settled "$work/opening.png" || { echo "the window never finished drawing"; exit 1; }

    # A message box: the program's title, bigger than the invisible 1 x 1
    # task-bar owner that shares it.
    message_box() {
        for w in $(xdotool search --onlyvisible --name '^Квортан$' 2>/dev/null); do
            if [ "$(xwininfo -id "$w" | sed -n 's/^\s*Width: //p')" -gt 1 ]; then
                echo "$w"
                return 0
            fi
        done
        return 1
    }
    box_present() { message_box >/dev/null; }
    box_gone() { ! message_box >/dev/null; }

    # The first choice is a dead end: Enter opens its box, Enter closes it.
    xdotool key Return
    poll 10 box_present || { echo "Enter on the first choice showed no box captioned Квортан"; exit 1; }
    echo "message box Квортан: $(message_box)"
    xdotool key Return
    poll 10 box_gone || { echo "Enter did not close the box"; exit 1; }
    poll 5 settled_like "$work/after-dead-end.png" "$work/opening.png" \
        || { echo "a dead end changed the window"; exit 1; }

    # Tab to the second choice, the keypad's Enter: the cell, a new screen.
    xdotool key Tab KP_Enter
    poll 10 settled_unlike "$work/cell.png" "$work/opening.png" \
        || { echo "Tab and the keypad's Enter changed nothing"; exit 1; }
    message_box >/dev/null && { echo "the transition showed a box"; exit 1; }
    # The window's place on the screen (no window manager: no frame).
    geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                                            /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}')
    import -window root -crop "$geometry" +repage "$screenshot"
    echo "screenshot: $screenshot"

    # Closing the window ends the game with exit code 0.
    xdotool key alt+F4
    code=0
    wait "$game" || code=$?
    rm -rf "$work"
    echo "exit code: $code"
    [ "$code" = 0 ]
    ;;

*)
    echo "unknown step $step"
    exit 2
    ;;
esac
