#!/bin/bash
# Runs each of the README's set-up commands exactly as it is written, as root,
# in a brand-new minimal Debian 12 made for that command alone, so that
# nothing installed on this machine can help: a package that a command's own
# install list forgets fails that command.
#
# The README opens with five commands: play, tests, windows, web, text. Each
# runs in its own root filesystem (a minimal Debian 12 from Debian's packages,
# made with mmdebstrap, unpacked afresh), with the source tree copied to
# /src, inside private mount and PID namespaces: when the command ends, every
# process it started ends and every mount is gone. The play command passes
# when the game is still running, its window shown, some seconds after it
# opened: this check gives it a virtual X server (a player has a display) and
# nothing else. The text command plays the game in a terminal: it gets a
# short road on its standard input (a dead end, the Enter that closes its
# message, a choice that leads on) and passes when it ends with exit code 0
# having shown the story's words and the message's title.
#
# The root gets this machine's network set-up, as every new machine here has
# it: its resolver, the certificate authorities it trusts beyond Debian's
# (/usr/local/share/ca-certificates, made known with update-ca-certificates)
# and NODE_EXTRA_CA_CERTS, which tells node (and so npm) to trust them too.
#
# Downloaded packages are kept between runs in the cache folder: a package is
# still only installed where a command names it.
#
# usage: fresh_machine.sh [play] [tests] [windows] [web] [text]   (default: all five)
# Full logs: $QUELLMARK_FRESH_LOGS (default build-fresh/ in the source tree).
set -euo pipefail
export LC_ALL=C.UTF-8

source_dir=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUELLMARK_FRESH_CACHE:-/var/cache/quellmark-fresh}
logs=${QUELLMARK_FRESH_LOGS:-$source_dir/build-fresh}
play_seconds=10          # how long the game must keep running
# What the text command reads on its standard input (apt-get, cmake and the
# compiler before the game read none of it): a dead end, Enter, a choice.
text_road=$'3\n\n2\n'
text_words=(Квортан Вася) # the message's title and a word of the story it must show
block_limit=$((40 * 60)) # no command of the README may take longer

