#!/usr/bin/env bash
# The sysop's night, as cron runs it (env -i PATH=/usr/bin:/bin, the
# settings in karvo.conf): --add-new puts the night's uploads in the list
# with the FILE_ID.DIZ of each zip (a damaged zip is named, a plain file
# gets "No description available"), extracting only into a directory of its
# own, and --check then reports nothing new; a quiet night prints nothing.
# --add-new while the editor holds a change of that list: F2 then asks
# before overwriting. --dupes finds a file uploaded into two areas, and the
# editor's List, Duplicates (Esc l p, two keys and a letter) lists it and
# goes to the entry. The unhappy paths: a bad line of karvo.conf, an
# unknown area, a list that cannot be written.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip unzip; do
    command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done

karvo=$(e2e_binary karvo)
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
bbs=$E2E_TMP/bbs
"$E2E_REPO/demo/prepare.sh" "$bbs" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
home=$E2E_TMP/home
mkdir -p "$home/.config/karvo" "$E2E_TMP/tmp"
sed "s|/srv/bbs|$bbs|g" "$E2E_REPO/package/karvo.conf" > "$home/.config/karvo/karvo.conf"
# As cron runs it; the archivers' temporary files go to a folder the test
# can look into.
cron() {
    (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$E2E_TMP/tmp" "$karvo" "$@")
}

# The night's uploads: zips with a FILE_ID.DIZ (one named in lower case),
# one cut before its central directory, a plain file, a name with a blank.
up=$bbs/d/upload
src=$E2E_TMP/src
mkdir -p "$src"
printf 'Space Blaster 2.0\r\nShoot them all, f\x81r alle\r\n' > "$src/FILE_ID.DIZ"
printf 'text\r\n' > "$src/READ.ME"
(cd "$src" && zip -q "$up/BLASTER.ZIP" FILE_ID.DIZ READ.ME)
printf 'Lower case description\r\n' > "$src/file_id.diz"
rm "$src/FILE_ID.DIZ"
(cd "$src" && zip -q "$up/lower.zip" file_id.diz && zip -q "$up/CUT.ZIP" file_id.diz READ.ME)
central=$(LC_ALL=C grep -obUaP '\x50\x4b\x01\x02' "$up/CUT.ZIP" | head -n 1 | cut -d: -f1)
truncate -s "$central" "$up/CUT.ZIP"
printf 'notes\r\n' > "$up/NOTES.TXT"
printf 'x' > "$up/my upload.txt"
# A FILE_ID.DIZ of the sysop's in the directory cron starts in, and one in
# the area, must stay as they are.
printf 'mine\r\n' > "$home/FILE_ID.DIZ"
printf 'area file\r\n' > "$up/FILE_ID.DIZ"
touch -d "2024-12-24 18:00" "$up"/*

out=$(cron --add-new --dry-run 6 2>&1) || e2e_fail "--add-new --dry-run ended with $?: $out"
grep -qF "$(printf '6\tUploads (drive D)\tadded\tBLASTER.ZIP\tSpace Blaster 2.0')" <<< "$out" ||
    e2e_fail "--dry-run does not say what it would add: $out"
cmp -s "$up/FILES.BBS" "$E2E_REPO/demo/d/upload/FILES.BBS" ||
    [ "$(tr -d '\r' < "$up/FILES.BBS" | iconv -f CP437 -t UTF-8)" = "$(cat "$E2E_REPO/demo/d/upload/FILES.BBS")" ] ||
    e2e_fail "--dry-run changed the list"
[ ! -e "$up/FILES.bak" ] || e2e_fail "--dry-run made a backup"

status=0
cron --add-new > "$E2E_TMP/added" 2> "$E2E_TMP/added-err" || status=$?
[ "$status" = 0 ] || e2e_fail "--add-new ended with $status: $(cat "$E2E_TMP/added-err")"
for line in "BLASTER.ZIP	Space Blaster 2.0" "lower.zip	Lower case description" \
    "CUT.ZIP	No description available" "NOTES.TXT	No description available"; do
    grep -qxF "6	Uploads (drive D)	added	$line" "$E2E_TMP/added" ||
        e2e_fail "--add-new does not report \"$line\": $(cat "$E2E_TMP/added")"
done
grep -qF "CUT.ZIP: " "$E2E_TMP/added-err" || e2e_fail "the damaged zip is not named: $(cat "$E2E_TMP/added-err")"
! grep -qF "my upload.txt" "$E2E_TMP/added" || e2e_fail "a name with a blank was added"
user_expect_line "$up/FILES.BBS" "BLASTER.ZIP  [00] Space Blaster 2.0"
user_expect_line "$up/FILES.BBS" "+Shoot them all, für alle"
user_expect_line "$up/FILES.BBS" "lower.zip    [00] Lower case description"
user_expect_line "$up/FILES.BBS" "CUT.ZIP      [00] No description available"
# The new entries follow the old ones, and the list still ends with its
# empty line.
[ "$(tail -c 2 "$up/FILES.BBS" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "the list lost its CR LF ends"
grep -n "WELCOME.TXT" <<< "$(user_read_list "$up/FILES.BBS")" | grep -q '^4:' || e2e_fail "the old entries moved"
[ "$(cat "$home/FILE_ID.DIZ")" = "$(printf 'mine\r')" ] || e2e_fail "the sysop's FILE_ID.DIZ was touched"
[ "$(cat "$up/FILE_ID.DIZ")" = "$(printf 'area file\r')" ] || e2e_fail "the area's FILE_ID.DIZ was touched"
[ -z "$(ls -A "$E2E_TMP/tmp")" ] || e2e_fail "extraction left files behind: $(ls -A "$E2E_TMP/tmp")"

# The check finds nothing new now, but the name with a blank every night.
status=0
out=$(cron --check 6 2>&1) || status=$?
[ "$status" = 1 ] && [ "$out" = "$(printf '6\tUploads (drive D)\tunlistable\tmy upload.txt')" ] ||
    e2e_fail "--check after --add-new ended with $status: $out"
rm "$up/my upload.txt"
out=$(cron --add-new && cron --check 6) || e2e_fail "a quiet night ended with $?: $out"
[ -z "$out" ] || e2e_fail "a quiet night printed: $out"

# --add-new while the editor holds a change: F2 asks before overwriting
# (and offers to take the entry in; Cancel here).
s=editor
e2e_start $s "cd '$home' && '$karvo' '$up/FILES.BBS'" HOME="$home" TMPDIR="$E2E_TMP/tmp"
e2e_wait $s "BLASTER.ZIP"
e2e_send $s End
e2e_send $s Insert
e2e_send $s Enter
e2e_wait $s "Edit comment"
e2e_type $s " Added by hand"
e2e_send $s Enter
e2e_wait $s "Added by hand"
printf 'late\r\n' > "$up/LATE.TXT"
out=$(cron --add-new 6) || e2e_fail "--add-new beside the editor ended with $?"
grep -qF "LATE.TXT" <<< "$out" || e2e_fail "--add-new beside the editor added nothing: $out"
e2e_send $s F2
e2e_wait $s "1 entry was added to"
e2e_send $s Escape
e2e_wait_gone $s "was added to"
user_expect_line "$up/FILES.BBS" "LATE.TXT     [00] No description available"
user_expect_no_line_with "$up/FILES.BBS" "Added by hand"

# The editor's Duplicates: the same upload in two areas.
cp "$up/BLASTER.ZIP" "$bbs/c/files/games/SPACE.ZIP"
printf 'SPACE.ZIP    [00] A copy under another name\r\n' >> "$bbs/c/files/games/FILES.BBS"
e2e_send $s Escape
e2e_send $s l
e2e_send $s p
e2e_wait $s "═ Duplicates ═"
e2e_expect $s "BLASTER.ZIP  same contents as SPACE.ZIP in Games and fun"
e2e_send $s Enter
e2e_wait_gone $s "═ Duplicates ═"
user_row_is_focused() {
    local number raw screen
    screen=$(e2e_capture $s)
    number=$(grep -m 1 -nF -- "BLASTER.ZIP" <<< "$screen" | cut -d: -f1)
    raw=$(e2e_tmux capture-pane -e -p -t $s | sed -n "${number}p")
    [[ $raw == *'46m'* ]]
}
user_wait_until 5 "Enter did not go to the entry of BLASTER.ZIP" user_row_is_focused
e2e_send $s M-x
e2e_wait $s "Save it?"
e2e_send $s n
e2e_wait_exit $s >/dev/null

# --dupes reports it too, and exits 1.
status=0
out=$(cron --dupes 2 6) || status=$?
[ "$status" = 1 ] || e2e_fail "--dupes ended with $status: $out"
grep -qxF "$(printf 'same-contents\t2\tGames and fun\tSPACE.ZIP\t6\tUploads (drive D)\tBLASTER.ZIP')" <<< "$out" ||
    e2e_fail "--dupes does not report the copy: $out"

# Unhappy paths: each says what is wrong on standard error, with status 2.
expect_refusal() {
    local what=$1 text=$2 status=0
    shift 2
    cron "$@" > "$E2E_TMP/out" 2> "$E2E_TMP/err" || status=$?
    [ "$status" = 2 ] || e2e_fail "$what ended with $status, not 2"
    grep -qF -- "$text" "$E2E_TMP/err" || e2e_fail "$what: no \"$text\" in: $(cat "$E2E_TMP/err")"
}
expect_refusal "an unknown area" 'no area "Warez"' --check Warez
expect_refusal "an empty record" 'no area "3"' --add-new 3
expect_refusal "--dry-run alone" "--dry-run goes with --add-new" --dry-run
cp "$home/.config/karvo/karvo.conf" "$E2E_TMP/good.conf"
echo "KARVO_DRIVE_c = $bbs/c" >> "$home/.config/karvo/karvo.conf"
expect_refusal "a bad line of karvo.conf" "karvo.conf:$(wc -l < "$home/.config/karvo/karvo.conf"):" --check
cp "$E2E_TMP/good.conf" "$home/.config/karvo/karvo.conf"
expect_refusal "a --config that is not there" "$E2E_TMP/none.conf" --config "$E2E_TMP/none.conf" --check
if [ "$(id -u)" != 0 ]; then
    printf 'new\r\n' > "$up/NEWER.TXT"
    chmod a-w "$up"
    expect_refusal "a list that cannot be written" "Uploads (drive D)" --add-new
    chmod u+w "$up"
fi
echo "PASS"
