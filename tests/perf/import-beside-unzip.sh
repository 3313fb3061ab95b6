#!/usr/bin/env bash
# Alt-G (Import all descriptions) over 800 ZIP archives as the sysop runs
# it, timed from the key to the program's next wait for input with its
# summary on the screen (tests/perf/window-lib.sh), beside one `unzip -p`
# per archive printing the same FILE_ID.DIZ (run whole by
# tests/perf/timed-run.c: every child's processor time counted), in
# alternating pairs; the list is closed unsaved and opened again between
# runs. After the last run the list is saved and every entry's imported
# lines are compared with what unzip printed. Prints medians and ranges and
# how many times faster karvo is than the floor within each pair; passes or
# fails nothing but a comparison that differs.
#
# usage: tests/perf/import-beside-unzip.sh [pairs, default 5]
#   KARVO_BUILD_DIR names the build (default build/bench, made when missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-5}
archives=800
source "$repo/tests/perf/pairs-lib.sh"
source "$repo/tests/perf/window-lib.sh"
pairs_build
for tool in tmux zip unzip; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
strace -o /dev/null true 2> /dev/null || { echo "strace cannot run here" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-import.XXXXXX")
win_socket=karvo-import-$$
trap 'win_tmux kill-server > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
[ -f "$repo/demo/KARVO.CTL" ] && cp "$repo/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"

bbs=$work/bbs
files=$bbs/files
mkdir -p "$bbs/pb" "$files" "$work/make"
for (( i = 1; i <= archives; i++ )); do
    name=$(printf 'ARC%04d.ZIP' "$i")
    printf 'Archive %d of the night\r\n  a tool for the sysop, version 1.%d\r\n' "$i" "$i" > "$work/make/FILE_ID.DIZ"
    printf 'the program %d\r\n' "$i" > "$work/make/PROGRAM.TXT"
    (cd "$work/make" && zip -q -X "$files/$name" FILE_ID.DIZ PROGRAM.TXT)
    printf '%s [00] No description available\r\n' "$name"
done > "$files/FILES.BBS"
echo "Uploads|C:\\files\\FILES.BBS|C:\\files\\" > "$bbs/areas.txt"
"$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"
cp "$files/FILES.BBS" "$work/FILES.original"

floor_loop='for archive in "$0"/ARC*.ZIP; do unzip -p "$archive" FILE_ID.DIZ; done'

name=import
log=$work/import.log
PB=$bbs/pb KARVO_DRIVE_C=$bbs KARVO_EXTRACT=$work win_start "$name" "$bbs" "$log"
win_wait "$name" "Open filelist"
pid=$(win_pid "$name")

floor_wall=() floor_cpu=() karvo_wall=() karvo_cpu=()
for (( i = 0; i < pairs; i++ )); do
    read -r wall cpu _ < <("$timed" bash -c "$floor_loop" "$files")
    floor_wall+=("$wall") floor_cpu+=("$cpu")
    win_tmux send-keys -t "$name" Enter
    win_wait "$name" "ARC0001.ZIP"
    [ "$i" = 0 ] && win_close_about "$name"
    read -r wall cpu < <(win_measure "$name" "$log" "$pid" "descriptions imported" M-g)
    karvo_wall+=("$wall") karvo_cpu+=("$cpu")
    win_tmux send-keys -t "$name" Enter
    win_wait_gone "$name" "descriptions imported"
    [ $(( i + 1 )) -lt "$pairs" ] || break
    win_tmux send-keys -t "$name" M-F3
    win_wait "$name" "Save it?"
    win_tmux send-keys -t "$name" n
    win_wait "$name" "Open filelist"
done
win_tmux send-keys -t "$name" F2
deadline=$(( SECONDS + 20 ))
while cmp -s "$files/FILES.BBS" "$work/FILES.original"; do
    [ $SECONDS -lt $deadline ] || { echo "the list was not saved" >&2; exit 1; }
    sleep 0.05
done
sleep 0.2
win_tmux send-keys -t "$name" M-x

# The imported lines of each entry beside what unzip printed for it, both
# with the blanks at their ends taken off.
bash -c "$floor_loop" "$files" | tr -d '\r' | sed 's/^ *//; s/ *$//' > "$work/by-unzip"
tr -d '\r' < "$files/FILES.BBS" | awk '
    /^ARC[0-9]+\.ZIP/ { sub(/^[^ ]+ +\[[0-9]+\] */, ""); print; next }
    /^\+/ { sub(/^\+/, ""); print }' | sed 's/^ *//; s/ *$//' > "$work/by-karvo"
if ! cmp -s "$work/by-unzip" "$work/by-karvo"; then
    echo "the imported descriptions differ from what unzip printed:" >&2
    diff "$work/by-unzip" "$work/by-karvo" | head -n 10 >&2
    exit 1
fi

speedups=() cpu_speedups=()
for j in "${!karvo_wall[@]}"; do
    speedups+=("$(awk -v a="${floor_wall[$j]}" -v b="${karvo_wall[$j]}" 'BEGIN { printf "%.2f", a / b }')")
    cpu_speedups+=("$(awk -v a="${floor_cpu[$j]}" -v b="${karvo_cpu[$j]}" 'BEGIN { printf "%.2f", a / b }')")
done
echo "Alt-G over $archives ZIP archives beside one unzip -p per archive, $pairs pairs; the imported lines equal unzip's"
pairs_report "Alt-G, wall" µs "(karvo / floor)" floor_wall karvo_wall
pairs_report "Alt-G, processor (all threads, all children)" µs "(karvo / floor)" floor_cpu karvo_cpu
read -r sm sl sh < <(pairs_stats "${speedups[@]}")
read -r cm cl ch < <(pairs_stats "${cpu_speedups[@]}")
echo "Alt-G is $sm (${sl}-${sh}) times faster than unzip in wall time, $cm (${cl}-${ch}) in processor time; goal 5"
