#!/usr/bin/env bash
# The sysop works on a copy of a real list whose area also holds what the
# editor must never touch: a read-only file, a directory, a dot-file and a
# FIFO. Nothing of it is erased, moved or renamed, each refusal says why,
# TAB-led description lines and a one-digit counter come back as they were,
# and an OK with nothing changed changes nothing. Then, as an unprivileged
# user, an area whose directory cannot be read and a list that cannot be
# read; and saves whose fsync, link or rename fail (injected with strace):
# the reason is shown and the list stays on disk under its own name.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

real_list=$E2E_REPO/tests/fixtures/real-lists/02-gus-archive.bbs
[ -f "$real_list" ] || e2e_fail "the real list 02-gus-archive.bbs is missing from the fixtures"

s=trust
user_start_on_area $s 0 "LISTEDIT.ZIP"
demo=$(user_demo $s)
new=$demo/c/files/new
list=$new/FILES.BBS
{
    printf 'RO.ZIP read-only file\r\nSUBDIR a directory\r\n.hidden a dot-file\r\nPIPE a FIFO\r\n'
    printf 'ONE.ZIP [7] one digit\r\n'
    cat "$real_list"
} > "$list"
printf 'keep' > "$new/RO.ZIP"
chmod 444 "$new/RO.ZIP"
mkdir "$new/SUBDIR"
printf 'inside' > "$new/SUBDIR/INSIDE.ZIP"
printf 'hidden' > "$new/.hidden"
mkfifo "$new/PIPE"
printf 'one' > "$new/ONE.ZIP"
cp "$list" "$E2E_TMP/list-before"

user_open_area $s 3 "RO.ZIP"
e2e_expect $s "SUBDIR          <MISSING>"

# OK with nothing changed: the list stays unchanged and unmodified.
e2e_send $s Home Down Down Down Down Enter
e2e_wait $s "File description"
e2e_expect $s "Downloadcounter  7 "
e2e_send $s Tab Enter   # Tab: from the editor to OK
e2e_wait_gone $s "File description"
e2e_send $s M-F3
e2e_wait_gone $s "RO.ZIP"
e2e_expect_not $s "Save it?"
cmp -s "$list" "$E2E_TMP/list-before" || e2e_fail "an OK with nothing changed changed the list"
user_open_area $s 3 "RO.ZIP"

# Only the description changes: the counter keeps its one digit, and the
# TAB-led lines of the real list are written back byte for byte.
e2e_send $s Home Down Down Down Down Enter
e2e_wait $s "File description"
e2e_send $s End
e2e_type $s " more"
e2e_send $s Tab Enter
e2e_wait_gone $s "File description"
e2e_send $s F2
user_wait_saved "$list"
user_expect_line "$list" "ONE.ZIP      [7] one digit more"
[ "$(grep -ac $'^\t' "$list")" = "$(grep -ac $'^\t' "$real_list")" ] && [ "$(grep -ac $'^\t' "$real_list")" -gt 0 ] ||
    e2e_fail "the TAB-led lines did not come back: $(grep -ac $'^\t' "$list") of $(grep -ac $'^\t' "$real_list")"
diff <(grep -a $'^\t' "$real_list") <(grep -a $'^\t' "$list") >/dev/null || e2e_fail "a TAB-led line changed"

# Renaming a directory is refused with the reason.
e2e_send $s Home Down Enter
e2e_wait $s "File description"
e2e_send $s BTab BTab
e2e_type $s "NEWDIR"
e2e_send $s Tab Tab Tab Enter
e2e_wait $s "SUBDIR is a directory. The name"
e2e_expect $s "will not be changed."
e2e_send $s Enter
e2e_wait_gone $s "SUBDIR is a directory"
[ -d "$new/SUBDIR" ] && [ ! -e "$new/NEWDIR" ] || e2e_fail "the directory was renamed"

# Alt-Q marks the entries whose files are no plain files; Alt-D with Yes
# erases none of them: they are strange files.
e2e_send $s M-q
user_wait_until 5 "Alt-Q did not mark SUBDIR" user_row_is_marked $s "SUBDIR"
user_expect_unmarked $s "RO.ZIP" "ONE.ZIP"
e2e_send $s M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "Strange files"
e2e_expect $s "SUBDIR"
e2e_expect $s ".hidden"
e2e_expect $s "PIPE"
e2e_send $s Enter
e2e_wait_gone $s "Strange files"
[ -f "$new/SUBDIR/INSIDE.ZIP" ] && [ -f "$new/.hidden" ] && [ -p "$new/PIPE" ] ||
    e2e_fail "a directory, dot-file or FIFO was erased: $(ls -A "$new")"

