#!/usr/bin/env bash
# The File description dialog as anyone who uses dialogs expects it, in a
# real terminal: Escape after typing asks before anything is dropped, also
# when Tab follows it as a key of its own; Tab and Shift-Tab go through every
# control and Enter on OK saves; Ctrl-O T, its two keys pressed apart, is the
# editor's tab stop, and so is Ctrl-I told from Tab; a bracketed paste goes into the Filename field, cut at
# its 12 characters with a note, and into F7's search text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
export LC_ALL=C.UTF-8   # substrings of the screen count characters, not bytes

s=keys
user_start_on_area $s 4 "WELCOME.TXT  24/12/24   1k [01] Welcome to the upload area"
user_expect_nothing_over_the_list $s
upload=$(user_demo $s)/d/upload

# A bracketed paste, as a terminal sends one.
paste_text() {
    printf '%s' "$1" > "$E2E_TMP/paste"
    e2e_tmux load-buffer -b paste "$E2E_TMP/paste"
    e2e_tmux paste-buffer -p -b paste -t $s
}

e2e_send $s Home Down Down Down Enter
e2e_wait $s "File description"
e2e_send $s End
e2e_type $s " - checked"
e2e_wait $s "Description     Welcome to the upload area - checked"

# Escape, and a moment later Tab, as the old "Esc Tab" advice had it: the
# Escape asks instead of dropping the typing, and the Tab only moves to No
# in the question, which Enter then answers.
e2e_send $s Escape
sleep 0.2
e2e_send $s Tab
e2e_wait $s "Discard the changes?"
e2e_send $s Enter
e2e_wait_gone $s "Discard the changes?"
e2e_expect $s "File description"
e2e_expect $s "Description     Welcome to the upload area - checked"

# Ctrl-O, a pause, T: blanks to the next tab stop (column 40), then more
# typing; the status line names that key and no Esc Tab.
e2e_wait $s "Tab/Shift-Tab Other field  Ctrl-O T Tab stop"
e2e_expect_not $s "Esc Tab"
e2e_send $s C-o
sleep 0.3
e2e_send $s t
e2e_type $s "ok"
e2e_wait $s "Description     Welcome to the upload area - checked   ok"
# Ctrl-I where the terminal tells it from Tab (the CSI u form; tmux's
# send-keys cannot press it so): the tab stop too, to column 45.
e2e_type $s $'\e[105;5u'
e2e_type $s "!"
e2e_wait $s "Description     Welcome to the upload area - checked   ok   !"

# Shift-Tab twice: the Filename, whose text is selected; a pasted name
# replaces it, cut at 12 characters with a note saying so.
e2e_send $s BTab BTab
paste_text "A_VERY_LONG_NAME.TXT"
e2e_wait $s "12 of the 20 pasted characters"
e2e_send $s Enter
e2e_wait_gone $s "12 of the 20 pasted characters"
e2e_wait $s "Filename         A_VERY_LONG_"
# Tab through the counter (a paste takes its digits only) and the
# description to OK; Enter presses it.
e2e_send $s Tab
paste_text "7"
e2e_wait $s "Downloadcounter  7 "
e2e_send $s Tab Tab Enter
e2e_wait_gone $s "File description"
e2e_wait $s "A_VERY_LONG_ 24/12/24   1k [07] Welcome to the upload area - checked   ok   !"
[ -f "$upload/A_VERY_LONG_" ] || e2e_fail "welcome.txt was not renamed: $(ls "$upload")"

# F7 in another area: the pasted text is what is searched for; Enter then
# opens the entry found.
user_open_area $s 0 "LISTEDIT.ZIP 14/03/96"
e2e_send $s Home F7
e2e_wait $s "Search"
paste_text $'tools in an ARC archive\n'
e2e_wait $s "tools in an ARC archive"
e2e_send $s Enter
e2e_wait_gone $s "═ Search ═"
e2e_send $s Enter
e2e_wait $s "File description"
e2e_expect $s "Filename         TOOLS.ARC"
e2e_send $s Escape
e2e_wait_gone $s "File description"

user_quit $s   # the rename saved the list with it
echo "PASS"
