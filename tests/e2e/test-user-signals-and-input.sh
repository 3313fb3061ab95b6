#!/usr/bin/env bash
# A sysop's session ends cleanly however it ends. SIGHUP or SIGTERM during a
# long Find new on a slow disk (every directory read slowed by strace), or
# during Alt-G while an archiver runs, ends karvo within a second or so: the
# terminal is sane again, the list on disk is as it was, the earlier edit is
# in the recovery copy, and no archiver is left running. Without a terminal
# karvo says so and ends at once; a terminal closed under it (with the
# hangup signal ignored, so that only the input ends) leaves a recovery copy
# and no process behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
command -v strace >/dev/null || e2e_fail "strace is not installed"
command -v arj >/dev/null || e2e_fail "arj is not installed"

karvo=$(e2e_binary karvo)
ctl=$(dirname "$karvo")/KARVO.CTL
trap 'cp "$E2E_REPO/demo/KARVO.CTL" "$ctl"; e2e_cleanup' EXIT

# A pid file written by the process that then becomes karvo.
with_pid=$E2E_TMP/with-pid.sh
printf '#!/usr/bin/env bash\necho $$ > "$1"\nshift\nexec "$@"\n' > "$with_pid"
chmod +x "$with_pid"

# Whether a process still runs (a zombie waiting for its reaper does not).
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null || true)
    [ -n "$state" ] && [[ $state != Z* ]]
}

# Sends SIGNAL to the karvo of a pane and checks how it ended: by the
# signal, within a few seconds (the system call under way is slowed),
# with the terminal as it was.
signal_and_check_end() {
    local name=$1 signal=$2 number=$3 pid
    pid=$(cat "$E2E_TMP/$name.pid")
    local sent
    sent=$(e2e_now_ms)
    kill -"$signal" "$pid"
    user_wait_until 5 "karvo did not end within 5 s of SIG$signal" bash -c "! kill -0 $pid 2>/dev/null"
    local took=$(( $(e2e_now_ms) - sent ))
    [ "$took" -le 3000 ] || e2e_fail "karvo took $took ms to end after SIG$signal"
    local status
    status=$(e2e_wait_exit "$name" 10)
    [ "$status" = $((128 + number)) ] || e2e_fail "SIG$signal ended karvo with status $status"
    e2e_check_restored "$name"
    e2e_expect "$name" "karvo: ended by SIG$signal"
}

# --- no terminal ---------------------------------------------------------------
dir=$E2E_TMP/no-terminal
mkdir -p "$dir"
set +e
(cd "$dir" && timeout 5 "$karvo" < /dev/null > "$dir/out" 2> "$dir/err")
status=$?
set -e
[ "$status" = 1 ] || e2e_fail "karvo </dev/null ended with status $status"
grep -qxF "karvo: standard input is not a terminal; use --check for a report" "$dir/err" ||
    e2e_fail "karvo </dev/null said: $(cat "$dir/err")"
[ ! -s "$dir/out" ] || e2e_fail "karvo </dev/null wrote to standard output"
s=dumb
e2e_start $s "cd '$dir' && '$karvo'" TERM=dumb
status=$(e2e_wait_exit $s 10)
[ "$status" = 1 ] || e2e_fail "TERM=dumb: karvo ended with status $status"
e2e_tmux capture-pane -p -J -t $s |
    grep -qxF "karvo: the terminal type 'dumb' cannot be driven full-screen; use --check for a report" ||
    e2e_fail "TERM=dumb: no message"