# A read-only file is not erased, and its entry stays.
e2e_send $s Home
user_wait_until 5 "RO.ZIP is not the first row" user_screen_has_regex $s "^║RO\.ZIP"
e2e_send $s M-m M-d
e2e_wait $s "Delete the selected files also from"
e2e_send $s y
e2e_wait $s "Read-only, not erased; the entry"
e2e_expect $s "stays: RO.ZIP."
e2e_send $s Enter
e2e_wait_gone $s "Read-only, not erased"
[ -f "$new/RO.ZIP" ] || e2e_fail "the read-only file was erased"
e2e_expect $s "RO.ZIP"
e2e_send $s F2
user_wait_until 10 "the list was not saved" grep -q "^RO.ZIP" "$list"

# The texts list is a link to a file of the BBS's own user: after a save the
# link is still a link, and the file it names keeps its owner and mode.
text=$demo/c/files/text
mkdir "$demo/bbs"
mv "$text/FILES.BBS" "$demo/bbs/text.bbs"
chown 65534:65534 "$demo/bbs/text.bbs"
chmod 640 "$demo/bbs/text.bbs"
ln -s "$demo/bbs/text.bbs" "$text/FILES.BBS"
cp "$demo/bbs/text.bbs" "$E2E_TMP/text-before"
user_open_area $s 2 "RULES.TXT"
e2e_send $s Insert F2
user_wait_until 10 "the linked list was not saved" eval '! cmp -s "$demo/bbs/text.bbs" "$E2E_TMP/text-before"'
[ -L "$text/FILES.BBS" ] || e2e_fail "the list is no longer a link"
[ "$(stat -c '%u:%g %a' "$demo/bbs/text.bbs")" = "65534:65534 640" ] ||
    e2e_fail "owner or mode of the list changed: $(stat -c '%u:%g %a' "$demo/bbs/text.bbs")"
cmp -s "$text/FILES.bak" "$E2E_TMP/text-before" || e2e_fail "the backup is not the old list"
user_quit $s

# As an unprivileged user (root reads everything): the text area's
# directory may be entered but not listed, the games list may not be read.
u=nobody
e2e_start_karvo $u
e2e_kill $u
udemo=$(user_demo $u)
chmod 755 "$E2E_TMP"
chmod -R a+rwX "$udemo"
chmod 0311 "$udemo/c/files/text"
chmod 000 "$udemo/c/files/games/FILES.BBS"
karvo=$(e2e_binary_for_user 65534 karvo)
mapfile -t environment < "$udemo/karvo.env"
e2e_start $u "cd '$udemo' && setpriv --reuid=65534 --regid=65534 --clear-groups '$karvo'" \
    "${environment[@]}" ASAN_OPTIONS=detect_leaks=0
