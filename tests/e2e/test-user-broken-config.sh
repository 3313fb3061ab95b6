#!/usr/bin/env bash
# A broken configuration is never taken for a good one. KARVO.CTL with a
# ZIP command line of 100,000 characters: before the screen is taken, karvo
# names the file, the line and the reason, says that Enter goes on and
# waits for it; the ZIP group is not used (Extract says it does not know
# the archive) and the ARJ group after it still extracts. A FILECFG.PRO of 265 bytes: the editor says so,
# naming the file and its size, and --check ends with status 2 and the
# message on standard error; one of 267 bytes is used, with a warning that
# names the stray byte.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip arj; do
    command -v $tool >/dev/null || { echo "$tool is not installed (Debian packages zip, arj)"; exit 77; }
done

# karvo reads the KARVO.CTL beside its program: a copy of the program gets
# one of its own, so the build's stays as it is.
bin=$E2E_TMP/bin
mkdir -p "$bin"
cp "$(e2e_binary karvo)" "$bin/karvo"
{
    printf '; the archivers\r\n'
    printf 'ZIP=\r\nunzip -o -j -C %%archive %%filelist %s\r\nunzip -l %%archive\r\n]\r\n' "$(head -c 100000 /dev/zero | tr '\0' x)"
    printf 'ARJ=\r\narj e -y %%archive !%%ctlfile\r\narj l %%archive\r\n]\r\n'
} > "$bin/KARVO.CTL"

# A demo of its own, as e2e_start_karvo lays it out.
start_on_demo() {
    local name=$1 demo=$E2E_TMP/$1-demo
    shift
    "$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
    local -a environment
    mapfile -t environment < "$demo/karvo.env"
    "$@" "$demo"
    e2e_start "$name" "cd '$demo' && '$bin/karvo'" "${environment[@]}"
}
keep_demo() { :; }
# Every start reads the same KARVO.CTL and waits for Enter after it.
past_complaint() {
    e2e_wait "$1" "Press Enter to go on."
    e2e_send "$1" Enter
}

s=ctl
start_on_demo $s keep_demo
e2e_wait $s "Press Enter to go on."
e2e_expect $s "Error in $bin/KARVO.CTL, line 3: the line is longer than"
e2e_expect $s "the group from line 2 is not used"
e2e_expect_not $s "Open filelist"
e2e_send $s Enter
e2e_wait $s "Open filelist"
user_choose_area $s 0
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
demo=$E2E_TMP/$s-demo
rm -f "$demo/FILE_ID.DIZ"
user_goto_row $s "LISTEDIT.ZIP 14/03/96"
e2e_send $s F4
e2e_wait $s 'C:\FILES\UTILS\LISTEDIT.ZIP'
e2e_send $s Home Space
e2e_wait $s "║  √ FILE_ID.DIZ"
e2e_send $s M-e
e2e_wait $s "This archive cannot be extracted"
e2e_send $s Enter
e2e_send $s Escape
e2e_wait_gone $s 'C:\FILES\UTILS\LISTEDIT.ZIP'
[ ! -e "$demo/FILE_ID.DIZ" ] || e2e_fail "the ZIP group was used"
user_goto_row $s "UTILS.ARJ    14/03/96"
e2e_send $s F4
e2e_wait $s 'C:\FILES\UTILS\UTILS.ARJ'
e2e_send $s Home Space
e2e_wait $s "║  √ FILE_ID.DIZ"
e2e_send $s M-e
user_wait_until 10 "the ARJ group did not extract FILE_ID.DIZ" test -f "$demo/FILE_ID.DIZ"
e2e_send $s Escape
e2e_wait_gone $s 'C:\FILES\UTILS\UTILS.ARJ'
user_quit $s

# FILECFG.PRO cut to 265 bytes, and one with a stray byte after its records.
cut_265() {
    local pro=$1/c/pb/FILECFG.PRO
    head -c 265 "$pro" > "$pro.new" && mv "$pro.new" "$pro"
}
add_one() {
    printf 'x' >> "$1/c/pb/FILECFG.PRO"
}

s=short
start_on_demo $s cut_265
past_complaint $s
e2e_wait $s "FILECFG.PRO is only 265 bytes"
e2e_expect $s "long; an area record is 266."
e2e_send $s Enter
e2e_wait $s "Unknown"
user_quit $s
demo=$E2E_TMP/$s-demo
set +e
(
    mapfile -t environment < "$demo/karvo.env"
    cd "$demo" && env "${environment[@]}" "$bin/karvo" --check > "$E2E_TMP/check.out" 2> "$E2E_TMP/check.err"
)
status=$?
set -e
[ "$status" = 2 ] || e2e_fail "--check on a FILECFG.PRO of 265 bytes ended with status $status"
grep -q "FILECFG.PRO is only 265 bytes long; an area record is 266" "$E2E_TMP/check.err" ||
    e2e_fail "--check did not say why: $(cat "$E2E_TMP/check.err")"
[ ! -s "$E2E_TMP/check.out" ] || e2e_fail "--check reported on a broken configuration: $(cat "$E2E_TMP/check.out")"

s=stray
start_on_demo $s add_one
past_complaint $s
demo=$E2E_TMP/$s-demo
records=$(( ($(stat -c %s "$demo/c/pb/FILECFG.PRO") - 1) / 266 ))
e2e_wait $s "at offset $(( records * 266 )) (no whole"
e2e_send $s Enter
e2e_wait $s "Open filelist"
e2e_expect $s "  Sysop utilities"
e2e_send $s Escape
e2e_wait_gone $s "Open filelist"
e2e_send $s M-x
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored $s
echo "PASS"
