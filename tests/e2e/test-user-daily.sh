#!/usr/bin/env bash
# A sysop's day from the shell: --help, --version and an unknown option
# need no terminal; --check reports each area's missing and new files with
# tab-separated lines and its exit status, and changes nothing; two lists
# named on the command line open in windows of their own; F1 shows the keys
# of the list window, the archive view and the description editor; F7 finds a text in a long list, Shift-F7 wraps with a
# note, and a text that no line holds is reported; Alt-G fills the missing
# descriptions from real zip archives and leaves the others alone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip unzip; do
    command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done

karvo=$(e2e_binary karvo)
demo=$E2E_TMP/daily-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
mapfile -t environment < "$demo/karvo.env"

# Without a terminal.
out=$(env -u TERM "$karvo" --help) || e2e_fail "--help ended with $?"
for option in "--check" "--add-new" "--dupes" "--config FILE" "KARVO_EXTRACT"; do
    grep -qF -- "$option" <<< "$out" || e2e_fail "--help shows no $option: $out"
done
out=$(env -u TERM "$karvo" --version) || e2e_fail "--version ended with $?"
[[ $out =~ ^karvo\ [0-9] ]] || e2e_fail "--version printed \"$out\""
status=0
env -u TERM "$karvo" --frobnicate > "$E2E_TMP/out" 2> "$E2E_TMP/err" || status=$?
[ "$status" = 2 ] || e2e_fail "an unknown option ended with $status, not 2"
[ ! -s "$E2E_TMP/out" ] || e2e_fail "an unknown option printed on standard output"
grep -qF -- "--frobnicate" "$E2E_TMP/err" && grep -qF "Usage: karvo" "$E2E_TMP/err" ||
    e2e_fail "an unknown option is not named with the usage: $(cat "$E2E_TMP/err")"

# The nightly check: a listed file is gone, an upload is not listed. Each
# line names the area by its number (its record in FILECFG.PRO: the demo's
# third record is empty, so the uploads are area 6) and its name.
before=$(cd "$demo" && find . -type f -exec md5sum {} + | sort)
status=0
(cd "$demo" && env -u TERM "${environment[@]}" "$karvo" --check > "$E2E_TMP/check" 2> "$E2E_TMP/check-err") || status=$?
[ "$status" = 1 ] || e2e_fail "--check ended with $status, not 1: $(cat "$E2E_TMP/check-err")"
[ ! -s "$E2E_TMP/check-err" ] || e2e_fail "--check wrote to a standard error that is no terminal: $(cat "$E2E_TMP/check-err")"
grep -qxF "$(printf '2\tGames and fun\tmissing\tDOOM19S.ZIP')" "$E2E_TMP/check" ||
    e2e_fail "--check does not report DOOM19S.ZIP: $(cat "$E2E_TMP/check")"
grep -qxF "$(printf '6\tUploads (drive D)\tnew\tgame.arj')" "$E2E_TMP/check" ||
    e2e_fail "--check does not report game.arj: $(cat "$E2E_TMP/check")"
# Into a pipe (cron's mail) no summary; with -v one.
! grep -q 'areas checked' "$E2E_TMP/check" || e2e_fail "--check printed its summary into a pipe"
(cd "$demo" && env "${environment[@]}" "$karvo" --check -v > "$E2E_TMP/check-v" 2>&1) || true
grep -qE '^[0-9]+ areas checked: [0-9]+ files missing, [0-9]+ new files$' <<< "$(tail -n 1 "$E2E_TMP/check-v")" ||
    e2e_fail "--check -v ends without its summary: $(tail -n 1 "$E2E_TMP/check-v")"
