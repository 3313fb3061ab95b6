#!/usr/bin/env bash
# How karvo starts, as a sysop meets it: a list named on the command line
# opens with nothing over it (the About box is in the system menu only); a
# mistyped list path is told on standard error with its reason and status 2
# before the screen is taken, or, beside a list that opens, in one box over
# it; Alt-X quits from the Open filelist dialog and from a box of the start;
# a start in a terminal of 2x2 shows the list whole once the terminal grows.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
export LC_ALL=C.UTF-8   # substrings of the screen count characters, not bytes

karvo=$(e2e_binary karvo)
makefilecfg=$(e2e_binary karvo_makefilecfg)
demo=$E2E_TMP/start-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$makefilecfg" >/dev/null || e2e_fail "demo/prepare.sh failed"
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
mapfile -t environment < "$demo/karvo.env"
utils=$demo/c/files/utils

# A list on the command line: it opens, and nothing stands over it.
s=named
e2e_start $s "cd '$demo' && '$karvo' '$utils/FILES.BBS'" "${environment[@]}"
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
e2e_expect_not $s "Open filelist"
user_expect_nothing_over_the_list $s
user_quit $s

# A mistyped path: the reason on standard error, status 2, and the screen
# never taken (the terminal is as it was).
s=mistyped
e2e_start $s "cd '$demo' && '$karvo' '$utils/FILES.BBX'" "${environment[@]}"
status=$(e2e_wait_exit $s 20)
[ "$status" = 2 ] || e2e_fail "a mistyped list path ended karvo with status $status"
# The message may wrap at the pane's edge: wrapped rows are read joined.
grep -qF "karvo: cannot open $utils/FILES.BBX: No such file or directory" <<< "$(e2e_tmux capture-pane -p -J -t $s)" ||
    e2e_fail "no message naming the list and its reason"
e2e_check_restored $s

# A directory and a mistyped path beside a list that opens: one box over the
# list names both, with their reasons.
s=some
e2e_start $s "cd '$demo' && '$karvo' '$utils/FILES.BBX' '$utils/FILES.BBS' '$utils'" "${environment[@]}"
e2e_wait $s "These 2 lists cannot be opened:"
e2e_expect $s "$utils/FILES.BBX: No such file or"
e2e_expect $s "it is a directory"
e2e_expect $s "LISTEDIT.ZIP 14/03/96"   # the list that opened, under the box
e2e_send $s Enter
e2e_wait_gone $s "cannot be opened"
user_expect_nothing_over_the_list $s
user_quit $s

# Alt-X in that box quits, and so does Alt-X in the Open filelist dialog.
s=quit-box
e2e_start $s "cd '$demo' && '$karvo' '$utils/FILES.BBS' '$utils/FILES.BBX'" "${environment[@]}"
e2e_wait $s "This list cannot be opened:"
e2e_send $s M-x
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "Alt-X in the box of the start ended karvo with status $status"
e2e_check_restored $s

s=quit-open
e2e_start $s "cd '$demo' && '$karvo'" "${environment[@]}"
e2e_wait $s "Open filelist"
e2e_wait $s "  Sysop utilities"
e2e_send $s M-x
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "Alt-X in the Open filelist dialog ended karvo with status $status"
e2e_check_restored $s

# Started at 2x2, the terminal then grown: the list window covers the
# desktop and is drawn whole, without F5.
E2E_COLUMNS=2 E2E_ROWS=2
s=tiny
e2e_start $s "cd '$demo' && '$karvo' '$utils/FILES.BBS'" "${environment[@]}"
sleep 1
e2e_tmux resize-window -t $s -x 80 -y 25
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
user_wait_regex $s "^╔═\[■\]═+ Sysop utilities ═+1═\[↕\]═╗$"
e2e_expect $s "OLDTOOLS.ZOO 14/03/96"
[ "$(e2e_row $s 25 | cut -c 1-17)" = " F1 Help  @X Quit" ] || e2e_fail "the status line is not on the last row"
# (What the shell wrote before karvo was wrapped at two columns, so the
# terminal's check after the end leaves out the screen's first line.)
e2e_send $s M-x
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
[ "$(e2e_flags $s)" = "0 0" ] || e2e_fail "the terminal is not given back: $(e2e_flags $s)"
echo "PASS"
