#!/usr/bin/env bash
# A termination signal during the night's --add-new, while an archiver
# hangs over an upload's FILE_ID.DIZ: the archiver is ended with its
# process group, karvo ends within a second with the signal's status, no
# extraction directory stays behind, and the upload cut short is not added
# without its description: it waits for the next night, as do the files
# after it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
command -v arj >/dev/null || { echo "arj is not installed"; exit 77; }

karvo=$(e2e_binary karvo)
bbs=$E2E_TMP/bbs
"$E2E_REPO/demo/prepare.sh" "$bbs" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
work=$E2E_TMP/work
mkdir -p "$work" "$E2E_TMP/tmp"
(cd "$work" && echo "A description" > FILE_ID.DIZ && echo data > README.TXT &&
    arj a -y HANG.ARJ FILE_ID.DIZ README.TXT >/dev/null) || e2e_fail "arj could not make the archive"
area=$bbs/c/files/new
cp "$work/HANG.ARJ" "$area/"
# The ARJ group's archiver hangs.
printf '#!/bin/sh\necho $$ > "%s/archiver.pid"\nexec sleep 60\n' "$work" > "$work/hang.sh"
chmod 755 "$work/hang.sh"
sed "s|^arj e -y %archive !%ctlfile\$|$work/hang.sh %archive|" "$E2E_REPO/demo/KARVO.CTL" > "$work/KARVO.CTL"
grep -q "hang.sh" "$work/KARVO.CTL" || e2e_fail "the demo's ARJ group has another form"

mapfile -t environment < "$bbs/karvo.env"
(cd "$bbs" && exec env "${environment[@]}" KARVO_CTL="$work/KARVO.CTL" TMPDIR="$E2E_TMP/tmp" "$karvo" --add-new 5 \
    > "$work/out" 2> "$work/err") &
job=$!
user_wait_until 20 "the archiver did not start" test -s "$work/archiver.pid"
archiver=$(cat "$work/archiver.pid")
kill -TERM "$job"
started=$SECONDS
status=0
wait "$job" || status=$?
[ $((SECONDS - started)) -le 2 ] || e2e_fail "karvo took $((SECONDS - started)) s to end after SIGTERM"
[ "$status" -eq 143 ] || e2e_fail "karvo ended with status $status, not the signal's 143"
user_wait_until 5 "the hanging archiver was not ended" eval '! kill -0 "$archiver" 2>/dev/null'
[ -z "$(ls -A "$E2E_TMP/tmp")" ] || e2e_fail "left in the temporary directory: $(ls -A "$E2E_TMP/tmp")"
if [ -f "$area/FILES.BBS" ] && grep -qi "^HANG.ARJ" "$area/FILES.BBS"; then
    e2e_fail "the upload cut short was added without its description"
fi
! grep -q "added" "$work/out" || e2e_fail "a file was reported added: $(cat "$work/out")"
echo "PASS test-user-nightly-signal"
