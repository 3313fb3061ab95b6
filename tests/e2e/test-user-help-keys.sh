#!/usr/bin/env bash
# F1 and the status line name the keys of the place that has the focus, in
# a real terminal, on a copy of a real list: the list window, the archive
# view, the File description dialog's editor and its buttons, F7's search
# field. Keys F1 lists are pressed there as keys of their own and do what
# it says.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
export LC_ALL=C.UTF-8

s=helpkeys
karvo=$(e2e_binary karvo)
area=$E2E_TMP/area
mkdir -p "$area"
# A real list with an entry of ours in front, whose archive is there.
{
    printf 'HELPTEST.ZIP A test archive\r\n'
    cat "$E2E_REPO/tests/fixtures/real-lists/08-bfds-dos-utils-big.bbs"
} > "$area/FILES.BBS"
python3 - "$area/HELPTEST.ZIP" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("README.TXT", "read me\r\n")
    z.writestr("FILE_ID.DIZ", "A test archive\r\n")
PY
before=$(sha256sum "$area/FILES.BBS")
e2e_start $s "cd '$area' && '$karvo' FILES.BBS"
e2e_wait $s "line 1 of " 20

help_shows() {
    e2e_send $s F1
    e2e_wait $s "$1"
    local other
    for other in "${@:2}"; do
        e2e_expect_not $s "$other"
    done
    e2e_send $s Escape
    e2e_wait_gone $s "═ Help ═"
}

# The list window: its own keys, on the status line and under F1.
user_wait_regex $s "^ *F1 Help  @X Quit  F2 Save  F7 Search  F4 View  F10 Menu"
help_shows "Keys of the list window" "Keys of the description editor"

# The archive view: F1 names Space and Escape, which do what it says.
e2e_send $s Home
e2e_send $s F4
e2e_wait $s "Extract to"
user_wait_regex $s "^ *F1 Help  Space Mark  Alt-E Extract  Esc Close"
help_shows "Keys of the archive view" "Keys of the list window"
unmarked=$(e2e_capture $s)
e2e_send $s Space
deadline=$(( $(e2e_now_ms) + 5000 ))
until [ "$(e2e_capture $s)" != "$unmarked" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Space marked nothing in the archive view"
    sleep 0.05
done
e2e_send $s Escape
e2e_wait_gone $s "Extract to"

# The File description dialog: the editor's keys without the clipboard and
# find commands it does not have; Ctrl-U, pressed apart from the typing,
# undoes it; on OK the keys of a dialog.
e2e_send $s Enter
e2e_wait $s "File description"
user_wait_regex $s "^ *F1 Help  Tab/Shift-Tab Other field  Ctrl-O T Tab stop  Alt-K OK"
e2e_send $s F1
e2e_wait $s "Keys of the description editor"
pages=""
for page in 1 2 3 4 5; do
    pages+=$(e2e_capture $s)
    e2e_send $s PgDn
    sleep 0.1
done
grep -q "Ctrl-B  *reformat the paragraph" <<< "$pages" || e2e_fail "F1 in the description lacks Ctrl-B"
grep -q "Ctrl-U, Ctrl-Q L  *undo" <<< "$pages" || e2e_fail "F1 in the description lacks Ctrl-U"
! grep -qE "Ctrl-K K|Ctrl-K C|Ctrl-Q F|Ctrl-Q A|Ctrl-L[ ,]" <<< "$pages" ||
    e2e_fail "F1 in the description names keys that do nothing there"
e2e_send $s Escape
e2e_wait_gone $s "═ Help ═"
e2e_send $s End
e2e_type $s "QQ"
e2e_wait $s "A test archiveQQ"
sleep 0.2
e2e_send $s C-u
e2e_wait_gone $s "A test archiveQQ"
e2e_send $s Tab
user_wait_regex $s "^ *F1 Help  Tab/Shift-Tab Other control  Enter Default  Esc Cancel"
help_shows "Keys of a dialog" "Keys of the description editor" "Keys of the list window"
e2e_send $s Escape
e2e_wait_gone $s "File description"

# F7's search field: the keys of a one-line field; Backspace and Escape as
# it says.
e2e_send $s F7
e2e_wait $s "Search"
user_wait_regex $s "^ *F1 Help  Tab/Shift-Tab Other field  Enter OK  Esc Cancel"
help_shows "Keys of a one-line field" "Keys of the list window"
e2e_type $s "zipx"
e2e_wait $s "zipx"
e2e_send $s BSpace
e2e_wait_gone $s "zipx"
e2e_expect $s "zip"
e2e_send $s Escape
user_wait_regex $s "^ *F1 Help  @X Quit  F2 Save"

user_quit $s
[ "$(sha256sum "$area/FILES.BBS")" = "$before" ] || e2e_fail "the list was changed"
echo "ok"
