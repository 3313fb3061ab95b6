# End-to-end helpers: run a program in a real terminal (a tmux pane of 80x25
# with TERM=xterm-256color), type keys into it, read the screen, and check
# that the terminal is given back as it was. Source this file from a test;
# each test script exits 0 when it passed.
#
#   e2e_start NAME COMMAND [VAR=VALUE ...]   start COMMAND in a new pane
#   e2e_start_karvo NAME [VAR=VALUE ...]     start karvo on a fresh demo BBS
#   e2e_send NAME KEY ...                    tmux key names (F2, M-x, C-Space ...)
#   e2e_type NAME TEXT                       literal text (UTF-8)
#   e2e_capture NAME                         the screen as text
#   e2e_row NAME N                           row N of the screen (counted from 1)
#   e2e_flags NAME                           "alternate-screen mouse-reporting" as 1/0
#   e2e_wait NAME TEXT [SECONDS]             wait until TEXT shows (default 10 s)
#   e2e_wait_gone NAME TEXT [SECONDS]        wait until TEXT is gone
#   e2e_expect NAME TEXT / e2e_expect_not NAME TEXT
#   e2e_wait_exit NAME [SECONDS]             wait for the program to end; prints its status
#   e2e_check_restored NAME                  tty modes, screen, mouse and cursor as before
#   e2e_kill NAME
#   e2e_fail MESSAGE                         report and end the test as failed

E2E_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_BUILD=${KARVO_BUILD_DIR:-$E2E_REPO/build/test}
E2E_SOCKET=karvo-e2e-$$
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/karvo-e2e.XXXXXX")
E2E_COLUMNS=80
E2E_ROWS=25

e2e_tmux() {
    tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"
}

e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_LAST:-}" ]; then
        echo "--- screen of $E2E_LAST ---" >&2
        e2e_capture "$E2E_LAST" >&2 || true
        echo "---" >&2
    fi
    exit 1
}

# The path of a program built in the build folder, or a failure.
e2e_binary() {
    local found
    found=$(find "$E2E_BUILD" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null)
    [ -n "$found" ] || e2e_fail "$1 is not built in $E2E_BUILD"
    echo "$found"
}

# e2e_binary_for_user UID NAME: the built program NAME as the user UID can
# start it: where the build lies in a directory that user cannot enter (a
# clone in a private temporary directory), a copy in the test's own
# directory, with the program's KARVO.CTL beside it.
e2e_binary_for_user() {
    local found copy
    found=$(e2e_binary "$2")
    if setpriv --reuid="$1" --regid="$1" --clear-groups test -x "$found" 2>/dev/null; then
        echo "$found"
        return
    fi
    copy=$E2E_TMP/bin-$1
    mkdir -p "$copy"
    cp "$found" "$copy/$2"
    [ ! -f "$(dirname "$found")/KARVO.CTL" ] || cp "$(dirname "$found")/KARVO.CTL" "$copy/"
    chmod 755 "$E2E_TMP" "$copy"
    echo "$copy/$2"
}

# Millisecond clock for the polling loops.
e2e_now_ms() {
    echo $(( $(date +%s%N) / 1000000 ))
}

e2e_start() {
    local name=$1 command=$2
    shift 2
    local script=$E2E_TMP/$name.sh
    {
        echo '#!/usr/bin/env bash'
        echo "export TERM=xterm-256color LANG=C.UTF-8 LC_ALL="
        # Recovery copies that the lists' directories refuse stay in the
        # test's own folder, never in the state directory of the user.
        printf 'export XDG_STATE_HOME=%q\n' "$E2E_TMP/state"
        local assignment
        for assignment in "$@"; do
            printf 'export %q\n' "$assignment"
        done
        echo "stty -g > '$E2E_TMP/$name.stty-before'"
        echo "echo E2E-START"
        echo "$command"
        echo 'status=$?'
        echo "stty -g > '$E2E_TMP/$name.stty-after'"
        echo 'echo "E2E-EXIT $status"'
        echo 'exec tail -f /dev/null'
    } > "$script"
    e2e_tmux new-session -d -s "$name" -x "$E2E_COLUMNS" -y "$E2E_ROWS" "bash '$script'" ||
        e2e_fail "tmux could not start $name"
    E2E_LAST=$name
}

