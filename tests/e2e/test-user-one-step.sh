#!/usr/bin/env bash
# The disk and its lists in one step. Alt-B with the files, Alt-D with the
# files and a rename by Edit line save the lists they changed at once:
# whatever the sysop answers when quitting, the lists on disk name the
# files where they are, and the nightly check finds nothing amiss. A list
# that held earlier unsaved changes is named first; No there changes
# neither a file nor a line.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=onestep
user_start_on_area $s 1 "TETRIS.ZIP   05/03/94   1k [23]"
demo=$(user_demo $s)
games=$demo/c/files/games
utils=$demo/c/files/utils
upload=$demo/d/upload
karvo=$(e2e_binary karvo)
mapfile -t environment < "$demo/karvo.env"

# What the nightly check says (it ends with 1 when it reports something).
nightly_check() {
    (cd "$demo" && env "${environment[@]}" ASAN_OPTIONS=detect_leaks=0 "$karvo" --check 2>&1) || true
}

# Starts karvo again on the same demo and opens the area at INDEX.
start_again() {
    local name=$1 index=$2 text=$3
    e2e_start "$name" "cd '$demo' && '$karvo'" "${environment[@]}"
    e2e_wait "$name" "Open filelist"
    e2e_wait "$name" "  Sysop utilities"
    user_choose_area "$name" "$index"
    e2e_wait "$name" "$text"
}

# --- Alt-B, then quit answering No ------------------------------------------
e2e_send $s Home Down Down Down Down M-m
user_wait_until 5 "Alt-M did not mark TETRIS.ZIP" user_row_is_marked $s "TETRIS.ZIP"
e2e_send $s M-b
e2e_wait $s "Move to area"
user_choose_area $s 4
user_wait_regex $s "╔═\[■\]═+ Uploads \(drive D\) ═+2═"
e2e_wait $s "TETRIS.ZIP   05/03/94   1k [23]"
# Both lists are saved with the move: the frame shows no unsaved change.
e2e_capture $s | grep -q '^╚═' || e2e_fail "the target list shows unsaved changes after the move"
user_expect_line "$upload/FILES.BBS" "TETRIS.ZIP   [23] Falling blocks, the classic. Très amusant."
user_expect_no_line_with "$games/FILES.BBS" "TETRIS.ZIP"
# A change more in Games, dropped when quitting.
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+1═"
e2e_send $s Home Insert
user_sync $s
user_quit_without_saving $s
user_expect_line "$upload/FILES.BBS" "TETRIS.ZIP   [23] Falling blocks, the classic. Très amusant."
user_expect_no_line_with "$games/FILES.BBS" "TETRIS.ZIP"
[ -n "$(find "$upload" -maxdepth 1 -iname TETRIS.ZIP)" ] || e2e_fail "TETRIS.ZIP is not in $upload"
report=$(nightly_check)
! grep -q "TETRIS" <<< "$report" || e2e_fail "the nightly check reports the moved file: $report"

# --- Alt-D with earlier unsaved changes: No, then Yes -----------------------
s=erase
start_again $s 0 "LISTEDIT.ZIP 14/03/96"
cp "$utils/FILES.BBS" "$E2E_TMP/utils-before"
e2e_send $s Home Insert
user_goto_row $s "README.TXT   14/03/96"
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark README.TXT" user_row_is_marked $s "README.TXT"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "has changes not saved yet."
e2e_expect $s 'C:\FILES\UTILS\FILES.BBS'
e2e_send $s n
e2e_wait_gone $s "has changes not saved yet."
user_sync $s
[ -f "$utils/readme.txt" ] || e2e_fail "No to the earlier changes erased readme.txt"
cmp -s "$utils/FILES.BBS" "$E2E_TMP/utils-before" || e2e_fail "No to the earlier changes wrote the list"
user_expect_marked $s "README.TXT"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "has changes not saved yet."
e2e_send $s y
e2e_wait_gone $s "has changes not saved yet."
user_sync $s
[ ! -e "$utils/readme.txt" ] || e2e_fail "Yes did not erase readme.txt"
user_expect_no_line_with "$utils/FILES.BBS" "README.TXT"
# The earlier change (an empty line on top) is saved with it.
[ "$(head -c 2 "$utils/FILES.BBS" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    e2e_fail "the earlier change was not saved with the erase"
e2e_capture $s | grep -q '^╚═' || e2e_fail "the list shows unsaved changes after the erase"

# --- A rename by Edit line -----------------------------------------------------
user_goto_row $s "FIXME.TXT    14/03/96"
e2e_send $s Enter
e2e_wait $s "File description"
e2e_send $s BTab BTab
e2e_type $s "FIXED.TXT"
e2e_send $s Tab Tab Tab Enter
e2e_wait_gone $s "File description"
e2e_wait $s "FIXED.TXT    14/03/96"
[ -f "$utils/FIXED.TXT" ] && [ ! -e "$utils/fixme.txt" ] || e2e_fail "fixme.txt was not renamed: $(ls "$utils")"
user_expect_line "$utils/FILES.BBS" "FIXED.TXT    [5] A one-digit counter and an odd blank"
# A change more, dropped when quitting.
e2e_send $s Home Insert
user_sync $s
user_quit_without_saving $s
user_expect_no_line_with "$utils/FILES.BBS" "README.TXT"
user_expect_no_line_with "$utils/FILES.BBS" "FIXME.TXT"
user_expect_line "$utils/FILES.BBS" "FIXED.TXT    [5] A one-digit counter and an odd blank"
report=$(nightly_check)
! grep -qiE "README|FIXME|FIXED" <<< "$report" || e2e_fail "the nightly check reports an erased or renamed file: $report"
echo "one step: ok"
