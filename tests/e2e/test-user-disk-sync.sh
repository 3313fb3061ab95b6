#!/usr/bin/env bash
# The sysop keeps the lists in step with the disk: new uploads get entries
# with Alt-A, entries whose file is gone are marked with Alt-Q, and Alt-D
# deletes the marked lines, with their files on Yes (a file that cannot be
# erased is shown under "Strange files") and without them on No.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=sync
user_start_on_area $s 4 "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area"
demo=$(user_demo $s)
upload=$demo/d/upload
utils=$demo/c/files/utils
today=$(user_today)

# Two uploads arrive; Alt-A appends them at the end with today's date.
printf 'first upload\r\n' > "$upload/sysop1.txt"
head -c 3000 /dev/zero > "$upload/SYSOP2.DOC"
e2e_send $s M-a
e2e_wait $s "sysop1.txt   $today   1k [00] No description available"
e2e_expect $s "SYSOP2.DOC   $today   3k [00] No description available"
screen=$(e2e_capture $s)
last_rows=$(grep -E '^║[^ ]' <<< "$screen" | tail -n 5)
grep -qF "sysop1.txt" <<< "$last_rows" && grep -qF "SYSOP2.DOC" <<< "$last_rows" ||
    e2e_fail "the new entries are not at the end of the list"
welcome=$(grep -nF "WELCOME.TXT" <<< "$screen" | cut -d: -f1)
first_new=$(grep -m 1 -nE "sysop1.txt|SYSOP2.DOC" <<< "$screen" | cut -d: -f1)
[ "$first_new" -gt "$welcome" ] || e2e_fail "a new entry stands above the listed ones"
# A second Alt-A finds nothing more.
e2e_send $s M-a
user_sync $s
[ "$(e2e_capture $s | grep -c 'sysop1.txt')" = 1 ] || e2e_fail "a second Alt-A added sysop1.txt again"
e2e_send $s F2
user_wait_saved "$upload/FILES.BBS"
user_expect_line "$upload/FILES.BBS" "sysop1.txt   [00] No description available"
user_expect_line "$upload/FILES.BBS" "SYSOP2.DOC   [00] No description available"

# Sysop utilities: LISTEDIT.ZIP vanishes from the disk. Alt-Q marks it with
# its two continuation lines, and PKZ204G.EXE (missing from the start).
user_open_area $s 0 "LISTEDIT.ZIP 14/03/96"
rm "$utils/listedit.zip"
e2e_send $s M-q
user_wait_until 5 "Alt-Q did not mark LISTEDIT.ZIP" user_row_is_marked $s "LISTEDIT.ZIP"
user_expect_marked $s "LISTEDIT.ZIP" "Opens every area of the BBS" "marks the missing ones." \
    "PKZ204G.EXE" "(shows as missing)"
user_expect_unmarked $s "UTILS.ARJ" "(the list names it in upper case" "README.TXT" "BIGFILE.DAT" "Sysop utilities  ·"

# README.TXT (on disk) is marked as well; Alt-D and Yes: the lines go,
# readme.txt is erased, the list is saved with it at once, and the two
# missing files are strange files.
e2e_send $s Home
for _ in $(seq 11); do e2e_send $s Down; done
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark README.TXT" user_row_is_marked $s "README.TXT"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "Strange files"
e2e_expect $s "    LISTEDIT.ZIP"
e2e_expect $s "    PKZ204G.EXE"
e2e_expect_not $s "README.TXT"
[ ! -e "$utils/readme.txt" ] || e2e_fail "Yes did not erase readme.txt"
for kept in Utils.arj TOOLS.ARC docs.lzh bigfile.dat fixme.txt; do
    [ -f "$utils/$kept" ] || e2e_fail "Yes erased $kept, which was not marked"
done
e2e_send $s Enter
e2e_wait_gone $s "Strange files"
user_expect_no_line_with "$utils/FILES.BBS" "README.TXT"
e2e_expect_not $s "LISTEDIT.ZIP"
e2e_expect_not $s "PKZ204G.EXE"
e2e_expect_not $s "(shows as missing)"
e2e_expect $s "UTILS.ARJ    14/03/96"

# BIGFILE.DAT is marked and deleted with No: the line goes, the file stays.
# Lines now: 4 header lines, UTILS.ARJ and its continuation, TOOLS.ARC,
# DOCS.LZH, BIGFILE.DAT.
e2e_send $s Home
for _ in $(seq 8); do e2e_send $s Down; done
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark BIGFILE.DAT" user_row_is_marked $s "BIGFILE.DAT"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s n
e2e_wait_gone $s "Delete the selected files also from"
e2e_wait_gone $s "BIGFILE.DAT"
e2e_expect_not $s "Strange files"
[ -f "$utils/bigfile.dat" ] || e2e_fail "No erased bigfile.dat"

# Cancel changes nothing.
e2e_send $s M-m
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s Escape
e2e_wait_gone $s "Delete the selected files also from"
e2e_expect $s "FIXME.TXT    14/03/96"
[ -f "$utils/fixme.txt" ] || e2e_fail "Cancel erased fixme.txt"

# Quit: the lines deleted without their files are not saved; the list on
# disk still names BIGFILE.DAT but none of the erased files.
user_quit_without_saving $s
user_expect_line "$utils/FILES.BBS" "BIGFILE.DAT  [00] A file of 50,000 bytes: shows 49k"
user_expect_no_line_with "$utils/FILES.BBS" "README.TXT"
echo "PASS"