[ "$(cd "$demo" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || e2e_fail "--check changed files"
status=0
(cd "$demo" && env "${environment[@]}" "$karvo" --check "Games and fun" > /dev/null 2>&1) || status=$?
[ "$status" = 1 ] || e2e_fail "--check of one area ended with $status"
status=0
(cd "$demo" && env "${environment[@]}" PB="$demo/nowhere" "$karvo" --check > /dev/null 2> "$E2E_TMP/check-err") || status=$?
[ "$status" = 2 ] && grep -qF "FILECFG.PRO" "$E2E_TMP/check-err" || e2e_fail "--check without FILECFG.PRO ended with $status"

# A long list, and a list of uploads with zip archives.
big=$demo/big
mkdir -p "$big"
for (( i = 1; i <= 1800; i++ )); do
    printf 'FILE%04d.ZIP [00] Ordinary file number %d\r\n' $i $i
    [ $i != 1500 ] || printf 'DOOM2.ZIP    [42] The second DOOM\r\n'
done > "$big/FILES.BBS"
up=$demo/up
mkdir -p "$up/src"
printf 'Alpha tool 1.0\r\nDoes alpha things\r\n' > "$up/src/FILE_ID.DIZ"
printf 'Beta game\r\n' > "$up/src/DESC.SDI"
printf 'text\r\n' > "$up/src/README.TXT"
(cd "$up/src" && zip -q ../ALPHA.ZIP FILE_ID.DIZ README.TXT && zip -q ../BETA.ZIP DESC.SDI &&
    zip -q ../PLAIN.ZIP README.TXT && zip -q ../OWN.ZIP FILE_ID.DIZ && zip -q ../CUT.ZIP FILE_ID.DIZ README.TXT)
# Cut before its central directory: listed by its local headers, but the
# archiver cannot extract from it.
central=$(LC_ALL=C grep -obUaP '\x50\x4b\x01\x02' "$up/CUT.ZIP" | head -n 1 | cut -d: -f1)
[ -n "$central" ] || e2e_fail "CUT.ZIP has no central directory"
truncate -s "$central" "$up/CUT.ZIP"
rm -r "$up/src"
printf '%s\r\n' "ALPHA.ZIP    [00] No description available" "BETA.ZIP" "PLAIN.ZIP    No description available" \
    "OWN.ZIP      [02] My own words" "CUT.ZIP      [00] No description available" > "$up/FILES.BBS"

s=daily
e2e_start $s "cd '$demo' && '$karvo' '$up/FILES.BBS' '$big/FILES.BBS'" "${environment[@]}"
e2e_expect_not $s "Open filelist"
e2e_wait $s "FILE0001.ZIP"
e2e_expect $s "F1 Help"

# The row that shows TEXT is drawn in the focused colour (cyan background).
row_is_focused() {
    local number raw screen
    screen=$(e2e_capture $s)
    number=$(grep -m 1 -nF -- "$1" <<< "$screen" | cut -d: -f1)
    [ -n "$number" ] || return 1
    raw=$(e2e_tmux capture-pane -e -p -t $s | sed -n "${number}p")
    [[ $raw == *'46m'* ]]
}
expect_focused() {
    user_wait_until 5 "the row \"$1\" is not focused" row_is_focused "$1"
}
expect_focused "FILE0001.ZIP"

e2e_send $s F1
e2e_wait $s "Keys of the list window"
e2e_expect $s "Alt-G"
e2e_send $s Escape
e2e_wait_gone $s "Keys of the list window"

e2e_send $s F7
e2e_wait $s "Text to find"
e2e_type $s "doom"
e2e_send $s Enter
e2e_wait $s "DOOM2.ZIP"
expect_focused "DOOM2.ZIP"
e2e_send $s S-F7
e2e_wait $s "The search went on from the top of"
e2e_send $s Enter
e2e_wait_gone $s "The search went on"
expect_focused "DOOM2.ZIP"
e2e_send $s F7
e2e_wait $s "Text to find"
# The dialog starts with the last text; typing replaces it.
e2e_send $s C-y
e2e_type $s "quake"
e2e_send $s Enter
e2e_wait $s '"quake" was not found.'
e2e_send $s Enter
e2e_wait_gone $s "was not found"

# The uploads: Alt-G imports what the archives hold.
e2e_send $s F6
e2e_wait $s "OWN.ZIP"
e2e_send $s M-g
e2e_wait $s "2 descriptions imported; 1 archive" 30
e2e_expect $s "1 could not be read:"
e2e_send $s Enter
e2e_wait_gone $s "descriptions imported"
e2e_expect $s "[00] Alpha tool 1.0"
e2e_expect $s "Does alpha things"
e2e_expect $s "Beta game"
e2e_expect $s "[02] My own words"
e2e_expect $s "PLAIN.ZIP    "
for left in FILE_ID.DIZ DESC.SDI; do
    [ -z "$(find "$demo" -maxdepth 1 -iname "$left")" ] || e2e_fail "the extracted $left was left behind"
done
# F1 shows the keys of the view that is up: the archive view, the
# description editor.
user_goto_row $s "ALPHA.ZIP"
e2e_send $s F4
e2e_wait $s "README.TXT"
e2e_send $s F1
e2e_wait $s "Keys of the archive view"
e2e_send $s Escape
e2e_wait_gone $s "Keys of the archive view"
e2e_send $s Escape
e2e_wait_gone $s "README.TXT"
e2e_send $s Enter
e2e_wait $s "File description"
e2e_send $s F1
e2e_wait $s "Keys of the description editor"
e2e_expect $s "Ctrl-S, Left"
e2e_send $s Escape
e2e_wait_gone $s "Keys of the description editor"
e2e_send $s Escape
e2e_wait_gone $s "File description"

e2e_send $s F2
user_wait_saved "$up/FILES.BBS"
user_expect_line "$up/FILES.BBS" "ALPHA.ZIP    [00] Alpha tool 1.0"
user_expect_line "$up/FILES.BBS" "OWN.ZIP      [02] My own words"
user_expect_line "$up/FILES.BBS" "CUT.ZIP      [00] No description available"
user_expect_no_line_with "$up/FILES.BBS" "Should not"
grep -c "Alpha tool" <<< "$(user_read_list "$up/FILES.BBS")" | grep -qx 1 || e2e_fail "OWN.ZIP got the archive's text"

user_quit $s
echo "PASS"
