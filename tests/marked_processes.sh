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