blocks=("$@")
[[ ${#blocks[@]} -gt 0 ]] || blocks=(play tests windows web text)

# ---- The README's commands -------------------------------------------------
# The fenced sh blocks before the README's first section heading, in order.
readme_blocks() {
    awk '/^## /{exit} /^```sh$/{inside=1; text=""; next}
         /^```$/ && inside {inside=0; printf "%s%c", text, 0; next}
         inside {text = text (text == "" ? "" : "\n") $0}' "$source_dir/README.md"
}
mapfile -d '' commands < <(readme_blocks)
names=(play tests windows web text)
if [[ ${#commands[@]} -ne ${#names[@]} ]]; then
    echo "FAIL: README.md should open with ${#names[@]} commands (${names[*]}), it has ${#commands[@]}" >&2
    exit 1
fi
command_of() {
    local i
    for i in "${!names[@]}"; do
        [[ ${names[$i]} == "$1" ]] && { printf '%s' "${commands[$i]}"; return; }
    done
    echo "unknown command: $1 (one of ${names[*]})" >&2
    exit 2
}

# ---- A minimal Debian 12, made once a day --------------------------------
mkdir -p "$cache/archives/partial" "$logs"
# One check at a time on this machine: the roots share the package cache.
exec {cache_lock}>"$cache/lock"
flock "$cache_lock"
base=$cache/bookworm-$(date +%Y-%m-%d).tar
if [[ ! -s $base ]]; then
    command -v mmdebstrap >/dev/null || apt-get install -y mmdebstrap
    rm -f "$cache"/bookworm-*.tar
    echo "== a minimal Debian 12 (mmdebstrap)"
    # mmdebstrap writes a tarball when the name ends in .tar.
    mmdebstrap --quiet --variant=apt --include=ca-certificates bookworm "$cache/partial.tar" \
        /etc/apt/sources.list.d/debian.sources
    mv "$cache/partial.tar" "$base"
fi

work=$(mktemp -d /var/tmp/quellmark-fresh.XXXXXX)
xvfb_pid=
block=
cleanup() {
    # A command still running (the check was interrupted) ends first.
    if [[ -n $block ]]; then
        kill -KILL "$block" 2>/dev/null
        wait "$block" 2>/dev/null
    fi
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    # The namespaces' mounts never reach this one; refuse to delete through
    # one all the same.
    if grep -qF " $work/" /proc/self/mountinfo; then
        echo "mounts left under $work: not removed" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Apt's progress lines go to the full log only.
quiet_apt() {
    grep --line-buffered -v -E '^(Get:|Hit:|Ign:|Unpacking |Setting up |Selecting previously|Preparing to unpack|Processing triggers|\(Reading database|Reading database|update-alternatives:|Created symlink|Adding )' || true
}

# Runs one command in a new root, in the background, its standard input read
# from the file `input`; the block's process is
# `unshare` itself, so that ending it ends everything inside. The shell traces
# each simple command to a file of its own, so that a failure names the
# command that failed. (Called where errexit does not apply: every step
# checks its own result.)
start_in_fresh_root() {
    local name=$1 command=$2 log=$3 display=${4:-} input=${5:-/dev/null}
    local root=$work/$name
    {
        mkdir -p "$root/src" &&
        tar -C "$root" -xf "$base" &&
        cp /etc/resolv.conf "$root/etc/resolv.conf" &&
        { [[ ! -d /usr/local/share/ca-certificates ]] ||
          cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"; } &&
        chroot "$root" update-ca-certificates >/dev/null &&
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard \
            | tar --null -T - -cf -) | tar -C "$root/src" -xf -
    } >"$log" 2>&1 || { echo "the root could not be made" >>"$log"; exit 97; }
    exec unshare --mount --pid --fork --kill-child --propagation private \
        bash -c '
            set -e
            root=$1 archives=$2 display=$3 command=$4
            mount -t proc proc "$root/proc"
            mount --rbind /sys "$root/sys"
            mount --rbind /dev "$root/dev"
            mount -t tmpfs tmpfs "$root/dev/shm"
            mount -t tmpfs tmpfs "$root/tmp"
            mount --bind "$archives" "$root/var/cache/apt/archives"
            # This shell stays the first process of the root, as init is on a
            # real machine, and reaps the processes orphaned inside (a shell
            # running the command alone would hand that role to its last
            # program, the test runner, which reaps none).
            status=0
            chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
                PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
                ${display:+DISPLAY=$display} ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
                bash -c "cd /src && exec 9>/src/.fresh-trace && BASH_XTRACEFD=9 && set -x && $command" || status=$?
            exit $status
        ' fresh "$root" "$cache/archives" "$display" "$command" <"$input" >>"$log" 2>&1
}

# The last command the shell started in that root.
failed_command() {
    sed -n 's/^+\+ //p' "$work/$1/src/.fresh-trace" 2>/dev/null | tail -n1
}

remove_root() {
    if grep -qF " $work/$1/" /proc/self/mountinfo; then
        echo "mounts left under $work/$1: not removed" >&2
        return 1
    fi
    rm -rf "${work:?}/$1"
}

# The text edition's words are in the command's log.
text_shown() {
    local word
    for word in "${text_words[@]}"; do
        grep -qF "$word" "$1" || return 1
    done
}

# The game's window is on the display.
game_shown() {
    DISPLAY=$1 xwininfo -root -tree 2>/dev/null | grep -q '"Quellmark"'
}

# Runs one command and judges it: the play command passes when its game has
# shown its window for $play_seconds, the text command when it ends with exit
# 0 having shown each of $text_words, the others when they end with exit 0.
# The log is followed on this output, less apt's progress lines.
run_block() {
    local name=$1 command=$2 log=$3 display= input=/dev/null
    if [[ $name == text ]]; then
        input=$work/text-road
        printf '%s' "$text_road" >"$input"
    fi
    if [[ $name == play ]]; then
        local displayfile=$work/display
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do [[ -s $displayfile ]] && break; sleep 0.1; done
        [[ -s $displayfile ]] || { echo "FAIL: Xvfb did not start" >&2; return 1; }
        display=:$(cat "$displayfile")
    fi
    : >"$log"
    (start_in_fresh_root "$name" "$command" "$log" "$display" "$input") &
    block=$!
    local shown_at= status=0 verdict=
    tail -n +1 -F --pid="$block" "$log" 2>/dev/null | quiet_apt &
    local follower=$!
    local deadline=$((SECONDS + block_limit))
    while [[ -z $verdict ]]; do
        if ! kill -0 "$block" 2>/dev/null; then
            wait "$block" || status=$?
            block=
            if [[ $name == play ]]; then
                verdict="FAIL: play ended (exit $status) before its game had run $play_seconds s: $(failed_command play)"
            elif [[ $status -ne 0 ]]; then
                verdict="FAIL: $name (exit $status): $(failed_command "$name")"
            elif [[ $name == text ]] && ! text_shown "$log"; then
                verdict="FAIL: text ended with exit 0 without showing ${text_words[*]}"
            else
                verdict=passed
            fi
        elif ((SECONDS >= deadline)); then
            verdict="FAIL: $name still running after $block_limit s: $(failed_command "$name")"
        elif [[ $name == play ]] && game_shown "$display"; then
            shown_at=${shown_at:-$SECONDS}
            if ((SECONDS - shown_at >= play_seconds)); then
                verdict=passed
                echo "play: the game's window «Quellmark» has been open $play_seconds s; ending it"
            fi
        fi
        [[ -n $verdict ]] || sleep 1
    done
    # unshare ignores SIGTERM while it waits for its child; killed, it takes
    # the child, the namespace's first process, and with it everything inside.
    if [[ -n $block ]]; then
        kill -KILL "$block" 2>/dev/null || true
        wait "$block" 2>/dev/null || true
        block=
    fi
    wait "$follower" 2>/dev/null || true
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
    remove_root "$name" || verdict="FAIL: $name left mounts behind"
    [[ $verdict == passed ]] || { echo "$verdict" >&2; return 1; }
}

summary=()
failures=0
for name in "${blocks[@]}"; do
    command=$(command_of "$name")
    log=$logs/$name.log
    echo "== fresh Debian 12: the README's $name command"
    echo "$command"
    started=$SECONDS
    run_block "$name" "$command" "$log" && result=passed || result=FAILED
    [[ $result == passed ]] || failures=$((failures + 1))
    summary+=("$(printf '%-8s %-7s %5d s   log: %s' "$name" "$result" $((SECONDS - started)) "$log")")
done

echo "== fresh Debian 12: summary"
printf '%s\n' "${summary[@]}"
echo "fresh_machine: $((${#blocks[@]} - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
