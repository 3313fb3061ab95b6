#!/usr/bin/env bash
# The sysop deletes the wrong entry of a real list and takes it back with
# Ctrl-U, then by the Window menu's Undo (Alt-W as Escape and W, then U, each
# a key of its own); with nothing left to undo karvo says so. The right
# entry deleted and F2 pressed, the list on disk is byte for byte what a
# karvo that never saw the wrong Del saves; after the save Ctrl-U has
# nothing to undo.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=undo
karvo=$(e2e_binary karvo)
area=$E2E_TMP/area
mkdir -p "$area"
original=$E2E_REPO/tests/fixtures/real-lists/03-expanding-bbs-1995.bbs
cp "$original" "$area/FILES.BBS"
e2e_start $s "cd '$area' && '$karvo' FILES.BBS"
e2e_wait $s "line 1 of 1,247" 20

# Line 6 is 4CAST104.ZIP (four lines), line 10 4CORNR11.ZIP (three).
e2e_send $s Down Down Down Down Down
e2e_wait $s "line 6 of 1,247"
e2e_send $s DC
e2e_wait_gone $s "4CAST104.ZIP"
e2e_wait $s "line 6 of 1,243"
e2e_send $s C-u
e2e_wait $s "4CAST104.ZIP"
e2e_wait $s "line 6 of 1,247"
e2e_expect $s "Please consult the documentation of this"
# Back to the list as read: nothing to undo, and nothing to save.
e2e_send $s C-u
e2e_wait $s "There is nothing to undo: the lines"
e2e_expect $s "are as they were read."
e2e_send $s Enter
e2e_wait_gone $s "There is nothing to undo"

# The same through the menu, each key on its own.
e2e_send $s DC
e2e_wait_gone $s "4CAST104.ZIP"
e2e_send $s Escape
e2e_send $s w
e2e_wait $s "Undo"
e2e_send $s u
e2e_wait $s "4CAST104.ZIP"
e2e_wait $s "line 6 of 1,247"

# The right one: 4CORNR11.ZIP, saved with F2.
e2e_send $s Down Down Down Down
e2e_wait $s "line 10 of 1,247"
e2e_expect $s "4CORNR11.ZIP"
e2e_send $s DC
e2e_wait_gone $s "4CORNR11.ZIP"
e2e_send $s F2
user_wait_until 10 "F2 did not save the list" eval '! cmp -s "$area/FILES.BBS" "$original"'
! grep -q "^4CORNR11.ZIP" "$area/FILES.BBS" || e2e_fail "the deleted entry is still in the saved list"
grep -q "^4CAST104.ZIP" "$area/FILES.BBS" || e2e_fail "the undone entry is not in the saved list"
backup=$(find "$area" -maxdepth 1 -iname files.bak)
cmp -s "$backup" "$original" || e2e_fail "the backup is not the list as it was"
e2e_send $s C-u
e2e_wait $s "There is nothing to undo: the lines"
e2e_expect $s "are as they were saved."
e2e_send $s Enter
e2e_wait_gone $s "There is nothing to undo"
e2e_expect_not $s "4CORNR11.ZIP"

user_quit $s

# The same list with only the right Del, in a karvo of its own.
r=undoref
reference=$E2E_TMP/reference
mkdir -p "$reference"
cp "$original" "$reference/FILES.BBS"
e2e_start $r "cd '$reference' && '$karvo' FILES.BBS"
e2e_wait $r "line 1 of 1,247" 20
e2e_send $r Down Down Down Down Down Down Down Down Down
e2e_wait $r "line 10 of 1,247"
e2e_send $r DC
e2e_wait_gone $r "4CORNR11.ZIP"
e2e_send $r F2
user_wait_until 10 "F2 did not save the reference list" eval '! cmp -s "$reference/FILES.BBS" "$original"'
user_quit $r
cmp "$area/FILES.BBS" "$reference/FILES.BBS" || e2e_fail "the list saved after the undo differs from one never undone"
echo "test-user-undo: ok"
