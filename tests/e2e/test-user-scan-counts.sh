#!/usr/bin/env bash
# What the nightly check and the scans of the editor ask of the file system,
# counted by strace in two areas of 20,000 files each, whose lists name
# every file but ten (with a second line each) and five files that are
# gone; the first area holds besides a listed directory, a listed FIFO and
# three listed links (two to files, one to nothing):
# - `karvo --check` reads each directory's names once (its getdents64 calls
#   at most those of one plain read of each and a few for the program's
#   own small directories) and stats no listed file (the stats of the whole
#   run stay below 150, whatever the number of files), and reports the
#   directory, the FIFO and the dead link as missing, the links to files
#   not;
# - in the editor, opening the first area, Mark non-existing and Find new
#   read its names three times in all and stat the listed files once (by
#   the open), the links and the ten new files.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot run here"
    exit 77
fi

karvo=$(e2e_binary karvo)
makefilecfg=$(e2e_binary karvo_makefilecfg)
bbs=$E2E_TMP/bbs
files=20000
mkdir -p "$bbs/pb"
: > "$bbs/areas.txt"
for area in a1 a2; do
    dir=$bbs/$area
    mkdir -p "$dir"
    (cd "$dir" && seq -f 'F%07g.ZIP' 0 $(( files - 1 )) | xargs touch)
    awk -v n=$(( files - 10 )) 'BEGIN {
        for (i = 0; i < n; i++)
            printf "F%07d.ZIP [00] A description of file %d\r\n+ and its second line\r\n", i, i
        for (i = 0; i < 5; i++)
            printf "GONE%d.ZIP [00] a file that is gone\r\n", i }' > "$dir/FILES.BBS"
    echo "Area $area|C:\\$area\\FILES.BBS|C:\\$area\\" >> "$bbs/areas.txt"
done
mkdir "$bbs/a1/SUBDIR.ZIP"
mkfifo "$bbs/a1/FIFO.ZIP"
ln -s F0000001.ZIP "$bbs/a1/LINK1.ZIP"
ln -s F0000002.ZIP "$bbs/a1/LINK2.ZIP"
ln -s nowhere "$bbs/a1/DEAD.ZIP"
printf '%s [00] listed\r\n' SUBDIR.ZIP FIFO.ZIP LINK1.ZIP LINK2.ZIP DEAD.ZIP >> "$bbs/a1/FILES.BBS"
"$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"
environment=(PB="$bbs/pb" KARVO_DRIVE_C="$bbs" XDG_CONFIG_HOME="$E2E_TMP/config" HOME="$E2E_TMP")

# A build that shows the About box over the first list gets it closed.
close_about() {
    sleep 0.5
    if e2e_shows "$1" "═ About ═"; then
        e2e_send "$1" Escape
        e2e_wait_gone "$1" "═ About ═"
    fi
}

count() {
    awk -v calls="$2" 'BEGIN { n = split(calls, c, ","); for (i = 1; i <= n; i++) want[c[i]] = 1 }
        ($NF in want) && $4 ~ /^[0-9]+$/ { total += $4 } END { print total + 0 }' "$1"
}
stats=stat,lstat,fstat,newfstatat,statx,fstatat64

# One plain read of each directory.
strace -c -e trace=getdents64 -o "$E2E_TMP/floor1" ls -f "$bbs/a1" > /dev/null
strace -c -e trace=getdents64 -o "$E2E_TMP/floor2" ls -f "$bbs/a2" > /dev/null
floor1=$(count "$E2E_TMP/floor1" getdents64)
floor2=$(count "$E2E_TMP/floor2" getdents64)
[ "$floor1" -gt 0 ] && [ "$floor2" -gt 0 ] || e2e_fail "the plain reads were not counted"

# The nightly check.
status=0
env "${environment[@]}" strace -f -c -o "$E2E_TMP/check.counts" "$karvo" --check > "$E2E_TMP/report" 2>&1 || status=$?
[ "$status" = 1 ] || e2e_fail "the check ended with status $status, not 1 (differences): $(head -n 5 "$E2E_TMP/report")"
report=$(cat "$E2E_TMP/report")
for area in a1 a2; do
    [ "$(grep -c $'\tArea '$area$'\tnew\t' <<< "$report")" = 10 ] || e2e_fail "the check does not report ten new files in $area"
done
missing1=$(grep $'\tArea a1\tmissing\t' <<< "$report" | cut -f4 | sort | tr '\n' ' ')
[ "$missing1" = "DEAD.ZIP FIFO.ZIP GONE0.ZIP GONE1.ZIP GONE2.ZIP GONE3.ZIP GONE4.ZIP SUBDIR.ZIP " ] ||
    e2e_fail "the check reports as missing in a1: $missing1"
reads=$(count "$E2E_TMP/check.counts" getdents64)
stated=$(count "$E2E_TMP/check.counts" "$stats")
echo "--check of two areas of $files files: $reads getdents64 calls (plain reads: $floor1 + $floor2), $stated stats"
[ "$reads" -le $(( floor1 + floor2 + 12 )) ] || e2e_fail "$reads getdents64 calls: more than one read of each directory"
[ "$stated" -lt 150 ] || e2e_fail "$stated stats: the check stats listed files"

# The editor: open the first area, Mark non-existing, Find new, quit
# without saving.
e2e_start counts "cd '$bbs' && strace -f -c -o '$E2E_TMP/editor.counts' '$karvo'" "${environment[@]}" ASAN_OPTIONS=detect_leaks=0
e2e_wait counts "Open filelist" 20
user_choose_area counts 0
lines=$(( (files - 10) * 2 + 5 + 5 + 1 ))
e2e_wait counts "line 1 of $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<< "$lines")" 20
close_about counts
e2e_send counts M-q
e2e_send counts End
e2e_wait counts "DEAD.ZIP" 20
user_wait_until 20 "Mark non-existing did not mark DEAD.ZIP" user_row_is_marked counts "DEAD.ZIP"
e2e_send counts M-a
e2e_wait counts "of $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<< $(( lines + 10 )))" 20
user_quit_without_saving counts
reads=$(count "$E2E_TMP/editor.counts" getdents64)
stated=$(count "$E2E_TMP/editor.counts" "$stats")
echo "open, Mark non-existing and Find new among $files files: $reads getdents64 calls (one plain read: $floor1), $stated stats"
[ "$reads" -le $(( floor1 * 3 + 20 )) ] || e2e_fail "$reads getdents64 calls: more than three reads of the directory"
# The listed files are stated by the open alone: $files - 10 of them, the
# two links besides (each stated by each read, whose kind it does not
# tell), the ten new files, and what the program's start and quit take.
[ "$stated" -le $(( files - 10 + 400 )) ] || e2e_fail "$stated stats: more than the open's one for each listed file"
echo "PASS"
