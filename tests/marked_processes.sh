# Sourced by the checks that start programs in the background (a display, a
# session bus, a screen reader and the speech server it starts as a daemon).
# Every process such a check starts carries a mark in its environment, and so
# does everything those start in turn: a daemon keeps its parent's
# environment. Ending the processes by the mark ends exactly the check's own,
# whatever else runs on the machine, pass or fail.
#
# usage: source marked_processes.sh; mark=NAME=UNIQUE_VALUE;
#        env "$mark" program... &; ...; end_processes $(marked_processes)

# The processes that carry $mark.
marked_processes() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "$mark"; then
            environ=${environ#/proc/}
            echo "${environ%/environ}"
        fi
    done
}

# Ends the given processes: politely, then for certain.
end_processes() {
    [[ $# -eq 0 ]] && return 0
    kill "$@" 2>/dev/null || true
    for _ in $(seq 30); do
        kill -0 "$@" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$@" 2>/dev/null || true
}

# Ends the Orca that `script` (our child $1) runs, then waits for `script`:
# each is reaped by its own parent. Orca is ended for certain while `script`
# still runs to reap it: a busy Orca can take seconds over a polite request,
# and orphaned it would stay a zombie wherever the first process reaps no
# orphans (in a container, the test runner may be that process). Orca will
# not start while any process of this user named orca exists, zombies
# included.
end_orca_under() {
    local script=$1 children orcas watcher
    children=$(pgrep -d, -P "$script") || true
    orcas=$(pgrep -x orca -P "$script${children:+,$children}") || true
    if [[ -n $orcas ]]; then
        kill $orcas 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 $orcas 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL $orcas 2>/dev/null || true
    fi
    (sleep 5; kill -KILL "$script" 2>/dev/null) &
    watcher=$!
    wait "$script" 2>/dev/null || true
    kill "$watcher" 2>/dev/null || true
}
