#!/usr/bin/env bash
# The sysop reorganises areas: marked entries go to another area with Alt-B
# (across drives C: to D: by copy, on one drive by rename), their files
# going along; Ctrl-Ins and Shift-Ins copy lines between windows; Alt-V
# moves a marked block within a list; Alt-F4 inserts a text file as
# description lines and offers to erase it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=move
user_start_on_area $s 1 "TETRIS.ZIP   05/03/94   1k [23]"
demo=$(user_demo $s)
games=$demo/c/files/games
utils=$demo/c/files/utils
upload=$demo/d/upload

# Games lines: 0-3 header, 4 TETRIS.ZIP, 5 CHESS.ZIP and 6, 7 its
# continuations, 8 DOOM19S.ZIP, 9 SPACEWAR.EXE.
e2e_send $s Home Down Down Down Down M-m M-m
user_wait_until 5 "Alt-M did not mark CHESS.ZIP with its continuation lines" user_row_is_marked $s "and a » sign"
user_expect_marked $s "TETRIS.ZIP" "CHESS.ZIP" "two continuation lines"
user_expect_unmarked $s "DOOM19S.ZIP"

# Alt-B to Uploads (drive D): its window opens with the two entries at the
# end, and the files move there by copy, keeping their dates; both lists
# are saved with the files at once.
e2e_send $s M-b
e2e_wait $s "Move to area"
user_choose_area $s 4
user_wait_regex $s "╔═\[■\]═+ Uploads \(drive D\) ═+2═"
e2e_wait $s "TETRIS.ZIP   05/03/94   1k [23] Falling blocks, the classic. Très amusant."
e2e_expect $s "CHESS.ZIP    05/03/94   1k [08] Chess against the computer"
e2e_expect $s "                                and a » sign and a ½ sign in code page 437"
screen=$(e2e_capture $s)
welcome=$(grep -nF "WELCOME.TXT" <<< "$screen" | cut -d: -f1)
tetris=$(grep -nF "TETRIS.ZIP" <<< "$screen" | cut -d: -f1)
[ "$tetris" -gt "$welcome" ] || e2e_fail "the moved entries are not appended after WELCOME.TXT"
for file in TETRIS.ZIP CHESS.ZIP; do
    found=$(find "$upload" -maxdepth 1 -iname "$file")
    [ -n "$found" ] || e2e_fail "$file is not in $upload: $(ls "$upload")"
    [ "$(date -r "$found" +%F)" = 1994-03-05 ] || e2e_fail "$file lost its date in the move"
    [ -z "$(find "$games" -maxdepth 1 -iname "$file")" ] || e2e_fail "$file is still in $games"
done
user_expect_line "$upload/FILES.BBS" "TETRIS.ZIP   [23] Falling blocks, the classic. Très amusant."
user_expect_line "$upload/FILES.BBS" "CHESS.ZIP    [08] Chess against the computer"
user_expect_no_line_with "$games/FILES.BBS" "TETRIS.ZIP"
user_expect_no_line_with "$games/FILES.BBS" "CHESS.ZIP"
# The games window lost the lines.
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+1═"
e2e_expect_not $s "TETRIS.ZIP"
e2e_expect_not $s "two continuation lines"
e2e_expect $s "DOOM19S.ZIP"

# On one drive: SPACEWAR.EXE (now line 5) to Sysop utilities, not open yet,
# whose directory has an older spacewar.exe: OK on the question replaces it.
printf 'an older copy\r\n' > "$utils/spacewar.exe"
spacewar=$(cat "$games/spacewar.exe")
e2e_send $s Home Down Down Down Down Down M-m
user_wait_until 5 "Alt-M did not mark SPACEWAR.EXE" user_row_is_marked $s "SPACEWAR.EXE"
e2e_send $s M-b
e2e_wait $s "Move to area"
user_choose_area $s 0
e2e_wait $s "This file already exists in that"
e2e_expect $s "SPACEWAR.EXE"
e2e_send $s Enter
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+3═"
e2e_wait $s "SPACEWAR.EXE 05/03/94   1k [00] Space war for two players, no counter"
[ -n "$(find "$utils" -maxdepth 1 -iname spacewar.exe)" ] || e2e_fail "spacewar.exe is not in $utils"
[ -z "$(find "$games" -maxdepth 1 -iname spacewar.exe)" ] || e2e_fail "spacewar.exe is still in $games"
[ "$(cat "$(find "$utils" -maxdepth 1 -iname spacewar.exe)")" = "$spacewar" ] ||
    e2e_fail "the older spacewar.exe in $utils was not replaced by the moved one"
[ "$(find "$utils" -maxdepth 1 -iname spacewar.exe | wc -l)" = 1 ] || e2e_fail "two spacewar.exe in $utils"

