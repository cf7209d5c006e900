#!/bin/bash
# Quellmark's benchmarks in one run: builds the game and the programs in
# bench/ in Release, then prints side by side
#   1. start-up to the first frame and peak resident memory of the game and of
#      a bare Qt window holding the same 120 widgets (medians over runs),
#   2. one click of each of the 119 buttons, its script and the repaint,
#   3. a whole headless play of every road of the story,
# with the targets, the ratios, PASS or MISS, and the machine they ran on.
#
# Usage: bash bench/run.sh
# Settings (environment): BENCH_RUNS (start-up runs of each program, 21),
# BENCH_CLICK_REPS (clicks of each button, 15), BENCH_PLAY_RUNS (plays, 15),
# BENCH_BUILD_DIR (build-bench), BENCH_JOBS (build jobs, nproc),
# BENCH_PER_BUTTON=1 (also list every button's click times).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-21}
click_reps=${BENCH_CLICK_REPS:-15}
play_runs=${BENCH_PLAY_RUNS:-15}
build_dir=${BENCH_BUILD_DIR:-build-bench}
jobs=${BENCH_JOBS:-$(nproc)}
warmups=2
export LC_ALL=C
read -r load_at_start _ </proc/loadavg

# ---- Build ------------------------------------------------------------------
mkdir -p "$build_dir"
logs=$(cd "$build_dir" && pwd)/bench-logs
rm -rf "$logs"
mkdir -p "$logs"
echo "building in $build_dir (Release, $jobs jobs): log in $logs/build.log" >&2
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQUELLMARK_BENCH=ON -DQUELLMARK_TESTS=OFF &&
       cmake --build "$build_dir" -j"$jobs" --target quellmark quellmark_startup_bench \
           baseline_startup_bench quellmark_click_bench quellmark_play_bench; } >"$logs/build.log" 2>&1; then
    tail -n 40 "$logs/build.log" >&2
    echo "the build failed" >&2
    exit 1
fi
bin=$(cd "$build_dir/bench" && pwd)

# ---- Platform: Xvfb where there is one, Qt's offscreen platform otherwise ----
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
platform=offscreen
platform_note="Qt offscreen platform (no Xvfb found)"
screen=1280x1024x24
if command -v Xvfb >/dev/null; then
    # -displayfd: Xvfb picks a free display and writes its number when ready.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    if [[ -s $work/display ]]; then
        export DISPLAY=":$(head -n 1 "$work/display")"
        platform=xcb
        platform_note="xcb on Xvfb $DISPLAY ($screen), no window manager"
    else
        echo "Xvfb did not start: using the offscreen platform" >&2
        kill "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
fi
export QT_QPA_PLATFORM=$platform

