#!/usr/bin/env bash
# In an area of 100,000 files, the sysop opens a list of 1000 entries,
# edits one entry in the File description dialog (OK) and saves with F2.
# The program runs under strace, which counts what it asks of the file
# system: the directory's names are read about once (at most 1.5 times as
# many getdents64 calls as one plain read of the directory) and the files
# are stated about once each that the list names (at most 3,500 stats for
# the whole run, start and quit included).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot run here"
    exit 77
fi

s=area
karvo=$(e2e_binary karvo)
demo=$E2E_TMP/$s-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
if [ -f "$E2E_REPO/demo/KARVO.CTL" ]; then
    cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
fi
area=$demo/c/files/new
files=100000 entries=1000
# 100,000 files; the list names every 100th one, with a second line each.
(cd "$area" && seq -f 'f%07g.zip' 0 $(( files - 1 )) | xargs touch)
awk -v n=$entries -v step=$(( files / entries )) 'BEGIN {
    for (i = 0; i < n; i++)
        printf "F%07d.ZIP [00] A description of file %d\r\n+ and its second line\r\n", i * step, i }' > "$area/FILES.BBS"

# The floor: getdents64 calls of one plain read of the directory.
floor=$(strace -c -e trace=getdents64 -o "$E2E_TMP/floor" ls -f "$area" > /dev/null && \
    awk '$NF == "getdents64" { print $4 }' "$E2E_TMP/floor")
[ -n "$floor" ] && [ "$floor" -gt 0 ] || e2e_fail "the plain read was not counted"

mapfile -t environment < "$demo/karvo.env"
# LeakSanitizer cannot run under ptrace.
e2e_start $s "cd '$demo' && strace -f -c -o '$E2E_TMP/counts' '$karvo'" "${environment[@]}" ASAN_OPTIONS=detect_leaks=0
e2e_wait $s "Open filelist" 20
user_choose_area $s 3
e2e_wait $s "F0000000.ZIP" 20
e2e_expect $s "line 1 of 2,001"
e2e_send $s Home Enter
e2e_wait $s "File description"
e2e_type $s "Edited "
# Tab: from the description editor to OK.
e2e_send $s Tab Enter
e2e_wait_gone $s "File description"
e2e_wait $s "Edited A description of file 0"
e2e_send $s F2
user_wait_saved "$area/FILES.BBS"
user_expect_line "$area/FILES.BBS" "F0000000.ZIP [00] Edited A description of file 0"
user_quit $s

count() {
    awk -v calls="$1" 'BEGIN { n = split(calls, c, ","); for (i = 1; i <= n; i++) want[c[i]] = 1 }
        ($NF in want) && $4 ~ /^[0-9]+$/ { total += $4 } END { print total + 0 }' "$E2E_TMP/counts"
}
reads=$(count getdents64)
stats=$(count stat,lstat,fstat,newfstatat,statx,fstatat64)
echo "open, edit and save among $files files: $reads getdents64 calls (one plain read: $floor), $stats stats"
[ $(( reads * 2 )) -le $(( floor * 3 )) ] ||
    e2e_fail "$reads getdents64 calls: more than 1.5 reads of the directory ($floor each)"
[ "$stats" -le 3500 ] || e2e_fail "$stats stats: more than 3,500"
echo "PASS"
