#!/usr/bin/env bash
# The sysop edits a description as text arrives from a real terminal: the
# File description dialog opened on a small terminal is centred again at its
# own size when the terminal grows; a paste (bracketed by the terminal)
# holding a TAB and CR LF lands whole in the editor and presses nothing; a
# paste larger than the description is cut with one message; a URL longer
# than the margin, typed with word wrap on, keeps its own line and leaves no
# empty lines; the list written with F2 holds every line.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
export LC_ALL=C.UTF-8   # substrings of the screen count characters, not bytes

s=desc
user_start_on_area $s 4 "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area" COMSPEC=/bin/sh
upload=$(user_demo $s)/d/upload

# Pastes a line of text with the terminal's brackets when the program in the
# pane asked for them: a program that has not sees the brackets as keys.
paste_line() {
    printf '%s' "$1" > "$E2E_TMP/line"
    e2e_tmux load-buffer -b line "$E2E_TMP/line"
    e2e_tmux paste-buffer -p -b line -t $s
}

# The dialog's 13 rows as the screen shows them at 80x25 (centred: columns
# 8 to 73), from its title row on.
dialog_rows() {
    local screen top
    screen=$(e2e_capture $s)
    top=$(grep -n "File description" <<< "$screen" | head -n 1 | cut -d: -f1)
    [ -n "$top" ] || return 1
    sed -n "${top},$(( top + 12 ))p" <<< "$screen" | while IFS= read -r row; do
        printf '%s\n' "${row:7:66}"
    done
}

open_dialog() {
    e2e_send $s Home Down Down Down Enter
    e2e_wait $s "File description"
}

cancel_dialog() {
    e2e_send $s Escape
    e2e_wait_gone $s "File description"
}

# Escape after a change asks first; Yes drops the changes.
discard_dialog() {
    e2e_send $s Escape
    e2e_wait $s "Discard the changes?"
    e2e_send $s y
    e2e_wait_gone $s "File description"
}

# The dialog as it opens on 80x25 is the reference.
open_dialog
reference=$(dialog_rows)
[[ $(head -n 1 <<< "$reference") == ╔═\[■\]*"File description"*╗ ]] ||
    e2e_fail "the dialog is not centred at its own size on 80x25:$(printf '\n%s' "$reference")"
cancel_dialog

# Opened on 60x20 it must shrink to the screen; back on 80x25 it is centred
# again at its own size, its fields and buttons where they were.
e2e_tmux resize-window -t $s -x 60 -y 20
user_wait_regex $s "^ *F1 Help  @X Quit"
open_dialog
[ "$(e2e_capture $s | grep -c "OK ")" -ge 1 ] || e2e_fail "the buttons are out of reach on 60x20"
e2e_tmux resize-window -t $s -x 80 -y 25
deadline=$(( $(e2e_now_ms) + 5000 ))
until [ "$(dialog_rows)" = "$reference" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] ||
        e2e_fail "after 60x20 the dialog did not come back as it opens on 80x25:$(printf '\n'; dialog_rows; printf 'expected:\n%s' "$reference")"
    sleep 0.05
done
cancel_dialog

# Ins switches overwrite on: the cursor becomes a block (DECSCUSR 1, as
# the terminal is told), and off again: the normal underline (3).
cursor_log=$E2E_TMP/cursor.log
: > "$cursor_log"
open_dialog
e2e_tmux pipe-pane -O -t $s "cat >> '$cursor_log'"
sent_last() {
    local text
    text=$(tr '\033' '^' < "$cursor_log" | grep -o '\^\[[0-9] q' | tail -n 1)
    [ "$text" = "^[$1 q" ]
}
e2e_send $s Insert
user_wait_until 5 "no block cursor in overwrite mode: $(tr '\033' '^' < "$cursor_log" | grep -o '\^\[[0-9] q' | tr '\n' ' ')" sent_last 1
e2e_send $s Insert
user_wait_until 5 "no normal cursor back in insert mode" sent_last 3
e2e_tmux pipe-pane -t $s
cancel_dialog