# ---- Helpers --------------------------------------------------------------
# The value of key=value in a line of the programs' output.
field() { awk -v key="$1" '{ for (i = 1; i <= NF; ++i) { n = index($i, "="); if (substr($i, 1, n - 1) == key) print substr($i, n + 1) } }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

# One start-up: the shell reads the wall clock right before it executes the
# program, which reports against it when its first frame is painted. Leaves
# the program's report in $out.
out=
start_once() {
    if ! out=$(cd "$work" && exec "$bin/$1" "--bench-t0=$EPOCHREALTIME" 2>>"$logs/startup-stderr.log") ||
       [[ $(field frame_ms <<<"$out") == "" ]]; then
        echo "$1 reported no frame: $out (see $logs/startup-stderr.log)" >&2
        exit 1
    fi
    echo "$out" >>"$logs/startup-$1.log"
}

declare -A samples
record() {   # record NAME OUTPUT
    local key
    for key in main_ms paint_ms frame_ms cpu_ms maxrss_kib; do
        samples[$1.$key]+=" $(field "$key" <<<"$2")"
    done
}

# ---- 1. Start-up ----------------------------------------------------------
echo "start-up: $warmups warm-up and $runs measured runs of each program, interleaved" >&2
for _ in $(seq "$warmups"); do
    start_once quellmark_startup_bench
    start_once baseline_startup_bench
done
: >"$logs/startup-quellmark_startup_bench.log"
: >"$logs/startup-baseline_startup_bench.log"
for i in $(seq "$runs"); do
    # Alternate which program goes first, so neither always follows the other.
    if (( i % 2 )); then
        start_once quellmark_startup_bench && record game "$out"
        start_once baseline_startup_bench && record base "$out"
    else
        start_once baseline_startup_bench && record base "$out"
        start_once quellmark_startup_bench && record game "$out"
    fi
done
med() { median ${samples[$1.$2]}; }

# ---- 2. A click -------------------------------------------------------------
echo "click: each of the 119 buttons clicked $click_reps times on a shown window" >&2
per_button=0
[[ ${BENCH_PER_BUTTON:-0} == 1 ]] && per_button=1
if ! click_out=$("$bin/quellmark_click_bench" "--reps=$click_reps" "--per-button=$per_button" 2>"$logs/click-stderr.log"); then
    cat "$logs/click-stderr.log" >&2
    exit 1
fi
echo "$click_out" >"$logs/click.log"
c() { field "$1" <<<"$click_out" | head -n 1; }

# ---- 3. A whole headless play ---------------------------------------------
echo "play: every road of the story, $play_runs times, offscreen" >&2
if ! play_out=$(QT_QPA_PLATFORM=offscreen "$bin/quellmark_play_bench" "--runs=$play_runs" 2>"$logs/play-stderr.log"); then
    cat "$logs/play-stderr.log" >&2
    exit 1
fi
echo "$play_out" >"$logs/play.log"
p() { field "$1" <<<"$play_out" | head -n 1; }

# ---- Report -----------------------------------------------------------------
verdict() { awk "BEGIN { r = ($1) ? \"PASS\" : \"MISS\"; print r }"; }

g_frame=$(med game frame_ms); b_frame=$(med base frame_ms)
g_rss=$(med game maxrss_kib); b_rss=$(med base maxrss_kib)
startup_ratio=$(calc %.2f "$g_frame / $b_frame")
rss_diff=$(calc %.1f "($g_rss - $b_rss) / 1024")
click_median=$(c click_median_ms)
transition_median=$(c transition_median_ms)
buttons=$(c buttons)
message_buttons=$(c message_buttons)

cpu=$(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: *//')
row() { printf '%-46s %10s %10s %12s %10s  %s\n' "$@" | sed 's/ *$//'; }
ms() { calc %.1f "$1"; }
mib() { calc %.1f "$1 / 1024"; }

echo
echo "Quellmark benchmarks, $(date -u +%Y-%m-%d), Release build"
echo "machine: $(nproc) CPUs, ${cpu:-unknown CPU}, Qt $(c qt), $platform_note"
echo "load average (1 min) when the run began: $load_at_start"
echo
row "" quellmark baseline "vs baseline" target result
row "start-up to first frame (ms)" "$(ms "$g_frame")" "$(ms "$b_frame")" "${startup_ratio} x" "<= 1.10 x" \
    "$(verdict "$g_frame <= 1.10 * $b_frame")"
row "  exec to main() (ms)" "$(ms "$(med game main_ms)")" "$(ms "$(med base main_ms)")"
row "  exec to first paint event (ms)" "$(ms "$(med game paint_ms)")" "$(ms "$(med base paint_ms)")"
row "  processor time to first frame (ms)" "$(ms "$(med game cpu_ms)")" "$(ms "$(med base cpu_ms)")" \
    "$(calc '%.2f x' "$(med game cpu_ms) / $(med base cpu_ms)")"
row "peak resident memory (MiB)" "$(mib "$g_rss")" "$(mib "$b_rss")" "+$rss_diff MiB" "<= +2 MiB" \
    "$(verdict "$g_rss - $b_rss <= 2048")"
echo "  (medians of $runs runs of each program, interleaved, after $warmups warm-up runs each. The"
echo "   baseline: a bare Qt window with a QPlainTextEdit and 119 QPushButtons at the same places."
echo "   First frame: from exec until the event loop's next turn after the first paint of the"
echo "   window's widgets, i.e. that frame painted and flushed and any repaint already queued"
echo "   behind it; peak memory: ru_maxrss at that moment)"
echo
row "click + script + repaint (ms)" "" "" "" "" ""
row "  median, all $buttons buttons" "$(ms "$click_median")" "" "" "< 2 ms" "$(verdict "$click_median < 2")"
row "  median, the $((buttons - message_buttons)) that change the screen" \
    "$(ms "$transition_median")" "" "" "< 2 ms" "$(verdict "$transition_median < 2")"
row "  median, the $message_buttons that show a message" "$(calc %.3f "$(c message_median_ms)")"
row "  worst button: $(c click_worst_button)" "$(ms "$(c click_worst_ms)")"
row "  script alone: median" "$(calc %.2f "$(c script_median_ms)")"
row "  script alone: worst, $(c script_worst_button)" "$(ms "$(c script_worst_ms)")"
row "  slowest single click: $(c max_sample_button)" "$(ms "$(c max_sample_ms)")"
echo "  (each button: its per-button median over $(c reps) clicks on the shown window, in a state that"
echo "   its shortest road reaches; the time runs from QPushButton::click() until the event loop has"
echo "   painted and flushed the update. Dead ends and \"*\" open a modal message box in the game:"
echo "   here the window is given a do-nothing box (toolkit::Platform), so no modal loop runs;"
echo "   paint events that came only after the timed part, summed over all clicks: $(c late_paints))"
echo
row "full headless play (ms)" "$(ms "$(p play_median_ms)")" "" "" "" ""
echo "  (median of $(p runs) plays on one window, offscreen and not shown: $(p roads) roads, $(p clicks) clicks,"
echo "   $(p restarts) of them restarts after a game over; fastest $(ms "$(p play_min_ms)") ms, slowest $(ms "$(p play_max_ms)") ms)"
if (( per_button )); then
    echo
    grep '^button ' <<<"$click_out"
fi
