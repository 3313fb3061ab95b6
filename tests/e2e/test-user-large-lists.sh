#!/usr/bin/env bash
# The sysop works on lists of real size: the 6249-line real list opens, End
# reaches its last line, and a change saved with F2 keeps every entry in
# order; a list of 100,000 entries whose files are all there pages without
# lag, and its open keeps the whole program within 48 MB of resident memory
# at its peak, and the peak within 1.5 times what stays resident after the
# open; a list of 1,000,000 empty
# lines, a list of one 50 MB line and a list one line past the capacity are
# each refused with a clear message within seconds, within the memory
# bound, and nothing on disk changes.
#
# The memory bound is checked on a build without sanitizers (the sanitizers
# keep shadow memory of their own); a sanitized build prints the figures.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=large
e2e_start_karvo $s
demo=$(user_demo $s)
area=$demo/c/files/new
list=$area/FILES.BBS
real=$E2E_REPO/tests/fixtures/real-lists/08-bfds-dos-utils-big.bbs
[ -f "$real" ] || e2e_fail "the real list 08-bfds-dos-utils-big.bbs is not found"

sanitized=0
grep -qE '^KARVO_SANITIZE:BOOL=(ON|1|TRUE)$' "$E2E_BUILD/CMakeCache.txt" 2>/dev/null && sanitized=1
bound_kb=$(( 48 * 1024 ))

# 12345 as the window's frame shows it: 12,345.
grouped() {
    sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<< "$1"
}

pid=
karvo_pid() {
    local shell
    shell=$(e2e_tmux display-message -p -t $s '#{pane_pid}')
    pid=$(ps -o pid= --ppid "$shell" | tr -d ' ' | head -n 1)
    [ -n "$pid" ] || e2e_fail "karvo's process is not found"
}

# A field of /proc/PID/status in kB.
status_kb() {
    sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status"
}

# Fails when the resident memory (now, or at its peak) passes the bound
# on a build without sanitizers.
check_memory() {
    local what=$1 field=$2 kb
    kb=$(status_kb "$field")
    echo "$what: $field $kb kB"
    if [ "$sanitized" = 0 ] && [ "$kb" -gt "$bound_kb" ]; then
        e2e_fail "$what: $field is $kb kB, more than $bound_kb kB"
    fi
}

# The screen's text in one line, frames and shades taken off, so that a
# message wrapped over several rows reads as one sentence.
screen_sentence() {
    e2e_capture $s | sed 's/[║░│]/ /g' | tr '\n' ' ' | tr -s ' '
}
sentence_shown() {
    grep -qF -- "$1" <<< "$(screen_sentence)"
}

# Everything the demo's drives hold: each name, its size and time, and a
# checksum of each file.
disk_state() {
    (cd "$demo" && find c d -printf '%p %s %T@\n' | sort && find c d -type f -exec sha1sum {} + | sort)
}

user_wait_regex $s "Open filelist"
e2e_wait $s "  Sysop utilities"
karvo_pid

# The 6249-line real list: End shows its last line, a new line saved with
# F2 keeps every entry and every line in order.
cp "$real" "$list"
lines=$(wc -l < "$real")
user_choose_area $s 3
total=$(( lines + 1 ))   # and the closing empty line the reader adds
e2e_wait $s "2all.zip"
e2e_wait $s "line 1 of $(grouped $total)"
e2e_send $s End
e2e_wait $s "line $(grouped $total) of $(grouped $total)"
last_name=$(tr -d '\r' < "$real" | grep -v '^[[:space:]]' | grep -v '^$' | tail -n 1 | cut -d' ' -f1)
e2e_wait $s "$last_name"
e2e_send $s Home
e2e_wait $s "2all.zip"
e2e_send $s Down Insert
e2e_wait $s "line 2 of $(grouped $(( total + 1 )))"
e2e_send $s F2
user_wait_saved "$list"
# The saved list is the real one with the new line after its first line:
# the rows are written again in the list's own layout, so the file names
# (first words of the lines that begin with one) are compared in order.
names() { tr -d '\r' < "$1" | grep -v '^[[:space:]+]' | grep -v '^$' | cut -d' ' -f1; }
differences=$(diff <(names "$real") <(names "$list") | head -n 8) ||
    e2e_fail "the saved list does not hold the same entries in the same order:$(printf '\n%s' "$differences")"