# Starts karvo on a fresh copy of the demo BBS: PB and the drive variables
# point into it, and KARVO.CTL lies beside the program.
e2e_start_karvo() {
    local name=$1
    shift
    local karvo makefilecfg demo=$E2E_TMP/$name-demo
    karvo=$(e2e_binary karvo)
    makefilecfg=$(e2e_binary karvo_makefilecfg)
    "$E2E_REPO/demo/prepare.sh" "$demo" "$makefilecfg" >/dev/null || e2e_fail "demo/prepare.sh failed"
    if [ -f "$E2E_REPO/demo/KARVO.CTL" ]; then
        cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
    fi
    local -a environment
    mapfile -t environment < "$demo/karvo.env"
    e2e_start "$name" "cd '$demo' && '$karvo'" "${environment[@]}" "$@"
}

e2e_send() {
    local name=$1
    shift
    e2e_tmux send-keys -t "$name" "$@" || e2e_fail "cannot send keys to $name"
}

e2e_type() {
    e2e_tmux send-keys -t "$1" -l "$2" || e2e_fail "cannot type into $1"
}

e2e_capture() {
    e2e_tmux capture-pane -p -t "$1"
}

# The screen is read whole first: grep -q stops reading early, and the
# writer's broken pipe would count as a failure under pipefail.
e2e_row() {
    local screen
    screen=$(e2e_capture "$1") || return 1
    sed -n "$2p" <<< "$screen"
}

e2e_flags() {
    e2e_tmux display-message -p -t "$1" '#{alternate_on} #{mouse_any_flag}'
}

e2e_shows() {
    local screen
    screen=$(e2e_capture "$1") || return 1
    grep -qF -- "$2" <<< "$screen"
}

e2e_wait() {
    local name=$1 text=$2 seconds=${3:-10}
    local deadline=$(( $(e2e_now_ms) + seconds * 1000 ))
    until e2e_shows "$name" "$text"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "\"$text\" did not show within ${seconds}s"
        sleep 0.05
    done
}

e2e_wait_gone() {
    local name=$1 text=$2 seconds=${3:-10}
    local deadline=$(( $(e2e_now_ms) + seconds * 1000 ))
    while e2e_shows "$name" "$text"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "\"$text\" was still shown after ${seconds}s"
        sleep 0.05
    done
}

e2e_expect() {
    e2e_shows "$1" "$2" || e2e_fail "\"$2\" is not on the screen"
}

e2e_expect_not() {
    ! e2e_shows "$1" "$2" || e2e_fail "\"$2\" is on the screen"
}

e2e_wait_exit() {
    local name=$1 seconds=${2:-10}
    e2e_wait "$name" "E2E-EXIT" "$seconds"
    e2e_capture "$name" | sed -n 's/^E2E-EXIT \([0-9]*\).*/\1/p' | tail -n 1
}

# After the program has ended: the terminal modes are those it found, the
# normal screen is back with what it held before, and mouse reporting,
# keypad mode and the hidden cursor are undone.
e2e_check_restored() {
    local name=$1
    cmp -s "$E2E_TMP/$name.stty-before" "$E2E_TMP/$name.stty-after" ||
        e2e_fail "terminal modes differ after the program: $(cat "$E2E_TMP/$name.stty-before") vs $(cat "$E2E_TMP/$name.stty-after")"
    e2e_expect "$name" "E2E-START"
    local flags
    flags=$(e2e_tmux display-message -p -t "$name" \
        '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_all_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{cursor_flag}')
    [ "$flags" = "0 0 0 0 0 0 1" ] ||
        e2e_fail "terminal state not restored (alternate mouse-any mouse-button mouse-all sgr keypad cursor): $flags"
}

e2e_kill() {
    e2e_tmux kill-session -t "$1" >/dev/null 2>&1 || true
}
