#!/usr/bin/env bash
# The editor holds a change of a real, large list while the night's
# --add-new adds uploads to it: F2 names how many entries were added on
# disk and offers to take them in. Cancel saves nothing and the question
# comes again; "t" takes them in: the list on disk then holds the sysop's
# change and every added entry with its description, the window shows
# them, and nothing is left unsaved. A list then changed otherwise on disk
# is asked about as before, with nothing to take in. Alt-D with the files
# meets a list the night added to as F2 does: the entry is taken in and
# written with the erase.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
command -v zip >/dev/null || { echo "zip is not installed"; exit 77; }

karvo=$(e2e_binary karvo)
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
bbs=$E2E_TMP/bbs
"$E2E_REPO/demo/prepare.sh" "$bbs" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
home=$E2E_TMP/home
mkdir -p "$home/.config/karvo" "$E2E_TMP/tmp"
sed "s|/srv/bbs|$bbs|g" "$E2E_REPO/package/karvo.conf" > "$home/.config/karvo/karvo.conf"
nightly() {
    (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$E2E_TMP/tmp" "$karvo" "$@")
}
# Lines that head an entry: those that begin with neither a blank, a TAB,
# a "+" nor end at once.
entries_in() {
    user_read_list "$1" | grep -c '^[^ 	+]'
}

# The uploads area holds a real list of 6,249 lines; the demo's files in
# it are taken into the list first, so that the night adds only its own.
up=$bbs/d/upload
cp "$E2E_REPO/tests/fixtures/real-lists/08-bfds-dos-utils-big.bbs" "$up/FILES.BBS"
nightly --add-new 6 > /dev/null || e2e_fail "the first --add-new ended with $?"
entries_before=$(entries_in "$up/FILES.BBS")

s=editor
e2e_start $s "cd '$home' && '$karvo' '$up/FILES.BBS'" HOME="$home" TMPDIR="$E2E_TMP/tmp"
e2e_wait $s "of 6,2"
e2e_send $s End
e2e_send $s Insert
e2e_send $s Enter
e2e_wait $s "Edit comment"
e2e_type $s " Added by hand"
e2e_send $s Enter
e2e_wait $s "Added by hand"

# The night: a zip with its FILE_ID.DIZ and two plain files.
src=$E2E_TMP/src
mkdir -p "$src"
printf 'Night Owl tools 1.1\r\nTwo lines of it\r\n' > "$src/FILE_ID.DIZ"
(cd "$src" && zip -q "$up/OWLTOOLS.ZIP" FILE_ID.DIZ)
printf 'late\r\n' > "$up/LATE1.TXT"
printf 'later\r\n' > "$up/LATE2.TXT"
added=$(nightly --add-new 6) || e2e_fail "--add-new beside the editor ended with $?"
[ "$(wc -l <<< "$added")" = 3 ] || e2e_fail "--add-new did not add three files: $added"
cp "$up/FILES.BBS" "$E2E_TMP/after-add-new"

e2e_send $s F2
e2e_wait $s "3 entries were added to"
e2e_expect $s "(LATE1.TXT, LATE2.TXT and 1 more)"
e2e_expect $s "Take them in"
e2e_expect $s "Overwrite"
e2e_send $s Escape
e2e_wait_gone $s "were added to"
cmp -s "$up/FILES.BBS" "$E2E_TMP/after-add-new" || e2e_fail "Cancel changed the list on disk"

e2e_send $s F2
e2e_wait $s "3 entries were added to"
e2e_send $s t
e2e_wait_gone $s "were added to"
user_expect_line "$up/FILES.BBS" "  Added by hand"
user_expect_line "$up/FILES.BBS" "OWLTOOLS.ZIP [00] Night Owl tools 1.1"
user_expect_line "$up/FILES.BBS" "+Two lines of it"
user_expect_line "$up/FILES.BBS" "LATE1.TXT    [00] No description available"
user_expect_line "$up/FILES.BBS" "LATE2.TXT    [00] No description available"
[ "$(entries_in "$up/FILES.BBS")" = $((entries_before + 3)) ] ||
    e2e_fail "the list holds $(entries_in "$up/FILES.BBS") entries, not $((entries_before + 3))"
[ "$(user_read_list "$up/FILES.BBS" | grep -c '^OWLTOOLS.ZIP ')" = 1 ] || e2e_fail "OWLTOOLS.ZIP is listed twice"
# The window shows them at the end of the list, after the sysop's line.
e2e_send $s End
e2e_wait $s "OWLTOOLS.ZIP"
e2e_expect $s "Added by hand"
nightly --check 6 > "$E2E_TMP/check" || true
! grep -qF "$(printf '\tnew\t')" "$E2E_TMP/check" || e2e_fail "--check finds new files after taking them in: $(cat "$E2E_TMP/check")"

# Alt-D with the files while the night added another upload: the delete
# names the entry added and takes it in, so the list written with the
# erase holds both; the file is gone and nothing is left unsaved.
printf 'night\r\n' > "$up/NIGHT2.TXT"
added=$(nightly --add-new 6) || e2e_fail "the second --add-new ended with $?"
[ "$added" != "" ] || e2e_fail "the second --add-new added nothing"
e2e_send $s End Up Up Up
e2e_send $s M-m
user_wait_until 5 "Alt-M did not mark LATE2.TXT" user_row_is_marked $s "LATE2.TXT"
user_expect_unmarked $s "LATE1.TXT" "OWLTOOLS.ZIP"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "1 entry was added to"
e2e_expect $s "it was last saved (NIGHT2.TXT)."
e2e_send $s t
e2e_wait_gone $s "was added to"
e2e_wait $s "NIGHT2.TXT"
[ ! -e "$up/LATE2.TXT" ] || e2e_fail "Alt-D with the files did not erase LATE2.TXT"
[ -e "$up/LATE1.TXT" ] || e2e_fail "Alt-D erased LATE1.TXT, which was not marked"
user_expect_no_line_with "$up/FILES.BBS" "LATE2.TXT"
user_expect_line "$up/FILES.BBS" "NIGHT2.TXT   [00] No description available"
user_expect_line "$up/FILES.BBS" "LATE1.TXT    [00] No description available"
user_expect_line "$up/FILES.BBS" "OWLTOOLS.ZIP [00] Night Owl tools 1.1"
user_expect_line "$up/FILES.BBS" "  Added by hand"
[ "$(entries_in "$up/FILES.BBS")" = $((entries_before + 3)) ] ||
    e2e_fail "after Alt-D the list holds $(entries_in "$up/FILES.BBS") entries, not $((entries_before + 3))"
e2e_capture $s | grep -q '^╚═' || e2e_fail "the list shows unsaved changes after Alt-D took the entry in"

# Changed otherwise: someone removed the first line. Only Overwrite or
# keep; No keeps their list.
e2e_send $s Home
e2e_send $s Insert
e2e_send $s Enter
e2e_wait $s "Edit comment"
e2e_type $s " Second change"
e2e_send $s Enter
e2e_wait $s "Second change"
tail -n +2 "$up/FILES.BBS" > "$E2E_TMP/cut" && mv "$E2E_TMP/cut" "$up/FILES.BBS"
cp "$up/FILES.BBS" "$E2E_TMP/cut-copy"
e2e_send $s F2
e2e_wait $s "has been changed on disk since it"
e2e_expect_not $s "Take them in"
e2e_send $s n
e2e_wait_gone $s "has been changed on disk since it"
cmp -s "$up/FILES.BBS" "$E2E_TMP/cut-copy" || e2e_fail "No changed the list on disk"
user_quit_without_saving $s
echo "PASS"
