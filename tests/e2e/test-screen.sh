#!/usr/bin/env bash
# Code page 437 bytes show as their glyphs, PC colours reach the terminal,
# and a resize is reported with the new size.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start probe "$(e2e_binary karvo_keyprobe)"
e2e_wait probe "key probe"

screen=$(e2e_capture probe)
for row in "╔════════════════════╗" "║ ►◄↑↓▲▼☺⌂ éüäöß ░▒▓█ ║" "╚════════════════════╝"; do
    grep -q "^$row" <<< "$screen" || e2e_fail "glyph row missing: $row"
done
e2e_expect probe "SIZE 80x25"

# 0x1F is bright white on blue, 0x4E yellow on red; the terminal has 256
# colours, so the bright foregrounds are colours 8-15, not bold.
colours=$(e2e_tmux capture-pane -e -p -t probe | sed -n 4p)
grep -qE $'\e\\[97m\e\\[44m BLUE' <<< "$colours" || e2e_fail "BLUE not drawn white on blue: $(cat -v <<< "$colours")"
grep -qE $'\e\\[93m\e\\[41m RED' <<< "$colours" || e2e_fail "RED not drawn yellow on red: $(cat -v <<< "$colours")"

e2e_tmux resize-window -t probe -x 100 -y 30
e2e_wait probe "RESIZE"
e2e_wait probe "SIZE 100x30"

e2e_send probe q
status=$(e2e_wait_exit probe)
[ "$status" = 0 ] || e2e_fail "probe ended with status $status"
e2e_check_restored probe

# In a locale without UTF-8 the lines come from the terminal's line-drawing
# set (tmux shows them shifted out, as "\016lqqq") and letters as ASCII.
e2e_start narrow "LC_ALL=C '$(e2e_binary karvo_keyprobe)'"
e2e_wait narrow "key probe"
rows=$(e2e_tmux capture-pane -e -p -t narrow | sed -n 3,4p)
grep -q $'\x0elqqqqqqqqqqqqqqqqqqqqk' <<< "$rows" || e2e_fail "no line drawing in the C locale: $(cat -v <<< "$rows")"
grep -qF " euaoB " <<< "$rows" || e2e_fail "accented letters not shown as ASCII: $(cat -v <<< "$rows")"
e2e_send narrow q
status=$(e2e_wait_exit narrow)
[ "$status" = 0 ] || e2e_fail "probe ended with status $status"
e2e_check_restored narrow

# On a terminal of 8 colours and 64 colour pairs the bright foregrounds are
# bold, and every combination still has its colours.
e2e_start eight "TERM=screen '$(e2e_binary karvo_keyprobe)'"
e2e_wait eight "key probe"
colours=$(e2e_tmux capture-pane -e -p -t eight | sed -n 4p)
grep -qE $'\e\\[1m\e\\[44m BLUE' <<< "$colours" || e2e_fail "BLUE not bold on blue: $(cat -v <<< "$colours")"
grep -qE $'\e\\[1m\e\\[33m\e\\[41m RED' <<< "$colours" || e2e_fail "RED not bold yellow on red: $(cat -v <<< "$colours")"
grep -qE $'\e\\[37m\e\\[40m +SIZE' <<< "$colours" || e2e_fail "light grey on black lost: $(cat -v <<< "$colours")"
e2e_send eight q
status=$(e2e_wait_exit eight)
[ "$status" = 0 ] || e2e_fail "probe ended with status $status"
e2e_check_restored eight