# --- a signal during a long Find new -----------------------------------------
# 20,000 files: strace makes each read of the directory's names wait 0.2 s,
# so one read of them all takes about five seconds.
area=$E2E_TMP/slow-area
mkdir -p "$area"
(cd "$area" && seq -f 'F%05g.ZIP' 1 20000 | xargs touch)
printf 'F00001.ZIP the first file\r\nF00002.ZIP the second file\r\n' > "$E2E_TMP/slow-list"
for signal in HUP:1 TERM:15; do
    name=${signal%%:*} number=${signal##*:}
    s=find-$name
    cp "$E2E_TMP/slow-list" "$area/FILES.BBS"
    rm -f "$area"/FILES.BBS.recover*
    e2e_start $s "cd '$area' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=getdents64 -e inject=getdents64:delay_enter=200000 '$with_pid' '$E2E_TMP/$s.pid' '$karvo' FILES.BBS"
    e2e_wait $s "F00002.ZIP" 30
    # An edit, then Find new.
    e2e_send $s Down Delete
    user_sync $s
    e2e_expect_not $s "F00002.ZIP"
    e2e_send $s M-a
    e2e_wait $s "Reading the file directory" 10
    signal_and_check_end $s "$name" "$number"
    cmp -s "$E2E_TMP/slow-list" "$area/FILES.BBS" || e2e_fail "SIG$name: the list changed on disk"
    [ -f "$area/FILES.BBS.recover" ] || e2e_fail "SIG$name: no recovery copy"
    grep -q "F00001.ZIP" "$area/FILES.BBS.recover" || e2e_fail "SIG$name: the recovery copy lacks the list"
    ! grep -q "F00002.ZIP" "$area/FILES.BBS.recover" || e2e_fail "SIG$name: the recovery copy lacks the edit"
    ! grep -q "F00003.ZIP" "$area/FILES.BBS.recover" || e2e_fail "SIG$name: Find new was half done"
    e2e_kill $s
done

# --- a signal during Alt-G while an archiver runs -----------------------------
# Each archive's FILE_ID.DIZ is extracted by arj, after a wait of its own
# that stands for a slow archiver.
archives=$E2E_TMP/archives
mkdir -p "$archives/src"
printf 'A tool\r\n' > "$archives/src/FILE_ID.DIZ"
printf 'text' > "$archives/src/README.TXT"
(cd "$archives/src" && arj a -y ../ONE.ARJ FILE_ID.DIZ README.TXT > /dev/null)
list=""
for n in $(seq -w 1 20); do
    cp "$archives/ONE.ARJ" "$archives/A$n.ARJ"
    list+="A$n.ARJ"$'\r\n'
done
rm "$archives/ONE.ARJ"
printf '%s' "$list" > "$E2E_TMP/archives-list"
cat > "$ctl" <<'EOF'
; The ARJ archiver, slowed.
ARJ=
sleep 30; arj e -y %archive !%ctlfile
arj l %archive
]
EOF
for signal in TERM:15 HUP:1; do
    name=${signal%%:*} number=${signal##*:}
    s=import-$name
    cp "$E2E_TMP/archives-list" "$archives/FILES.BBS"
    rm -f "$archives"/FILES.BBS.recover* "$archives/FILE_ID.DIZ"
    e2e_start $s "cd '$archives' && '$with_pid' '$E2E_TMP/$s.pid' '$karvo' FILES.BBS" KARVO_EXTRACT="$archives"
    e2e_wait $s "A20.ARJ" 10
    e2e_send $s Delete
    user_sync $s
    e2e_expect_not $s "A01.ARJ"
    e2e_send $s M-g
    pid=$(cat "$E2E_TMP/$s.pid")
    # The archiver's shell and its wait, in a process group of their own.
    user_wait_until 5 "no archiver was started" bash -c "pgrep -P $pid > /dev/null"
    shell=$(pgrep -P "$pid" | head -n 1)
    user_wait_until 5 "the archiver's shell started nothing" bash -c "pgrep -P $shell > /dev/null"
    archiver=$(pgrep -P "$shell" | head -n 1)
    signal_and_check_end $s "$name" "$number"
    user_wait_until 3 "the archiver's shell was left running" bash -c "$(declare -f running); ! running $shell"
    user_wait_until 3 "the archiver was left running" bash -c "$(declare -f running); ! running $archiver"
    cmp -s "$E2E_TMP/archives-list" "$archives/FILES.BBS" || e2e_fail "SIG$name: the list changed on disk"
    [ -f "$archives/FILES.BBS.recover" ] || e2e_fail "SIG$name: no recovery copy"
    ! grep -q "A01.ARJ" "$archives/FILES.BBS.recover" || e2e_fail "SIG$name: the recovery copy lacks the edit"
    ! grep -q "A tool" "$archives/FILES.BBS.recover" || e2e_fail "SIG$name: an import was half done"
    [ ! -e "$archives/FILE_ID.DIZ" ] || e2e_fail "SIG$name: the import left its FILE_ID.DIZ"
    e2e_kill $s
done

# The terminal closed while an archiver of Alt-G runs: the program keeps
# the terminal meanwhile, so the hangup reaches it and it ends the archiver.
s=import-closed
cp "$E2E_TMP/archives-list" "$archives/FILES.BBS"
rm -f "$archives"/FILES.BBS.recover* "$archives/FILE_ID.DIZ"
e2e_start $s "cd '$archives' && '$with_pid' '$E2E_TMP/$s.pid' '$karvo' FILES.BBS" KARVO_EXTRACT="$archives"
e2e_wait $s "A20.ARJ" 10
e2e_send $s Delete
user_sync $s
e2e_send $s M-g
pid=$(cat "$E2E_TMP/$s.pid")
user_wait_until 5 "no archiver was started" bash -c "pgrep -P $pid > /dev/null"
shell=$(pgrep -P "$pid" | head -n 1)
user_wait_until 5 "the archiver's shell started nothing" bash -c "pgrep -P $shell > /dev/null"
archiver=$(pgrep -P "$shell" | head -n 1)
e2e_kill $s
user_wait_until 5 "karvo still runs after its terminal closed" bash -c "$(declare -f running); ! running $pid"
user_wait_until 3 "the archiver was left running" bash -c "$(declare -f running); ! running $archiver"
[ -f "$archives/FILES.BBS.recover" ] || e2e_fail "terminal closed during Alt-G: no recovery copy"
cmp -s "$E2E_TMP/archives-list" "$archives/FILES.BBS" || e2e_fail "terminal closed during Alt-G: the list changed"
cp "$E2E_REPO/demo/KARVO.CTL" "$ctl"

# --- the terminal closed under karvo ----------------------------------------
# With SIGHUP ignored, as under nohup, only the input tells that the
# terminal is gone: read gives an error, and karvo ends as on a hangup.
for how in ignored default; do
    s=closed-$how
    cp "$E2E_TMP/slow-list" "$area/FILES.BBS"
    rm -f "$area"/FILES.BBS.recover*
    # Only karvo ignores it: the pane's shell ends with the terminal.
    trap_hup=""
    [ $how = ignored ] && trap_hup="trap '' HUP;"
    e2e_start $s "cd '$area' && bash -c \"$trap_hup exec '$with_pid' '$E2E_TMP/$s.pid' '$karvo' FILES.BBS\""
    e2e_wait $s "F00002.ZIP" 10
    e2e_send $s Down Delete
    user_sync $s
    e2e_expect_not $s "F00002.ZIP"
    pid=$(cat "$E2E_TMP/$s.pid")
    e2e_kill $s
    user_wait_until 5 "karvo ($how hangup) still runs after its terminal closed" bash -c "$(declare -f running); ! running $pid"
    [ -f "$area/FILES.BBS.recover" ] || e2e_fail "terminal closed ($how hangup): no recovery copy"
    ! grep -q "F00002.ZIP" "$area/FILES.BBS.recover" || e2e_fail "terminal closed ($how hangup): the copy lacks the edit"
    cmp -s "$E2E_TMP/slow-list" "$area/FILES.BBS" || e2e_fail "terminal closed ($how hangup): the list changed"
done
echo "PASS"
