#!/usr/bin/env bash
# Messages as a sysop reads them. A KARVO.CTL whose group lacks its "]":
# before the screen is taken, karvo names the file's path, the line and
# what is wrong, says that Enter goes on, and goes on with the other
# groups. On a copy of a real list, Alt-I on an archive without a
# description names the archive and what it lacks; and with the list opened
# by its host path, a message names the file by that path, with "/" only.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
command -v zip >/dev/null || { echo "zip is not installed (Debian package zip)"; exit 77; }

real_list=$E2E_REPO/tests/fixtures/real-lists/02-gus-archive.bbs
[ -f "$real_list" ] || e2e_fail "the real list 02-gus-archive.bbs is missing from the fixtures"

# karvo reads the KARVO.CTL beside its program: a copy of the program gets
# one of its own, so the build's stays as it is.
bin=$E2E_TMP/bin
mkdir -p "$bin"
cp "$(e2e_binary karvo)" "$bin/karvo"
printf 'ZIP=\r\nunzip -o -j -C %%archive %%filelist\r\nunzip -l %%archive\r\nARJ=\r\narj e -y %%archive !%%ctlfile\r\narj l %%archive\r\n]\r\n' \
    > "$bin/KARVO.CTL"

demo=$E2E_TMP/msg-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
mapfile -t environment < "$demo/karvo.env"
new=$demo/c/files/new
{
    printf 'ODD.ZIP      An upload without a description inside\r\n'
    printf 'NOTES.TXT    Plain text, no archive\r\n'
    cat "$real_list"
} > "$new/FILES.BBS"
printf 'readme\r\n' > "$E2E_TMP/README.TXT"
(cd "$E2E_TMP" && zip -q "$new/ODD.ZIP" README.TXT) || e2e_fail "zip could not make ODD.ZIP"
printf 'notes\r\n' > "$new/NOTES.TXT"

s=msg
e2e_start $s "cd '$demo' && '$bin/karvo'" "${environment[@]}"
e2e_wait $s "Press Enter to go on."
e2e_expect $s "Error in $bin/KARVO.CTL, line 4:"
e2e_expect $s "found \"ARJ=\"; the group is not used:"
e2e_expect $s "    ARJ="
e2e_expect_not $s "Open filelist"
e2e_send $s Enter
# The four lines after the bad group are read as the next group, which
# lacks its "]" too: the file ends first.
e2e_wait $s "the file ends before the"
e2e_send $s Enter
e2e_wait $s "Open filelist"
user_choose_area $s 3
e2e_wait $s "ODD.ZIP"
e2e_send $s Home M-i
e2e_wait $s "ODD.ZIP holds no FILE_ID.DIZ or"
e2e_expect $s "DESC.SDI."
e2e_expect_not $s "Cannot open"
e2e_send $s Enter
e2e_wait_gone $s "holds no FILE_ID.DIZ"
# The area's paths are the DOS ones it was configured with.
e2e_send $s Down F4
e2e_wait $s "Cannot identify"
box=$(e2e_capture $s | grep -F '║' | sed 's/^[^║]*║ *//; s/ *║[^║]*$//' | paste -sd' ' | tr -s ' ')
grep -qF -- 'Cannot identify C:\FILES\NEW\NOTES.TXT as a known archive.' <<< "$box" ||
    e2e_fail "the message does not name C:\FILES\NEW\NOTES.TXT: $box"
e2e_send $s Enter
e2e_wait_gone $s "Cannot identify"
user_quit $s

# A copy of the list outside every area, opened by its host path: its
# files are named by host paths.
elsewhere=$E2E_TMP/elsewhere
mkdir -p "$elsewhere"
cp "$new/FILES.BBS" "$new/NOTES.TXT" "$elsewhere/"
h=host
e2e_start $h "cd '$demo' && '$bin/karvo' '$elsewhere/FILES.BBS'" "${environment[@]}"
e2e_wait $h "Press Enter to go on."
e2e_send $h Enter
e2e_wait $h "the file ends before the"
e2e_send $h Enter
e2e_wait $h "NOTES.TXT"
e2e_send $h Home Down F4
e2e_wait $h "Cannot identify"
# The box's text, its wrapped rows joined.
box=$(e2e_capture $h | grep -F '║' | sed 's/^[^║]*║ *//; s/ *║[^║]*$//' | paste -sd' ' | tr -s ' ')
# (A path longer than the box's row is broken inside it.)
grep -qF -- "Cannotidentify${elsewhere}/NOTES.TXTasaknownarchive." <<< "${box// /}" ||
    e2e_fail "the message does not name $elsewhere/NOTES.TXT: $box"
if grep -qF -- '\' <<< "$box"; then e2e_fail "a host path in a message holds a \\: $box"; fi
e2e_send $h Enter
e2e_wait_gone $h "Cannot identify"
user_quit $h
echo "PASS"
