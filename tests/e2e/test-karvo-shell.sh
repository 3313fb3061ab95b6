#!/usr/bin/env bash
# The editor hands the terminal to an interactive shell (system menu,
# Dos-Shell) and takes it back when the shell ends; a terminal resize lays
# the desktop out again at the new size.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ -z "$(find "$E2E_BUILD" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null)" ]; then
    echo "karvo is not built yet"
    exit 77
fi

e2e_start_karvo editor COMSPEC=/bin/sh
e2e_wait editor "Open filelist"
e2e_send editor Down Enter
e2e_wait editor "DOOM19S.ZIP     <MISSING>"

e2e_send editor M-Space
e2e_wait editor "Dos-Shell"
e2e_send editor d
e2e_type editor 'echo IN-THE-$((6 * 7))'
e2e_send editor Enter
e2e_wait editor "IN-THE-42"
[ "$(e2e_flags editor)" = "0 0" ] || e2e_fail "the shell runs on the editor's screen: $(e2e_flags editor)"
e2e_type editor 'exit'
e2e_send editor Enter
e2e_wait editor "Games and fun"
e2e_wait editor "DOOM19S.ZIP     <MISSING>"
[ "$(e2e_flags editor)" = "1 1" ] || e2e_fail "screen and mouse not taken back after the shell: $(e2e_flags editor)"

e2e_tmux resize-window -t editor -x 100 -y 30
deadline=$(( $(e2e_now_ms) + 10000 ))
until [[ "$(e2e_row editor 30)" == *"@X Quit"* ]]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the status line did not move to row 30"
    sleep 0.05
done
[[ "$(e2e_row editor 2)" == *"1═[↕]═╗" ]] || e2e_fail "the window was not laid out to 100 columns: $(e2e_row editor 2)"

e2e_send editor M-x
status=$(e2e_wait_exit editor 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored editor
