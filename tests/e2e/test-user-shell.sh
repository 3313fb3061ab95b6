#!/usr/bin/env bash
# The sysop works the application shell: menus by F10 and by Alt with the
# hot letter, the clock, two windows switched with F6, Shift-F6, Alt-1/2 and
# the window list, zoom, tile and cascade, the DOS shell, and Alt-X with a
# changed list, which asks before quitting.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=shell
user_start_on_area $s 0 "LISTEDIT.ZIP 14/03/96" COMSPEC=/bin/sh
demo=$(user_demo $s)

# The clock ticks: its text changes within a few seconds.
first=$(user_clock $s)
[ -n "$first" ] || e2e_fail "no clock on the menu bar"
deadline=$(( $(e2e_now_ms) + 3000 ))
until [ "$(user_clock $s)" != "$first" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the clock stayed at $first"
    sleep 0.1
done

# Menus: F10 reaches the bar (Enter opens the system menu), Alt and the hot
# letter open a menu directly.
e2e_send $s F10
e2e_send $s Enter
e2e_wait $s "Dos-Shell"
e2e_send $s Escape Escape
e2e_wait_gone $s "Dos-Shell"
e2e_send $s M-l
e2e_wait $s "Mark non-existing"
e2e_expect $s "Move to other window"
e2e_send $s Escape
e2e_wait_gone $s "Mark non-existing"
e2e_send $s M-f
e2e_wait $s "Save all"
e2e_send $s Escape
e2e_wait_gone $s "Save all"

# A second window: Games and fun, number 2, in front.
user_open_area $s 1 "TETRIS.ZIP   05/03/94"
user_expect_active $s "Games and fun"
e2e_send $s F6
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+1═"
e2e_send $s S-F6
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+2═"
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+1═"
e2e_send $s M-2
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+2═"

# Tile: the active window on the upper half, the other below it.
e2e_send $s M-w
e2e_wait $s "Cascade"
e2e_send $s t
e2e_wait_gone $s "Cascade"
user_wait_regex $s "^╔═\[■\]═+ Games and fun ═+2═"
[[ "$(user_row $s 12)" =~ ^┌─+\ Sysop\ utilities\ ─+1─ ]] ||
    e2e_fail "tiling did not put Sysop utilities on the lower half"
# Cascade: window 1 behind at the top, window 2 one step in.
e2e_send $s M-w
e2e_wait $s "Cascade"
e2e_send $s c
e2e_wait_gone $s "Tile"
user_wait_regex $s "^│╔═\[■\]═+ Games and fun ═+2═"
[[ "$(user_row $s 1)" =~ ^┌─+\ Sysop\ utilities\ ─+1─ ]] || e2e_fail "cascading did not keep Sysop utilities behind"
# F5 zooms the cascaded window to the whole desktop and back.
e2e_send $s F5
user_wait_regex $s "^╔═\[■\]═+ Games and fun ═+2═"
e2e_send $s F5
user_wait_regex $s "^│╔═\[■\]═+ Games and fun ═+2═"

# Alt-0: the windows in number order; OK on the first activates window 1.
e2e_send $s M-0
e2e_wait $s "Window List"
screen=$(e2e_capture $s)
rows=$(grep -oE '║    (Sysop utilities|Games and fun) ' <<< "$screen" | sed 's/^║    //; s/ $//' | paste -sd '|')
[ "$rows" = "Sysop utilities|Games and fun" ] || e2e_fail "window list rows: $rows"
e2e_send $s Home Enter
e2e_wait_gone $s "Window List"
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+1═"
e2e_send $s M-0
e2e_wait $s "Window List"
e2e_send $s Down Enter
e2e_wait_gone $s "Window List"
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+2═"

# The DOS shell from the system menu: a real shell, and the editor is
# drawn again after exit.
e2e_send $s F10
e2e_send $s Enter
e2e_wait $s "Dos-Shell"
e2e_send $s d
e2e_wait_gone $s "Games and fun"
e2e_type $s 'echo "in the shell: $((6 * 7))"'
e2e_send $s Enter
e2e_wait $s "in the shell: 42"
e2e_type $s "exit"
e2e_send $s Enter
e2e_wait $s "Games and fun"
e2e_wait $s "TETRIS.ZIP   05/03/94"
e2e_expect $s "@X Quit"
e2e_expect_not $s "in the shell: 42"

# A larger terminal: the desktop is laid out anew on it, and back again
# (the windows' lower frames reach the last column above the status line).
frame_width() {
    local row
    row=$(user_row $s "$1")
    [[ $row == *┘ ]] && echo "${#row}"
}
e2e_tmux resize-window -t $s -x 100 -y 30
deadline=$(( $(e2e_now_ms) + 5000 ))
until [ "$(LC_ALL=C.UTF-8 frame_width 28)" = 100 ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the window was not laid out on 100x30"
    sleep 0.05
done
e2e_tmux resize-window -t $s -x 80 -y 25
deadline=$(( $(e2e_now_ms) + 5000 ))
until [ "$(LC_ALL=C.UTF-8 frame_width 23)" = 80 ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the window was not laid out on 80x25 again"
    sleep 0.05
done
e2e_expect $s "TETRIS.ZIP   05/03/94"

# Closing window 1 frees its number: the next window opened takes it.
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+1═"
e2e_send $s M-F3
e2e_wait_gone $s "Sysop utilities"
e2e_expect_not $s "Open filelist"
user_open_area $s 2 "FAQ.TXT      01/01/01"
user_wait_regex $s "╔═\[■\]═+ Texts and documentation ═+1═"
e2e_send $s M-2
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+2═"

# A click on "File" in the menu bar opens that menu (xterm's SGR mouse
# report of a press and a release at column 8 of the top row).
e2e_type $s $'\e[<0;8;1M'
e2e_type $s $'\e[<0;8;1m'
e2e_wait $s "Save all"
e2e_send $s Escape
e2e_wait_gone $s "Save all"
# Once the menu is closed, keys reach the desktop again: Alt-1 brings
# window 1 to the front.
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Texts and documentation ═+1═" 3
e2e_send $s M-2
user_wait_regex $s "╔═\[■\]═+ Games and fun ═+2═" 3

# A change (Ins adds an empty line), then Alt-X: the question comes, No
# quits without writing the list.
cp "$demo/c/files/games/FILES.BBS" "$E2E_TMP/games-before"
e2e_send $s Insert
user_quit_without_saving $s
cmp -s "$E2E_TMP/games-before" "$demo/c/files/games/FILES.BBS" || e2e_fail "No still wrote the list"
[ -z "$(find "$demo/c/files/games" -iname 'files.bak')" ] || e2e_fail "No still made a backup"
echo "PASS"
