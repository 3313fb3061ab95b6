# Helpers of the scripts that measure the real program in a terminal beside
# its floor: tmux panes of 80x25 on a socket of their own (perf_socket),
# waiting for what a screen shows, the processor time of a process, lists of
# a given size, and the report of alternating pairs. Source it; set
# perf_socket first.

perf_tmux() {
    tmux -u -L "$perf_socket" -f /dev/null "$@"
}

# perf_start NAME COMMAND: COMMAND in a new pane (exec it, so that the
# pane's process is the program measured).
perf_start() {
    perf_tmux new-session -d -s "$1" -x 80 -y 25 \
        "export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=; $2; sleep 30"
}

perf_shows() {
    local screen
    screen=$(perf_tmux capture-pane -p -t "$1") || return 1
    [[ "$screen" == *"$2"* ]]
}

# Waits (up to 20 s) until TEXT is on the screen, or is gone from it.
perf_wait_text() {
    local deadline=$(( SECONDS + 20 ))
    until perf_shows "$1" "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "\"$2\" did not show" >&2; return 1; }
        sleep 0.002
    done
}

perf_wait_gone() {
    local deadline=$(( SECONDS + 20 ))
    while perf_shows "$1" "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "\"$2\" did not go" >&2; return 1; }
        sleep 0.002
    done
}

# The screen less its first row (where karvo's clock ticks).
perf_screen_below_top() {
    perf_tmux capture-pane -p -t "$1" -S 1
}

# perf_wait_change NAME SCREEN: waits (up to 20 s) until the screen below
# its first row is no longer SCREEN, and prints it.
perf_wait_change() {
    local deadline=$(( SECONDS + 20 )) now
    for (( ; ; )); do
        now=$(perf_screen_below_top "$1")
        if [ "$now" != "$2" ]; then
            printf '%s\n' "$now"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || { echo "the screen of $1 did not change" >&2; return 1; }
        sleep 0.002
    done
}

# Waits until row N (from 1) of the screen is TEXT (trailing blanks aside).
perf_wait_row() {
    local deadline=$(( SECONDS + 20 )) row
    for (( ; ; )); do
        row=$(perf_tmux capture-pane -p -t "$1" -S $(( $2 - 1 )) -E $(( $2 - 1 )))
        row=${row%"${row##*[! ]}"}
        [ "$row" = "$3" ] && return 0
        [ $SECONDS -lt $deadline ] || { echo "row $2 is not \"$3\" but \"$row\"" >&2; return 1; }
        sleep 0.002
    done
}

# The processor time (user and system, in nanoseconds) that every thread
# of process PID has had so far.
perf_cpu_ns() {
    local total=0 task
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$task"
        total=$(( total + ns ))
    done
    echo "$total"
}

# perf_make_list DIR ENTRIES: a list of ENTRIES entries, each with a second
# line of its own, in code page 437 with CR LF; the files exist.
perf_make_list() {
    mkdir -p "$1"
    awk -v n="$2" 'BEGIN {
        for (i = 0; i < n; i++)
            printf "F%07d.ZIP [00] A description of file %d\r\n+ and the second line of file %d\r\n", i, i, i }' \
        > "$1/FILES.BBS"
    (cd "$1" && seq -f 'F%07g.ZIP' 0 $(( $2 - 1 )) | xargs touch)
}

# N with a comma between thousands, as the program shows counts.
perf_thousands() {
    echo "$1" | sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta'
}

# The median, lowest and highest of the numbers given.
perf_stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%g %g %g\n", m, v[1], v[NR] }'
}

# perf_report NAME FLOOR_ARRAY PROGRAM_ARRAY GOAL [FLOOR_NAME PROGRAM_NAME UNIT]:
# medians and ranges of both, the ratio of the medians and the median and
# range of the ratios within each pair.
perf_report() {
    local name=$1 goal=$4 floor_name=${5:-less} program_name=${6:-karvo} unit=${7:-µs}
    local -n floor_values=$2 program_values=$3
    local ratios=() i
    for i in "${!floor_values[@]}"; do
        ratios+=("$(awk -v a="${program_values[$i]}" -v b="${floor_values[$i]}" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
    done
    read -r fm fl fh < <(perf_stats "${floor_values[@]}")
    read -r pm pl ph < <(perf_stats "${program_values[@]}")
    read -r rm rl rh < <(perf_stats "${ratios[@]}")
    printf '%-34s %s %s %s (%s-%s), %s %s %s (%s-%s); ratio of medians %.2f, of pairs %.2f (%.2f-%.2f); goal %s\n' \
        "$name" "$floor_name" "$fm" "$unit" "$fl" "$fh" "$program_name" "$pm" "$unit" "$pl" "$ph" \
        "$(awk -v a="$pm" -v b="$fm" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$rm" "$rl" "$rh" "$goal"
}