# Ctrl-Ins on README.TXT (line 11) here, Shift-Ins at the top of Uploads:
# the row is built anew there, where the file is missing.
e2e_send $s Home
for _ in $(seq 11); do e2e_send $s Down; done
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark README.TXT" user_row_is_marked $s "README.TXT"
e2e_send $s C-IC
e2e_send $s M-2
user_wait_regex $s "╔═\[■\]═+ Uploads \(drive D\) ═+2═"
e2e_send $s Home S-IC
e2e_wait $s "README.TXT      <MISSING>  [99] Read me first!"
[[ "$(user_row $s 2)" == "║README.TXT      <MISSING>  [99] Read me first!"* ]] ||
    e2e_fail "the pasted line is not at the top: $(user_row $s 2)"
e2e_expect $s "║ Uploads waiting for the sysop."
e2e_send $s M-3
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+3═"
e2e_expect $s "README.TXT   14/03/96   1k [99] Read me first!"
[ -f "$utils/readme.txt" ] || e2e_fail "copying the line touched readme.txt"

# Alt-V in Uploads: lines now 0 README.TXT, 1-2 comments, 3 empty,
# 4 WELCOME.TXT, 5 empty, 6 TETRIS.ZIP, 7 CHESS.ZIP with 8 and 9. The CHESS
# block goes to line 1.
e2e_send $s M-2
user_wait_regex $s "╔═\[■\]═+ Uploads \(drive D\) ═+2═"
e2e_send $s Home
for _ in $(seq 7); do e2e_send $s Down; done
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark CHESS.ZIP" user_row_is_marked $s "CHESS.ZIP"
e2e_send $s Home Down M-v
deadline=$(( $(e2e_now_ms) + 5000 ))
until [[ "$(user_row $s 3)" == ║CHESS.ZIP* ]]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Alt-V did not move CHESS.ZIP to line 1: $(user_row $s 3)"
    sleep 0.05
done
[[ "$(user_row $s 4)" == *"two continuation lines with leading blanks"* ]] &&
    [[ "$(user_row $s 5)" == *"and a » sign"* ]] &&
    [[ "$(user_row $s 6)" == "║ Uploads waiting for the sysop."* ]] ||
    e2e_fail "the moved block is not whole before the comments:$(printf '\n'; e2e_capture $s | sed -n 3,8p)"
[ "$(e2e_capture $s | grep -c 'CHESS.ZIP')" = 1 ] || e2e_fail "CHESS.ZIP shows twice after Alt-V"

# Alt-F4 on TETRIS.ZIP (line 9): the file's lines become its description,
# and OK on the question erases the file.
printf 'Line one of the text\r\nLine two of the text\r\n' > "$upload/desc.txt"
e2e_send $s Home
for _ in $(seq 9); do e2e_send $s Down; done
e2e_send $s M-F4
e2e_wait $s "Select file"
e2e_expect $s "File to insert"
e2e_type $s 'D:\UPLOAD\DESC.TXT'
e2e_send $s Enter
e2e_wait $s "Insert as file-description or as comment?"
e2e_send $s d
e2e_wait $s "Erase file from disk?"
e2e_send $s Enter
e2e_wait_gone $s "Erase file from disk?"
screen=$(e2e_capture $s)
tetris=$(grep -nF "║TETRIS.ZIP" <<< "$screen" | cut -d: -f1)
[ "$(sed -n "$((tetris + 1))p" <<< "$screen")" = "║                                Line one of the text                          ▒" ] &&
    [[ "$(sed -n "$((tetris + 2))p" <<< "$screen")" == "║                                Line two of the text  "* ]] ||
    e2e_fail "the text is not under TETRIS.ZIP:$(printf '\n'; sed -n "$tetris,$((tetris + 2))p" <<< "$screen")"
[ ! -e "$upload/desc.txt" ] || e2e_fail "OK did not erase desc.txt"

# Saved, the uploads list holds the moved and inserted lines.
e2e_send $s F2
user_wait_saved "$upload/FILES.BBS"
user_expect_line "$upload/FILES.BBS" "TETRIS.ZIP   [23] Falling blocks, the classic. Très amusant."
user_expect_line "$upload/FILES.BBS" "+Line one of the text"
user_expect_line "$upload/FILES.BBS" "CHESS.ZIP    [08] Chess against the computer"

# The games and utilities lists were saved with their files by Alt-B:
# nothing is left to ask about when quitting.
user_expect_line "$utils/FILES.BBS" "SPACEWAR.EXE [00] Space war for two players, no counter"
user_expect_no_line_with "$games/FILES.BBS" "SPACEWAR.EXE"
user_quit $s
echo "PASS"