# A paste larger than the 1000 characters of a description: what fits
# lands, and one message says what was cut; the dialog stays open.
for i in $(seq 10 69); do printf 'line %d of a long paste\r\n' "$i"; done > "$E2E_TMP/long-paste"
e2e_tmux load-buffer -b long "$E2E_TMP/long-paste"
open_dialog
e2e_send $s C-y
e2e_tmux paste-buffer -p -r -b long -t $s
e2e_wait $s "The description is full: 960 of the"
e2e_expect $s "1440 pasted characters went in."
e2e_send $s Enter
e2e_wait_gone $s "The description is full"
sleep 0.5
e2e_expect_not $s "went in"
e2e_expect $s "File description"
discard_dialog

# A paste of two paragraphs with a TAB and CR LF line ends: the TAB becomes
# blanks to the next tab stop (column 25), nothing moves the focus or
# presses OK, and every line lands.
printf 'Uploads from callers\tget checked\r\nwithin a day.\r\n\r\nSecond paragraph.' > "$E2E_TMP/paste"
e2e_tmux load-buffer -b tabbed "$E2E_TMP/paste"
open_dialog
e2e_send $s C-y
e2e_tmux paste-buffer -p -r -b tabbed -t $s
e2e_wait $s "Description     Uploads from callers    get checked"
e2e_expect $s "                 within a day."
e2e_expect $s "                 Second paragraph."
e2e_expect $s "File description"
# Tab leaves the editor for OK.
e2e_send $s Tab Enter
e2e_wait_gone $s "File description"
e2e_wait $s "WELCOME.TXT  24/12/24   1k [01] Uploads from callers    get checked"
e2e_expect $s "                                within a day."
e2e_expect $s "                                Second paragraph."

# A URL longer than the margin of 46, typed with word wrap on: it keeps a
# line of its own, the words around it wrap, and no empty line appears.
url="http://downloads.example.org/sysop/tools/2024/upload-checker-v2.zip"
open_dialog
e2e_send $s C-y C-y C-y C-y C-y C-o w
e2e_type $s "Get the latest version from $url today"
e2e_wait $s "Description     Get the latest version from"
e2e_wait $s " today "
screen=$(e2e_capture $s)
grep -qE "║ Description     Get the latest version from +║" <<< "$screen" ||
    e2e_fail "the first line is not the words before the URL"
e2e_send $s Tab Enter
e2e_wait_gone $s "File description"
e2e_send $s F2
user_wait_saved "$upload/FILES.BBS"
# The entry's line and its continuation lines, each written with a "+".
entry=$(user_read_list "$upload/FILES.BBS" | sed -nE '/^WELCOME.TXT/,/^([^+]|$)/p' | sed -E '1!{/^([^+]|$)/d}')
expected=$(printf '%s\n' "WELCOME.TXT  [01] Get the latest version from" "+$url" "+today")
[ "$entry" = "$expected" ] ||
    e2e_fail "the entry was written as:$(printf '\n%s' "$entry")$(printf '\nexpected:\n%s' "$expected")"

# The DOS shell gets the terminal without paste brackets (sh would read
# them as keys), and the editor asks for them again after it.
e2e_send $s F10
e2e_send $s Enter
e2e_wait $s "Dos-Shell"
e2e_send $s d
e2e_wait_gone $s "Uploads (drive D)"
paste_line 'echo "pasted: $((6 * 7))"'
e2e_send $s Enter
e2e_wait $s "pasted: 42"
e2e_expect_not $s "200~"
e2e_type $s "exit"
e2e_send $s Enter
e2e_wait $s "Uploads (drive D)"

e2e_tmux pipe-pane -O -t $s "cat >> '$cursor_log'"
user_quit $s
e2e_tmux pipe-pane -t $s
# The terminal's own cursor shape is given back.
sent_last 0 || e2e_fail "the cursor shape was not given back at the end: $(tr '\033' '^' < "$cursor_log" | grep -o '\^\[[0-9] q' | tr '\n' ' ')"
# After the end the terminal is out of paste mode: a paste echoes plain.
paste_line "after-the-end"
e2e_wait $s "after-the-end"
e2e_expect_not $s "200~"
echo "PASS"
