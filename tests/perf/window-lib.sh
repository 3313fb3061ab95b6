# Helpers of the scripts that time a command of the running editor as the
# sysop meets it, from its key to its screen: karvo in a tmux pane of 80x25
# on a socket of its own (set win_socket first), run under strace, which
# stops it only at its waits for input (poll, with --seccomp-bpf), so that
# the log gives the moment each key arrived and the moment the program
# waited again; and the processor time of every thread of the process
# (/proc/PID/task/*/schedstat) read before the key and after the screen
# changed. Source it after pairs-lib.sh.

win_tmux() {
    tmux -u -L "$win_socket" -f /dev/null "$@"
}

# win_start NAME DIRECTORY LOG ARGUMENT...: karvo in DIRECTORY, its waits
# for input logged in LOG; the environment of the caller (PB, the drives)
# is handed on.
win_start() {
    local name=$1 directory=$2 log=$3
    shift 3
    local command="cd '$directory' && exec strace -f --seccomp-bpf -e trace=poll,ppoll,pselect6 -ttt -T -o '$log' '$karvo'"
    local argument
    for argument in "$@"; do
        command+=" '$argument'"
    done
    local variable environment=()
    for variable in PB KARVO_DRIVE_C KARVO_DRIVE_D HOME XDG_CONFIG_HOME KARVO_CTL KARVO_EXTRACT; do
        [ -n "${!variable:-}" ] && environment+=("$variable=${!variable}")
    done
    win_tmux new-session -d -s "$name" -x 80 -y 25 \
        "export TERM=xterm-256color LANG=C.UTF-8 LC_ALL= ${environment[*]}; unset COMSPEC SHELL; $command; sleep 30"
}

win_shows() {
    local screen
    screen=$(win_tmux capture-pane -p -t "$1") || return 1
    [[ "$screen" == *"$2"* ]]
}

# win_wait NAME TEXT: waits (up to 30 s) until TEXT shows.
win_wait() {
    local deadline=$(( SECONDS + 30 ))
    until win_shows "$1" "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "\"$2\" did not show on $1" >&2; win_tmux capture-pane -p -t "$1" >&2; return 1; }
        sleep 0.005
    done
}

win_wait_gone() {
    local deadline=$(( SECONDS + 30 ))
    while win_shows "$1" "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "\"$2\" did not go from $1" >&2; return 1; }
        sleep 0.005
    done
}

# win_close_about NAME: a build that shows the About box over the first
# list opened gets it closed; one that shows none is left as it is.
win_close_about() {
    sleep 0.5
    if win_shows "$1" "═ About ═"; then
        win_tmux send-keys -t "$1" Escape
        win_wait_gone "$1" "═ About ═"
    fi
}

# win_pid NAME: the process of karvo (strace's child) in the pane NAME.
win_pid() {
    local tracer pid deadline=$(( SECONDS + 10 ))
    tracer=$(win_tmux display-message -p -t "$1" '#{pane_pid}')
    until pid=$(pgrep -P "$tracer" -x karvo); do
        [ $SECONDS -lt $deadline ] || { echo "karvo's process is not found" >&2; return 1; }
        sleep 0.01
    done
    echo "$pid"
}

# win_cpu_ns PID: the processor time every thread of PID has had so far.
win_cpu_ns() {
    local total=0 task ns
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$task" || continue
        total=$(( total + ns ))
    done
    echo "$total"
}

# win_log_lines LOG: how many lines the log holds now.
win_log_lines() {
    wc -l < "$1"
}

# win_key_time LOG FROM: the microseconds from the arrival of the first key
# after line FROM of the log (the end of the first wait that input ended)
# to the next idle wait (one with a time to wait) that lasted until its
# time ran out, when the program had done all the key asked for; waits (up
# to 5 s) until the log holds that wait. Prints nothing when it does not
# come.
win_key_time() {
    local log=$1 from=$2 deadline=$(( SECONDS + 5 )) us
    for (( ; ; )); do
        us=$(tail -n +"$(( from + 1 ))" "$log" | awk '
            /(poll|pselect6)\(/ {
                if (match($0, /<[0-9.]+>$/))
                    took = substr($0, RSTART + 1, RLENGTH - 2)
                else
                    next
                if (!begun && $0 ~ /= [1-9]/) { begun = 1; key = $2 + took; next }
                # An idle wait, not a look for Escape during the work
                # (which waits for nothing: its time is 0).
                if (begun && $0 ~ /, [1-9][0-9]*\) = 0 \(Timeout\)/) { printf "%d\n", ($2 - key) * 1000000; exit }
            }')
        if [ -n "$us" ]; then
            echo "$us"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.02
    done
}

# win_measure NAME LOG PID SHOWN KEY...: sends the keys, waits until SHOWN
# is on the screen, and prints "WALL CPU" in microseconds: the time from
# the key's arrival to the program's next idle wait, and the processor
# time of all its threads meanwhile.
win_measure() {
    local name=$1 log=$2 pid=$3 shown=$4
    shift 4
    local from before after wall
    sleep 0.05
    from=$(win_log_lines "$log")
    before=$(win_cpu_ns "$pid")
    win_tmux send-keys -t "$name" "$@"
    win_wait "$name" "$shown"
    sleep 0.01
    after=$(win_cpu_ns "$pid")
    wall=$(win_key_time "$log" "$from") || { echo "no wait after the key in $log" >&2; return 1; }
    echo "$wall $(( (after - before) / 1000 ))"
}
