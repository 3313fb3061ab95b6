#!/usr/bin/env bash
# What a key costs karvo beside what it costs `less` on the same list in the
# same terminal: both run in a tmux pane of 80x25 (TERM=xterm-256color,
# UTF-8), in alternating pairs (less, karvo, less, karvo ...), and for each
# the processor time of every thread of the process (the sum of
# /proc/PID/task/*/schedstat) is read before and after a run of keys that
# tmux types one at a time, each after the screen showed the one before.
# Down is pressed where it scrolls the list by a line (in karvo from the
# bottom row of the window), PgDn a page at a time. Prints the microseconds
# per key of every run, the medians with their range, and the ratio of the
# medians; it passes or fails nothing.
#
# Each run then stands idle for a few seconds: the processor time of an
# idle second is printed too.
#
# usage: tests/perf/keys-beside-less.sh [pairs, default 5] [keys per run, default 60] [idle seconds, default 3]
#   KARVO_BUILD_DIR names the build (default build/bench, the release build).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-5}
keys=${2:-60}
idle=${3:-3}
build=${KARVO_BUILD_DIR:-$repo/build/bench}
karvo=$(find "$build" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
[ -n "$karvo" ] || { echo "karvo is not built in $build" >&2; exit 1; }
command -v less > /dev/null || { echo "less is not installed" >&2; exit 1; }
source "$repo/tests/perf/perf-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-keys.XXXXXX")
perf_socket=karvo-keys-$$
trap 'perf_tmux kill-server > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
# A real list of 6,249 lines (descriptions continued over indented lines).
mkdir -p "$work/area"
list=$work/area/FILES.BBS
cp "$repo/tests/fixtures/real-lists/08-bfds-dos-utils-big.bbs" "$list"
[ -f "$repo/demo/KARVO.CTL" ] && cp "$repo/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"

# press SESSION KEY COUNT: COUNT presses, each after the screen (below its
# first row, which holds karvo's clock) showed the one before.
press() {
    local session=$1 key=$2 count=$3 i screen
    screen=$(perf_screen_below_top "$session")
    for (( i = 0; i < count; i++ )); do
        perf_tmux send-keys -t "$session" "$key"
        screen=$(perf_wait_change "$session" "$screen")
    done
}

# measure PROGRAM: one session, Down then PgDn; prints "down pgdn" in
# microseconds of processor time per key.
measure() {
    local program=$1 session=m$RANDOM pid start down pgdn
    if [ "$program" = less ]; then
        # -S: each line of the list on one row, as in the list window.
        perf_start "$session" "cd '$work/area' && exec less -S FILES.BBS"
        perf_wait_text "$session" "2all.zip"
    else
        perf_start "$session" "cd '$work/area' && exec '$karvo' FILES.BBS"
        perf_wait_text "$session" "O K"
        perf_tmux send-keys -t "$session" Escape
        perf_wait_gone "$session" "O K"
        # To the bottom row of the window: from there each Down scrolls
        # the list by a line, as in less.
        press "$session" Down 20
    fi
    pid=$(perf_tmux display-message -p -t "$session" '#{pane_pid}')
    start=$(perf_cpu_ns "$pid")
    press "$session" Down "$keys"
    sleep 0.05
    down=$(( ($(perf_cpu_ns "$pid") - start) / keys / 1000 ))
    start=$(perf_cpu_ns "$pid")
    press "$session" PageDown "$keys"
    sleep 0.05
    pgdn=$(( ($(perf_cpu_ns "$pid") - start) / keys / 1000 ))
    # Then nothing for a few seconds: what an idle second costs.
    sleep 1
    start=$(perf_cpu_ns "$pid")
    sleep "$idle"
    local idle_us=$(( ($(perf_cpu_ns "$pid") - start) / idle / 1000 ))
    perf_tmux kill-session -t "$session"
    echo "$down $pgdn $idle_us"
}

echo "keys beside less: $pairs pairs, $keys keys per run, a real list of $(wc -l < "$list") lines, 80x25"
declare -a less_down less_pgdn less_idle karvo_down karvo_pgdn karvo_idle
for (( p = 1; p <= pairs; p++ )); do
    read -r d g i < <(measure less)
    less_down+=("$d") less_pgdn+=("$g") less_idle+=("$i")
    read -r d g i < <(measure karvo)
    karvo_down+=("$d") karvo_pgdn+=("$g") karvo_idle+=("$i")
    echo "pair $p: Down less ${less_down[-1]} µs, karvo ${karvo_down[-1]} µs;" \
        "PgDn less ${less_pgdn[-1]} µs, karvo ${karvo_pgdn[-1]} µs;" \
        "an idle second less ${less_idle[-1]} µs, karvo ${karvo_idle[-1]} µs"
done
perf_report "Down" less_down karvo_down 1.5
perf_report "PgDn" less_pgdn karvo_pgdn 1.5
read -r im il ih < <(perf_stats "${karvo_idle[@]}")
read -r lm _ _ < <(perf_stats "${less_idle[@]}")
echo "an idle second: karvo $im µs ($il-$ih) of processor time, less $lm µs"