saved_lines=$(wc -l < "$list")
# Its lines, the new one and the closing empty line.
[ "$saved_lines" -eq "$(( total + 1 ))" ] || e2e_fail "the saved list has $saved_lines lines, not $lines + 2"
e2e_send $s M-F3
e2e_wait $s "Open filelist"

# 100,000 entries whose files are all there: the open looks at each of
# them, its peak of resident memory (counted from just before it) stays
# within the bound and within 1.5 times the memory after it, and PgDn
# pages at once.
(cd "$area" && seq -f 'FILE%06g.ZIP' 0 99999 | xargs touch)
awk 'BEGIN { for (i = 0; i < 100000; i++)
                 printf "FILE%06d.ZIP [00] A description of the file number %d\r\n", i, i }' > "$list"
rm -f "$area/FILES.bak"
echo 5 > "/proc/$pid/clear_refs"
user_choose_area $s 3
e2e_wait $s "FILE000000.ZIP" 20
e2e_wait $s "line 1 of 100,001"
e2e_expect_not $s "<MISSING>"
peak_kb=$(status_kb VmHWM) after_kb=$(status_kb VmRSS)
echo "100,000 entries opened: peak VmHWM $peak_kb kB, after it VmRSS $after_kb kB"
check_memory "100,000 entries opened" VmHWM
if [ "$sanitized" = 0 ] && [ $(( peak_kb * 2 )) -gt $(( after_kb * 3 )) ]; then
    e2e_fail "the open peaked at $peak_kb kB, more than 1.5 times the $after_kb kB after it"
fi
start=$(e2e_now_ms)
for (( i = 0; i < 20; i++ )); do
    e2e_send $s PgDn
done
e2e_wait $s "line 401 of 100,001" 10
e2e_expect $s "FILE000400.ZIP"
e2e_send $s End
e2e_wait $s "line 100,001 of 100,001" 10
elapsed=$(( $(e2e_now_ms) - start ))
echo "100,000 lines: 20 PgDn and End shown after $elapsed ms"
[ "$elapsed" -lt 5000 ] || e2e_fail "20 PgDn and End took $elapsed ms"
check_memory "100,000 lines open" VmRSS
e2e_send $s M-F3
e2e_wait $s "Open filelist"
# The files go again: the refusals below compare every file of the drives.
(cd "$area" && seq -f 'FILE%06g.ZIP' 0 99999 | xargs rm -f)

# Lists that must not open: each is refused with its reason within
# seconds, no window opens, the peak of resident memory while reading stays
# within the bound, and the disk is as it was.
refuse() {
    local what=$1 reason=$2
    local before
    before=$(disk_state)
    local start elapsed
    if ! e2e_shows $s "Open filelist"; then
        e2e_send $s F3
        e2e_wait $s "Open filelist"
    fi
    # The peak counts from here (5: reset the peak resident size).
    echo 5 > "/proc/$pid/clear_refs"
    start=$(e2e_now_ms)
    user_choose_area $s 3
    user_wait_until 10 "$what: no refusal within 10 s" sentence_shown "cannot be opened:"
    elapsed=$(( $(e2e_now_ms) - start ))
    sentence_shown "C:\FILES\NEW\FILES.BBS cannot be opened: $reason. Nothing was changed." ||
        e2e_fail "$what: the message is not \"... cannot be opened: $reason. Nothing was changed.\""
    echo "$what: refused after $elapsed ms"
    [ "$elapsed" -lt 5000 ] || e2e_fail "$what: the refusal took $elapsed ms"
    check_memory "$what" VmHWM
    e2e_send $s Enter
    user_wait_until 10 "$what: the message stayed" eval '! sentence_shown "Nothing was changed."'
    [ "$before" = "$(disk_state)" ] || e2e_fail "$what: the disk changed:$(diff <(echo "$before") <(disk_state) | head -n 6)"
}
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "\r\n" }' > "$list"
refuse "1,000,000 empty lines" "it has more lines than a list window holds (200,000)"
head -c $(( 50 << 20 )) /dev/zero | tr '\0' 'x' > "$list"
printf '\r\n' >> "$list"
refuse "one line of 50 MB" "it holds a line longer than 65,536 characters, so it is no list"
awk 'BEGIN { for (i = 0; i < 200001; i++) printf "A%06d.ZIP [00] one more line than a list holds\r\n", i }' > "$list"
refuse "200,001 lines" "it has more lines than a list window holds (200,000)"

e2e_expect_not $s "New area without a list yet"
user_quit $s
echo "PASS"
