#!/usr/bin/env bash
# What a key and an idle second cost in system calls, counted by strace
# (counts do not move with the machine's load): the sysop holds Down and
# PgDn in a real list of 6,249 lines, and each screen update reaches the
# terminal in one write; then karvo stands idle for ten seconds and wakes
# about once a second, for the clock, which still ticks. A terminal resize
# still lays the screen out again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot run here"
    exit 77
fi

s=counts
karvo=$(e2e_binary karvo)
area=$E2E_TMP/area
mkdir -p "$area"
cp "$E2E_REPO/tests/fixtures/real-lists/08-bfds-dos-utils-big.bbs" "$area/FILES.BBS"
if [ -f "$E2E_REPO/demo/KARVO.CTL" ]; then
    cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
fi
trace=$E2E_TMP/trace
# Every system call of every thread, with the time it was made; LeakSanitizer
# cannot run under ptrace.
e2e_start $s "cd '$area' && strace -f -ttt -o '$trace' '$karvo' FILES.BBS" ASAN_OPTIONS=detect_leaks=0
# A list named on the command line opens with nothing over it.
e2e_wait $s "line 1 of " 20

# The screen below the menu bar, where the clock ticks.
below_top() {
    e2e_tmux capture-pane -p -t "$1" -S 1
}

# press KEY COUNT: each key after the screen showed the one before.
press() {
    local key=$1 count=$2 i before deadline
    for (( i = 0; i < count; i++ )); do
        before=$(below_top $s)
        e2e_send $s "$key"
        deadline=$(( $(e2e_now_ms) + 10000 ))
        while [ "$(below_top $s)" = "$before" ]; do
            [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "$key $((i + 1)) changed nothing"
            sleep 0.01
        done
    done
}

# calls FROM TO NAMES: the calls named (comma-separated) that began between
# two moments (seconds since the epoch).
calls() {
    awk -v from="$1" -v to="$2" -v names="$3" '
        BEGIN { n = split(names, list, ","); for (i = 1; i <= n; i++) want[list[i]] = 1 }
        $2 >= from && $2 <= to && $3 !~ /^<\.\.\./ {
            name = $3; sub(/\(.*/, "", name)
            if (name in want) count++
        }
        END { print count + 0 }' "$trace"
}
now() {
    date +%s.%N
}

# To the bottom row of the window; from there each Down scrolls the list.
press Down 20
e2e_wait $s "line 21 of "
sleep 1
keys=60
start=$(now)
press Down 30
press PageDown 30
sleep 0.5
end=$(now)
e2e_wait $s "line 651 of "
writes=$(calls "$start" "$end" write)
seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%d", b - a + 0.999 }')
echo "$keys keys (30 Down, 30 PgDn) in $seconds s: $writes writes"
# One write per key, and the clock's one a second.
[ "$writes" -le $(( keys + seconds + 2 )) ] ||
    e2e_fail "$writes writes for $keys keys in $seconds s: more than one a key"

# Ten idle seconds: the waits that end are the wake-ups.
clock_before=$(user_clock $s)
start=$(now)
sleep 10
end=$(now)
clock_after=$(user_clock $s)
waits=$(calls "$start" "$end" poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,nanosleep,clock_nanosleep,futex)
all=$(awk -v from="$start" -v to="$end" '$2 >= from && $2 <= to && $3 !~ /^<\.\.\./' "$trace" | wc -l)
writes=$(calls "$start" "$end" write)
echo "10 idle seconds: $waits waits, $writes writes, $all system calls; the clock went from $clock_before to $clock_after"
[ "$waits" -le 13 ] || e2e_fail "$waits waits in 10 idle seconds: more than about one a second"
[ "$writes" -ge 8 ] && [ "$writes" -le 12 ] || e2e_fail "$writes writes in 10 idle seconds: the clock writes once a second"
[ "$all" -le 40 ] || e2e_fail "$all system calls in 10 idle seconds"
[ -n "$clock_before" ] && [ "$clock_before" != "$clock_after" ] || e2e_fail "the clock did not tick: $clock_before, $clock_after"

# A resize lays the screen out again.
e2e_tmux resize-window -t $s -x 100 -y 30
deadline=$(( $(e2e_now_ms) + 10000 ))
until [[ "$(e2e_row $s 30)" == *"@X Quit"* ]]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the status line did not move to row 30"
    sleep 0.05
done
[[ "$(e2e_row $s 2)" == *"1═[↕]═╗" ]] || e2e_fail "the window was not laid out to 100 columns: $(e2e_row $s 2)"
e2e_tmux resize-window -t $s -x 80 -y 25
user_quit $s
echo "PASS"
