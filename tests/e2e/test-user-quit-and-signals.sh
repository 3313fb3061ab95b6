#!/usr/bin/env bash
# Nothing is lost on the way out. A save that fails on quit (the disk full:
# every fsync fails with ENOSPC) keeps karvo running with the change, the
# frame's mark and the list as it was; Escape at the question cancels the
# quit. A hangup with an unsaved change gives the terminal back, keeps the
# change in FILES.BBS.recover beside the list and says so; a terminate
# during a save lets the save finish first. A terminal that cannot be
# driven ends with a message and status 1, never a core file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

# Starts karvo on a fresh demo through WRAPPER (a command put before it).
# A sanitizer build checks no leaks under strace: LeakSanitizer cannot run
# under ptrace.
start_through() {
    local name=$1 wrapper=$2 karvo demo=$E2E_TMP/$1-demo
    karvo=$(e2e_binary karvo)
    "$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null ||
        e2e_fail "demo/prepare.sh failed"
    cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
    local -a environment
    mapfile -t environment < "$demo/karvo.env"
    e2e_start "$name" "cd '$demo' && $wrapper '$karvo'" "${environment[@]}"
    e2e_wait "$name" "Open filelist"
    e2e_wait "$name" "  Sysop utilities"
    user_choose_area "$name" 0
    e2e_wait "$name" "LISTEDIT.ZIP 14/03/96"
}

# The unsaved-changes mark: "*" right after the bottom left corner.
expect_mark() {
    e2e_capture "$1" | grep -q '^╚\*' || e2e_fail "the frame shows no unsaved-changes mark"
}

no_temporary_files() {
    local left
    left=$(find "$1" -maxdepth 1 -iname '~KV*' | head -n 1)
    [ -z "$left" ] || e2e_fail "a temporary file was left: $left"
}

# A pid file written by the process that then becomes karvo.
with_pid=$E2E_TMP/with-pid.sh
printf '#!/usr/bin/env bash\necho $$ > "$1"\nshift\nexec "$@"\n' > "$with_pid"
chmod +x "$with_pid"

# --- a full disk on quit --------------------------------------------------
s=full
start_through $s "env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=ENOSPC"
utils=$(user_demo $s)/c/files/utils
cp "$utils/FILES.BBS" "$E2E_TMP/full-before"
e2e_expect_not $s "╚*"
e2e_send $s Insert
user_sync $s
expect_mark $s
# Escape at the question cancels the quit.
e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_expect $s 'C:\FILES\UTILS\FILES.BBS'
e2e_expect $s "Cancel"
e2e_send $s Escape
e2e_wait_gone $s "Save it?"
user_sync $s
e2e_expect_not $s "E2E-EXIT"
# Yes: the save fails, the failure is shown, karvo stays with the change.
e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_send $s y
# The failure says what failed: the disk is full.
e2e_wait $s "Cannot save" 10
e2e_expect $s "No space"
e2e_send $s Enter
e2e_wait_gone $s "Cannot save"
user_sync $s
e2e_expect_not $s "E2E-EXIT"
expect_mark $s
cmp -s "$E2E_TMP/full-before" "$utils/FILES.BBS" || e2e_fail "the failed save changed FILES.BBS"
no_temporary_files "$utils"
# No: quitting without the change ends normally.
user_quit_without_saving $s

# --- a hangup with an unsaved change ------------------------------------------
s=hangup
start_through $s "'$with_pid' '$E2E_TMP/hangup.pid'"
utils=$(user_demo $s)/c/files/utils
cp "$utils/FILES.BBS" "$E2E_TMP/hangup-before"
e2e_send $s Insert
user_sync $s
expect_mark $s
kill -HUP "$(cat "$E2E_TMP/hangup.pid")"
status=$(e2e_wait_exit $s 10)
[ "$status" = $((128 + 1)) ] || e2e_fail "a hangup ended karvo with status $status"
e2e_check_restored $s
e2e_expect $s "karvo: ended by SIGHUP"
# The line wraps at the pane's edge; tmux joins it again.
e2e_tmux capture-pane -p -J -t $s |
    grep -qxF "karvo: the unsaved changes of C:\FILES\UTILS\FILES.BBS are in $utils/FILES.BBS.recover" ||
    e2e_fail "the terminal does not say where the changes are"
[ -f "$utils/FILES.BBS.recover" ] || e2e_fail "no recovery copy: $(ls "$utils")"
cmp -s "$E2E_TMP/hangup-before" "$utils/FILES.BBS" || e2e_fail "the hangup changed FILES.BBS"
! cmp -s "$utils/FILES.BBS.recover" "$utils/FILES.BBS" || e2e_fail "the recovery copy lacks the change"
recovered=$utils/FILES.BBS.recover
no_temporary_files "$utils"
# The terminal echoes typing again.
e2e_type $s "typed-after-the-hangup"
e2e_wait $s "typed-after-the-hangup" 5

# --- a terminate during a save ---------------------------------------------
s=term
start_through $s "env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1500000 '$with_pid' '$E2E_TMP/term.pid'"
utils=$(user_demo $s)/c/files/utils
cp "$utils/FILES.BBS" "$E2E_TMP/term-before"
e2e_send $s Insert
user_sync $s
e2e_send $s F2
sleep 0.5
kill -TERM "$(cat "$E2E_TMP/term.pid")"
status=$(e2e_wait_exit $s 20)
[ "$status" = $((128 + 15)) ] || e2e_fail "a terminate ended karvo with status $status"
e2e_check_restored $s
cmp -s "$E2E_TMP/term-before" "$utils/FILES.bak" || e2e_fail "the save did not finish: no backup of the list"
# The same keys as before the hangup: the saved list is the recovery copy.
cmp -s "$recovered" "$utils/FILES.BBS" || e2e_fail "the saved list differs from the recovery copy of the same change"
[ ! -e "$utils/FILES.BBS.recover" ] || e2e_fail "a saved list got a recovery copy"
no_temporary_files "$utils"

# --- terminals that cannot be driven ----------------------------------------
karvo=$(e2e_binary karvo)
for term in bogus unset; do
    s=term-$term
    dir=$E2E_TMP/$s
    mkdir -p "$dir"
    if [ $term = unset ]; then
        e2e_start $s "cd '$dir' && ulimit -c unlimited && env -u TERM '$karvo'"
        message="karvo: TERM is not set, so the terminal cannot be driven full-screen; use --check for a report"
    else
        e2e_start $s "cd '$dir' && ulimit -c unlimited && '$karvo'" TERM=bogus
        message="karvo: the terminal type 'bogus' is not known to terminfo; use --check for a report"
    fi
    status=$(e2e_wait_exit $s 10)
    [ "$status" = 1 ] || e2e_fail "TERM $term: karvo ended with status $status"
    # The line wraps at the pane's edge; tmux joins it again.
    e2e_tmux capture-pane -p -J -t $s | grep -qxF "$message" || e2e_fail "TERM $term: no \"$message\""
    [ -z "$(ls -A "$dir")" ] || e2e_fail "TERM $term left files: $(ls -A "$dir")"
done
echo "PASS"
