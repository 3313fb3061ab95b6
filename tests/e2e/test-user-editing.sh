#!/usr/bin/env bash
# The sysop edits lines: Enter on an entry opens the File description
# dialog, where a new name renames the file on disk and a new counter and a
# description of several lines (typed with word wrap on) rebuild the rows
# with the file's current date and size; Cancel changes nothing; F2 writes
# the list, which reads back the same; Enter on a comment edits it; Ins and
# Del insert and delete lines.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=edit
user_start_on_area $s 4 "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area"
demo=$(user_demo $s)
upload=$demo/d/upload
today=$(user_today)
list_before=$(cat "$upload/FILES.BBS")

# Lines: 0 and 1 comments, 2 empty, 3 WELCOME.TXT, 4 the closing empty line.
e2e_send $s Home Down Down Down Enter
e2e_wait $s "File description"
e2e_expect $s "Filename         WELCOME.TXT"
e2e_expect $s "Downloadcounter  1 "
e2e_expect $s "Description     Welcome to the upload area"
# Cancel leaves everything as it was: closing asks nothing.
e2e_send $s Escape
e2e_wait_gone $s "File description"
e2e_expect $s "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area"
e2e_send $s M-F3
e2e_wait $s "Open filelist"
e2e_expect_not $s "Save it?"
[ "$(cat "$upload/FILES.BBS")" = "$list_before" ] || e2e_fail "Cancel changed the list on disk"
user_choose_area $s 4
e2e_wait $s "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area"
# The file changes on disk after the list was read: the row keeps the old
# figures until the entry is rebuilt.
head -c 5000 /dev/zero > "$upload/welcome.txt"

e2e_send $s Home Down Down Down Enter
e2e_wait $s "File description"
# The focus starts in the description; Shift-Tab twice reaches the name.
e2e_send $s BTab BTab
e2e_type $s "HELLO.TXT"
e2e_send $s Tab
e2e_type $s "42"
e2e_send $s Tab C-y C-o w
e2e_type $s "A greeting for every new caller of this board, to read before anything else"
e2e_send $s Enter
e2e_type $s "Second line"
e2e_wait $s "Description     A greeting for every new caller of this board,"
e2e_expect $s "                 to read before anything else"
# Tab moves on from the editor to OK, as in any dialog.
e2e_send $s Tab Enter
e2e_wait_gone $s "File description"
e2e_wait $s "HELLO.TXT    $today   5k [42] A greeting for every new caller of this board,"
e2e_expect $s "                                to read before anything else"
e2e_expect $s "                                Second line"
e2e_expect_not $s "WELCOME.TXT"
[ -f "$upload/HELLO.TXT" ] || e2e_fail "welcome.txt was not renamed to HELLO.TXT: $(ls "$upload")"
[ -z "$(find "$upload" -iname 'welcome.txt')" ] || e2e_fail "the old file is still there"
[ "$(stat -c %s "$upload/HELLO.TXT")" = 5000 ] || e2e_fail "the renamed file lost its contents"

# Enter on a comment edits it in its own dialog.
e2e_send $s Home Enter
e2e_wait $s "Edit comment"
e2e_type $s "Fresh uploads"
e2e_send $s Enter
e2e_wait_gone $s "Edit comment"
e2e_wait $s "║ Fresh uploads   "

# F2 writes the list; opened again it shows the same rows.
e2e_send $s F2
user_wait_saved "$upload/FILES.BBS"
user_expect_line "$upload/FILES.BBS" " Fresh uploads"
user_expect_line "$upload/FILES.BBS" "HELLO.TXT    [42] A greeting for every new caller of this board,"
user_expect_no_line_with "$upload/FILES.BBS" "WELCOME"
rows_before=$(e2e_capture $s | sed -n '2,24p')
e2e_send $s M-F3
e2e_wait $s "Open filelist"
user_choose_area $s 4
e2e_wait $s "HELLO.TXT    $today   5k [42]"
rows_after=$(e2e_capture $s | sed -n '2,24p')
[ "$rows_before" = "$rows_after" ] ||
    e2e_fail "the list read back differs:$(diff <(echo "$rows_before") <(echo "$rows_after"))"

# A new name that another file has is refused: neither file is touched.
newtool=$(cat "$upload/newtool.txt")
e2e_send $s Home Down Down Down Enter
e2e_wait $s "File description"
e2e_send $s BTab BTab
e2e_type $s "newtool.txt"
e2e_send $s Tab Tab Tab Enter
e2e_wait $s "Error renaming HELLO.TXT to"
e2e_expect $s "newtool.txt (File exists). The name"
e2e_send $s Enter
e2e_wait_gone $s "Error renaming"
e2e_wait $s "HELLO.TXT    $today   5k [42] A greeting for every new caller of this board,"
[ "$(cat "$upload/newtool.txt")" = "$newtool" ] || e2e_fail "the refused rename replaced newtool.txt"
[ "$(stat -c %s "$upload/HELLO.TXT")" = 5000 ] || e2e_fail "the refused rename lost HELLO.TXT"

# Ins on HELLO.TXT (line 3) puts an empty line there and moves the entry
# down; Del on its last continuation line deletes the whole entry, and the
# file stays on disk.
e2e_send $s Home Down Down Down Insert
deadline=$(( $(e2e_now_ms) + 5000 ))
until [[ "$(user_row $s 6)" == ║HELLO.TXT* ]]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "HELLO.TXT did not move down: $(user_row $s 6)"
    sleep 0.05
done
[[ "$(user_row $s 5)" =~ ^║\ +[▒■▼▲]$ ]] || e2e_fail "Ins did not insert an empty line at HELLO.TXT: $(user_row $s 5)"
e2e_send $s Down Down Down Delete
e2e_wait_gone $s "HELLO.TXT"
e2e_expect_not $s "Second line"
e2e_expect_not $s "to read before anything else"
e2e_expect $s "║ that lie in the directory but are not listed yet."
[ -f "$upload/HELLO.TXT" ] || e2e_fail "Del erased the file"

user_quit_without_saving $s
echo "PASS"