e2e_wait $u "Open filelist"
e2e_wait $u "  Sysop utilities"
user_choose_area $u 2
e2e_wait $u "The file directory C:\\FILES\\TEXT\\"
e2e_expect $u "cannot be read: Permission denied."
e2e_send $u Enter
e2e_wait_gone $u "Permission denied"
e2e_wait $u "<UNKNOWN>"
e2e_expect_not $u "<MISSING>"
e2e_send $u M-q
e2e_wait $u "Mark non-existing is not done"
e2e_send $u Enter
e2e_wait_gone $u "Mark non-existing is not done"
e2e_send $u M-a
e2e_wait $u "Find new files is not done"
e2e_send $u Enter
e2e_wait_gone $u "Find new files is not done"
e2e_send $u F3
e2e_wait $u "Open filelist"
user_choose_area $u 1
e2e_wait $u "C:\\FILES\\GAMES\\FILES.BBS"
e2e_expect $u "Permission denied."
e2e_send $u Enter
e2e_wait_gone $u "Permission denied."
e2e_send $u M-x
status=$(e2e_wait_exit $u 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
chmod 644 "$udemo/c/files/games/FILES.BBS"
[ -s "$udemo/c/files/games/FILES.BBS" ] || e2e_fail "the unreadable list was overwritten"

# Saves whose steps fail: the first write (a file size limit, as a full disk
# would), the fsync, the rename, and the backup link and the rename at once,
# each on F2 and on the save that Alt-X asks for. Each run changes the
# upload area's list and reads the message; the list stays whole under its
# own name, and no temporary file is left behind.
save_fails() {
    local name=$1 how=$2 wrapper=$3 reason=$4
    e2e_start_karvo "$name"
    e2e_kill "$name"
    local fdemo karvo
    fdemo=$(user_demo "$name")
    karvo=$(e2e_binary karvo)
    local -a env
    mapfile -t env < "$fdemo/karvo.env"
    local upload=$fdemo/d/upload
    cp "$upload/FILES.BBS" "$E2E_TMP/$name-before"
    e2e_start "$name" "cd '$fdemo' && trap '' XFSZ && $wrapper '$karvo'" "${env[@]}" ASAN_OPTIONS=detect_leaks=0
    e2e_wait "$name" "Open filelist" 20
    e2e_wait "$name" "  Sysop utilities"
    user_choose_area "$name" 4
    e2e_wait "$name" "WELCOME.TXT"
    e2e_send "$name" Insert
    if [ "$how" = quit ]; then
        e2e_send "$name" M-x
        e2e_wait "$name" "Text has been changed. Save it?"
        e2e_send "$name" y
    else
        e2e_send "$name" F2
    fi
    e2e_wait "$name" "Cannot save D:\\UPLOAD\\FILES.BBS:"
    local words
    words=$(e2e_capture "$name" | sed 's/║/ /g; s/│/ /g' | tr '\n' ' ' | tr -s ' ')
    grep -qF "FILES.BBS: $reason. Changes are not saved." <<< "$words" ||
        e2e_fail "$name: the message does not say \"$reason\""
    e2e_send "$name" Enter
    e2e_wait_gone "$name" "Cannot save"
    [ -f "$upload/FILES.BBS" ] || e2e_fail "$name: the list is missing"
    cmp -s "$upload/FILES.BBS" "$E2E_TMP/$name-before" || e2e_fail "$name: the list changed"
    [ -z "$(find "$upload" -iname '~KV*.TMP')" ] || e2e_fail "$name: a temporary file was left"
    if [ "$how" = quit ]; then
        # Whether karvo stays after the failed save is the quit's own
        # business; if it stays, leave it without saving.
        sleep 0.3
        e2e_shows "$name" "E2E-EXIT" || user_quit_without_saving "$name"
    else
        user_quit_without_saving "$name"
    fi
}
strace_inject="strace -f -qq -o /dev/null -e inject="
for how in F2 quit; do
    save_fails "write-$how" $how "prlimit --fsize=16" "File too large"
    save_fails "fsync-$how" $how "${strace_inject}fsync:error=ENOSPC" "No space left on device"
    save_fails "rename-$how" $how "${strace_inject}rename:error=EIO" "Input/output error"
    # The backup link and the rename refused at once: the backup is copied
    # and the list still stands as it was.
    save_fails "both-$how" $how "${strace_inject}link:error=EPERM -e inject=rename:error=EACCES" "Permission denied"
done

# A move to another drive whose copy cannot be flushed: the source stays,
# the half-made copy goes, and the sysop reads why.
m=movefsync
e2e_start_karvo $m
e2e_kill $m
mdemo=$(user_demo $m)
karvo=$(e2e_binary karvo)
mapfile -t environment < "$mdemo/karvo.env"
e2e_start $m "cd '$mdemo' && ${strace_inject}fsync:error=ENOSPC '$karvo'" "${environment[@]}" \
    ASAN_OPTIONS=detect_leaks=0
e2e_wait $m "Open filelist" 20
e2e_wait $m "  Sysop utilities"
user_choose_area $m 1
e2e_wait $m "TETRIS.ZIP"
e2e_send $m Home Down Down Down Down M-m
user_wait_until 5 "Alt-M did not mark TETRIS.ZIP" user_row_is_marked $m "TETRIS.ZIP"
e2e_send $m M-b
e2e_wait $m "Move to area"
user_choose_area $m 4
e2e_wait $m "D:\\UPLOAD\\TETRIS.ZIP (No space left"
e2e_expect $m "Error copying"
e2e_expect $m "C:\\FILES\\GAMES\\TETRIS.ZIP to"
e2e_send $m Enter
e2e_wait_gone $m "Error copying"
# The line moved all the same, and the two lists are saved with the move,
# which cannot be flushed either: each says so, and that no recovery copy
# could be made, so the lists stay in their windows.
for list in 'C:\FILES\GAMES\FILES.BBS' 'D:\UPLOAD\FILES.BBS'; do
    e2e_wait $m "$list could not be saved"
    words=$(e2e_capture $m | sed 's/║/ /g; s/│/ /g' | tr '\n' ' ' | tr -s ' ')
    grep -qF "No recovery copy could be made (No space left on device)" <<< "$words" ||
        e2e_fail "the message on $list does not say that no copy could be made"
    e2e_send $m Enter
    e2e_wait_gone $m "$list could not be saved"
done
[ -n "$(find "$mdemo/c/files/games" -maxdepth 1 -iname TETRIS.ZIP)" ] || e2e_fail "the source of a failed move was erased"
[ -z "$(find "$mdemo/d/upload" -maxdepth 1 -iname TETRIS.ZIP)" ] || e2e_fail "the unflushed copy was left"
# Both lists changed: No to each question.
e2e_send $m M-x
for _ in $(seq 100); do
    e2e_shows $m "E2E-EXIT" && break
    e2e_shows $m "Text has been changed. Save it?" && e2e_send $m n
    sleep 0.2
done
status=$(e2e_wait_exit $m 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
echo "disk refusals: ok"
