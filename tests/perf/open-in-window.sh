#!/usr/bin/env bash
# Opening a list as the sysop does it, in the Open filelist dialog (Enter),
# timed from the key to the program's next wait for input, its window
# drawn, with the processor time of every thread (tests/perf/window-lib.sh);
# beside the floor of the job (tests/perf/scan-floor.c, its work alone
# timed: one read of the list, one readdir of the directory, one stat of
# each listed file), in alternating pairs. Lists of 1,000, 10,000 and
# 100,000 entries over 100,000 files, and of 199,999 entries over as many
# files, one line each, every listed file there. For each open the peak of
# the resident memory (VmHWM, reset before it) and the memory after it
# (VmRSS) are read from /proc. Prints medians and ranges and the ratios
# within the pairs; passes or fails nothing (the memory bound is checked by
# tests/e2e/test-user-large-lists.sh).
#
# usage: tests/perf/open-in-window.sh [pairs, default 7]
#   KARVO_BUILD_DIR names the build (default build/bench, made when missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-7}
source "$repo/tests/perf/pairs-lib.sh"
source "$repo/tests/perf/window-lib.sh"
pairs_build
command -v tmux > /dev/null || { echo "tmux is not installed" >&2; exit 1; }
strace -o /dev/null true 2> /dev/null || { echo "strace cannot run here" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-open.XXXXXX")
win_socket=karvo-open-$$
trap 'win_tmux kill-server > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
[ -f "$repo/demo/KARVO.CTL" ] && cp "$repo/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"

grouped() {
    echo "$1" | sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta'
}

status_kb() {
    sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status"
}

# list ENTRIES FILES: a list of the first ENTRIES of FILES files, spread
# evenly over them.
make_list() {
    local entries=$1 files=$2 list=$3
    awk -v n="$entries" -v step=$(( files / entries )) 'BEGIN {
        for (i = 0; i < n; i++)
            printf "F%07d.ZIP [00] A description of file %d\r\n", i * step, i }' > "$list"
}

# One directory of 100,000 files for the first three lists, one of 199,999
# for the last; one BBS of four areas.
bbs=$work/bbs
mkdir -p "$bbs/pb" "$bbs/a/files" "$bbs/b/files" "$bbs/lists"
(cd "$bbs/a/files" && seq -f 'F%07g.ZIP' 0 99999 | xargs touch)
(cd "$bbs/b/files" && seq -f 'F%07g.ZIP' 0 199998 | xargs touch)
cases=("1000 a 100000" "10000 a 100000" "100000 a 100000" "199999 b 199999")
: > "$bbs/areas.txt"
for c in "${cases[@]}"; do
    read -r entries directory files <<< "$c"
    make_list "$entries" "$files" "$bbs/lists/L$entries.BBS"
    echo "List of $entries|C:\\lists\\L$entries.BBS|C:\\$directory\\files\\" >> "$bbs/areas.txt"
done
"$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"

name=open
log=$work/open.log
PB=$bbs/pb KARVO_DRIVE_C=$bbs win_start "$name" "$bbs" "$log"
win_wait "$name" "Open filelist"
pid=$(win_pid "$name")
# A first open, after which a build that shows the About box shows it.
win_tmux send-keys -t "$name" Enter
win_wait "$name" "line 1 of"
win_close_about "$name"
win_tmux send-keys -t "$name" M-F3
win_wait "$name" "Open filelist"

echo "Opening a list in the window beside one read, one readdir and one stat per entry, $pairs pairs"
index=0
for c in "${cases[@]}"; do
    read -r entries directory files <<< "$c"
    lines=$(( entries + 1 ))
    [ "$lines" -gt 200000 ] && lines=200000
    floor_wall=() floor_cpu=() open_wall=() open_cpu=() peaks=() afters=()
    for (( i = 0; i < pairs; i++ )); do
        read -r wall cpu < <("$floor" -t open "$bbs/lists/L$entries.BBS" "$bbs/$directory/files")
        floor_wall+=("$wall") floor_cpu+=("$cpu")
        win_tmux send-keys -t "$name" Home
        for (( d = 0; d < index; d++ )); do
            win_tmux send-keys -t "$name" Down
        done
        sleep 0.1
        echo 5 > "/proc/$pid/clear_refs"
        read -r wall cpu < <(win_measure "$name" "$log" "$pid" "line 1 of $(grouped "$lines")" Enter)
        open_wall+=("$wall") open_cpu+=("$cpu")
        peaks+=("$(status_kb "$pid" VmHWM)") afters+=("$(status_kb "$pid" VmRSS)")
        win_tmux send-keys -t "$name" M-F3
        win_wait "$name" "Open filelist"
    done
    pairs_report "open $entries entries over $files files, wall" µs 1.3 floor_wall open_wall
    pairs_report "open $entries entries over $files files, processor" µs 1.3 floor_cpu open_cpu
    read -r pm pl ph < <(pairs_stats "${peaks[@]}")
    read -r am al ah < <(pairs_stats "${afters[@]}")
    printf '%-44s peak %s kB (%s-%s), after %s kB (%s-%s), peak / after %.2f; goal 1.5\n' \
        "open $entries entries, memory" "$pm" "$pl" "$ph" "$am" "$al" "$ah" "$(awk -v a="$pm" -v b="$am" 'BEGIN { print a / b }')"
    index=$(( index + 1 ))
done
win_tmux send-keys -t "$name" Escape M-x
