#!/usr/bin/env bash
# A BBS directory that the sysop's user may not write (root's, or a
# read-only mount): F2 says what to change, and a hangup then keeps the
# change all the same, in a recovery copy in the user's state directory
# (~/.local/state/karvo/, named after the list's path), which the terminal
# names. Run as an unprivileged user with setpriv: root may write anywhere.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

u=readonly
e2e_start_karvo $u
e2e_kill $u
demo=$(user_demo $u)
utils=$demo/c/files/utils
chmod 755 "$E2E_TMP"
chmod -R a+rwX "$demo"
chmod 555 "$utils"
cp "$utils/FILES.BBS" "$E2E_TMP/utils-before"
home=$E2E_TMP/nobody-home
run=$E2E_TMP/run
mkdir -p "$home" "$run"
chown 65534:65534 "$home"
chmod 777 "$run"
with_pid=$run/with-pid.sh
printf '#!/usr/bin/env bash\necho $$ > "$1"\nshift\nexec "$@"\n' > "$with_pid"
chmod 755 "$with_pid"
karvo=$(e2e_binary_for_user 65534 karvo)
mapfile -t environment < "$demo/karvo.env"
# No XDG_STATE_HOME: the state directory is the one under HOME.
e2e_start $u "cd '$demo' && setpriv --reuid=65534 --regid=65534 --clear-groups '$with_pid' '$run/karvo.pid' '$karvo'" \
    "${environment[@]}" ASAN_OPTIONS=detect_leaks=0 HOME="$home" XDG_STATE_HOME=
e2e_wait $u "Open filelist"
e2e_wait $u "  Sysop utilities"
user_choose_area $u 0
e2e_wait $u "LISTEDIT.ZIP 14/03/96"

# F2: the save says what stops it.
e2e_send $u Home Insert F2
e2e_wait $u "Cannot save C:\\FILES\\UTILS\\FILES.BBS:"
# The words inside the box titled Warning, rows joined.
words=$(e2e_capture $u | awk 'index($0, " Warning ") { inside = 1; next }
    inside && index($0, "╚") { exit }
    inside { if (split($0, part, "║") >= 3) print part[2] }' | tr '\n' ' ' | tr -s ' ')
user=$(id -nu 65534)
grep -qF "the directory $utils does not let user $user create files. Changes are not saved." <<< "$words" ||
    e2e_fail "the failed save does not say what to change: $words"
e2e_send $u Enter
e2e_wait_gone $u "Cannot save"

# The hangup: the change is kept in the state directory.
kill -HUP "$(cat "$run/karvo.pid")"
status=$(e2e_wait_exit $u 10)
[ "$status" = $((128 + 1)) ] || e2e_fail "a hangup ended karvo with status $status"
e2e_check_restored $u
state=$home/.local/state/karvo
copy=$state/$(echo "${utils#/}/FILES.BBS" | tr '/' '_').recover
e2e_tmux capture-pane -p -J -t $u |
    grep -qxF "karvo: the unsaved changes of C:\\FILES\\UTILS\\FILES.BBS are in $copy (not beside the list: the directory $utils does not let user $user create files)" ||
    e2e_fail "the terminal does not say where the changes are: $(e2e_tmux capture-pane -p -J -t $u | grep karvo:)"
[ -f "$copy" ] || e2e_fail "no recovery copy in $state: $(ls -la "$state" 2>&1)"
[ "$(stat -c '%a %u' "$state")" = "700 65534" ] || e2e_fail "the state directory is $(stat -c '%a %u' "$state")"
cmp -s "$E2E_TMP/utils-before" "$utils/FILES.BBS" || e2e_fail "the list changed"
# The copy is the list as the window would have saved it: the inserted
# empty line on top, then the list's lines, and the closing empty line
# that a list read without one gets.
[ "$(head -c 2 "$copy" | od -An -c | tr -d ' ')" = '\r\n' ] &&
    [ "$(tr -cd '\n' < "$copy" | wc -c)" = "$(( $(tr -cd '\n' < "$E2E_TMP/utils-before" | wc -c) + 2 ))" ] ||
    e2e_fail "the copy does not hold the change: $(head -n 3 "$copy")"
user_expect_line "$copy" "README.TXT   [99] Read me first!"
[ -z "$(find "$utils" -maxdepth 1 -iname '*.recover*')" ] || e2e_fail "a copy landed beside the list"
echo "recovery elsewhere: ok"
