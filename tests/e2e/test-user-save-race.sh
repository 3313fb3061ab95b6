#!/usr/bin/env bash
# Two sysops save one list at the same instant: two karvo processes on the
# same demo, each with an edit of its own (a line inserted at the top in
# one, at the end in the other), get F2 in one tmux command, round after
# round. Never is an edit lost without a word: each round one of them is
# asked whether to overwrite a list changed on disk (the other's save came
# first), or, were neither asked, both edits would have to be in the list.
# The one asked keeps the other's version and opens the list afresh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

rounds=${KARVO_RACE_ROUNDS:-30}
user_start_on_area a 0 "LISTEDIT.ZIP 14/03/96"
demo=$(user_demo a)
list=$demo/c/files/utils/FILES.BBS
karvo=$(e2e_binary karvo)
mapfile -t environment < "$demo/karvo.env"
e2e_start b "cd '$demo' && '$karvo'" "${environment[@]}"
e2e_wait b "Open filelist"
e2e_wait b "  Sysop utilities"
user_choose_area b 0
e2e_wait b "LISTEDIT.ZIP 14/03/96"

lines_of() {
    tr -cd '\n' < "$1" | wc -c
}

# What a pane shows after its F2: asked (overwrite a list changed on disk),
# busy (the other save held the list too long), saved (no unsaved mark),
# or pending.
pane_state() {
    local screen
    screen=$(e2e_capture "$1")
    if grep -qF "Overwrite it?" <<< "$screen"; then
        echo asked
    elif grep -qF "try again?" <<< "$screen"; then
        echo busy
    elif grep -q '^╚\*' <<< "$screen"; then
        echo pending
    else
        echo saved
    fi
}

# Opens the list afresh in a pane whose window still holds its dropped edit.
reopen() {
    local name=$1
    e2e_send "$name" M-F3
    e2e_wait "$name" "Text has been changed. Save it?"
    e2e_send "$name" n
    e2e_wait "$name" "Open filelist"
    user_choose_area "$name" 0
    # The lines inserted on top push the entries out of view: the frame says it.
    user_wait_regex "$name" "╔═\[■\]═+ Sysop utilities ═+1═"
}

# One save first, so that the list on disk is as karvo writes it (with its
# closing empty line): each round then adds exactly the lines saved. The
# other pane opens that version.
e2e_send a Home Insert F2
user_wait_until 10 "the first save did not end" eval '! e2e_capture a | grep -q "^╚\*"'
e2e_send b M-F3
e2e_wait b "Open filelist"
user_choose_area b 0
e2e_wait b "LISTEDIT.ZIP 14/03/96"

asked_total=0
for (( round = 1; round <= rounds; round++ )); do
    before=$(lines_of "$list")
    e2e_send a Home Insert
    e2e_send b End Insert
    user_sync a
    user_sync b
    # One tmux command: both keys leave within microseconds of each other.
    e2e_tmux send-keys -t a F2 \; send-keys -t b F2
    deadline=$(( $(e2e_now_ms) + 20000 ))
    while :; do
        state_a=$(pane_state a)
        state_b=$(pane_state b)
        [ "$state_a" = busy ] && e2e_send a y
        [ "$state_b" = busy ] && e2e_send b y
        case "$state_a $state_b" in
            *pending*|*busy*) ;;
            *) break ;;
        esac
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "round $round: the saves did not end ($state_a, $state_b)"
        sleep 0.05
    done
    after=$(lines_of "$list")
    case "$state_a $state_b" in
        "saved saved")
            # Nobody asked: only both edits in the list would do.
            [ "$after" = $(( before + 2 )) ] ||
                e2e_fail "round $round: an edit was lost without a question ($before lines, then $after)"
            ;;
        *asked*)
            asked_total=$((asked_total + 1))
            [ "$after" = $(( before + 1 )) ] ||
                e2e_fail "round $round: the list holds $after lines, not the $((before + 1)) of the save that came first"
            for pane in a b; do
                if [ "$(pane_state $pane)" = asked ]; then
                    e2e_send $pane n
                    e2e_wait_gone $pane "Overwrite it?"
                    reopen $pane
                fi
            done
            ;;
    esac
done
echo "save race: $rounds rounds, a question in $asked_total"
