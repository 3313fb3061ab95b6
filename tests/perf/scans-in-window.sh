#!/usr/bin/env bash
# Mark non-existing (Alt-Q) and Find new (Alt-A) as the sysop runs them:
# the real program in a terminal (tests/perf/window-lib.sh), each timed
# from its key to the program's next wait for input, its window redrawn,
# with the processor time of every thread; beside the floor of the job, one
# plain readdir of the directory (tests/perf/scan-floor.c, its work alone
# timed), in alternating runs (floor, Mark, Find new, floor, ...). Areas of
# 2,000, 20,000 and 100,000 files whose list names every file but ten,
# each entry with a second line, and five files that are gone; Find new
# adds the ten, Mark marks the five, and the list is closed unsaved and
# opened again between runs. Prints medians and ranges and the ratios
# within the runs; passes or fails nothing.
#
# usage: tests/perf/scans-in-window.sh [runs, default 9]
#   KARVO_BUILD_DIR names the build (default build/bench, made when missing);
#   KARVO_SCAN_SIZES the numbers of files (default "2000 20000 100000").
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-9}
source "$repo/tests/perf/pairs-lib.sh"
source "$repo/tests/perf/window-lib.sh"
pairs_build
command -v tmux > /dev/null || { echo "tmux is not installed" >&2; exit 1; }
strace -o /dev/null true 2> /dev/null || { echo "strace cannot run here" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-scans.XXXXXX")
win_socket=karvo-scans-$$
trap 'win_tmux kill-server > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
[ -f "$repo/demo/KARVO.CTL" ] && cp "$repo/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"

# The screen with its colours, in which a mark shows.
screen_with_colours() {
    win_tmux capture-pane -e -p -t "$1"
}

# measure_change NAME LOG PID KEY: as win_measure, waiting for any change
# of the screen (colours included) instead of a text.
measure_change() {
    local name=$1 log=$2 pid=$3 key=$4 from before after wall screen deadline
    sleep 0.05
    screen=$(screen_with_colours "$name")
    from=$(win_log_lines "$log")
    before=$(win_cpu_ns "$pid")
    win_tmux send-keys -t "$name" "$key"
    deadline=$(( SECONDS + 30 ))
    while [ "$(screen_with_colours "$name")" = "$screen" ]; do
        [ $SECONDS -lt $deadline ] || { echo "the screen did not change after $key" >&2; return 1; }
        sleep 0.002
    done
    sleep 0.01
    after=$(win_cpu_ns "$pid")
    wall=$(win_key_time "$log" "$from") || { echo "no wait after the key in $log" >&2; return 1; }
    echo "$wall $(( (after - before) / 1000 ))"
}

grouped() {
    echo "$1" | sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta'
}

echo "Mark non-existing and Find new in the window beside one plain readdir, $runs runs"
for files in ${KARVO_SCAN_SIZES:-2000 20000 100000}; do
    bbs=$work/b$files
    pairs_make_area "$bbs/a" "$files" $(( files - 10 ))
    mkdir -p "$bbs/pb"
    echo "Area|C:\\a\\files\\FILES.BBS|C:\\a\\files\\" > "$bbs/areas.txt"
    "$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"
    lines=$(( (files - 10) * 2 + 5 + 1 ))
    name=s$files
    log=$work/$name.log
    PB=$bbs/pb KARVO_DRIVE_C=$bbs win_start "$name" "$bbs" "$log"
    win_wait "$name" "Open filelist"
    pid=$(win_pid "$name")
    floor_wall=() floor_cpu=() mark_wall=() mark_cpu=() find_wall=() find_cpu=()
    for (( i = 0; i < runs; i++ )); do
        win_tmux send-keys -t "$name" Enter
        win_wait "$name" "line 1 of $(grouped "$lines")"
        [ "$i" = 0 ] && win_close_about "$name"
        # The end of the list, where the gone entries and the new ones show.
        win_tmux send-keys -t "$name" End
        win_wait "$name" "line $(grouped "$lines") of"
        read -r wall cpu < <("$floor" -t readdir "$bbs/a/files")
        floor_wall+=("$wall") floor_cpu+=("$cpu")
        read -r wall cpu < <(measure_change "$name" "$log" "$pid" M-q)
        mark_wall+=("$wall") mark_cpu+=("$cpu")
        read -r wall cpu < <(win_measure "$name" "$log" "$pid" "of $(grouped $(( lines + 10 )))" M-a)
        find_wall+=("$wall") find_cpu+=("$cpu")
        # Closed unsaved; the Open filelist dialog comes back.
        win_tmux send-keys -t "$name" M-F3
        win_wait "$name" "Save it?"
        win_tmux send-keys -t "$name" n
        win_wait "$name" "Open filelist"
    done
    win_tmux send-keys -t "$name" Escape M-x
    pairs_report "Mark non-existing, $files files, wall" µs 1.2 floor_wall mark_wall
    pairs_report "Mark non-existing, $files files, processor" µs 1.3 floor_cpu mark_cpu
    pairs_report "Find new, $files files, wall" µs 1.5 floor_wall find_wall
    pairs_report "Find new, $files files, processor" µs 1.6 floor_cpu find_cpu
done
