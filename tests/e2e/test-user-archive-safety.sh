#!/usr/bin/env bash
# Archives that cannot hurt the sysop's files. The extract directory is the
# file directory of an area, which holds the sysop's own FILE_ID.DIZ and
# README.TXT and, once saved, the area's FILES.BBS. Alt-I and Alt-G import
# the archives' descriptions and leave every file there as it was, with
# nothing of theirs behind. An upload whose ARJ member is named "a<LF>*"
# (KARVO.ARC would read it as "a" and "*", every member): marked alone and
# extracted, it is refused by its visible name and nothing is extracted.
# An upload holding FILES.BBS and its backup: Extract refuses those two
# members, and writes over README.TXT only after Yes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip unzip arj; do
    command -v $tool >/dev/null || { echo "$tool is not installed (Debian packages zip, unzip, arj)"; exit 77; }
done

s=safe
demo=$(user_demo $s)
area=$demo/c/files/new
user_start_on_area $s 0 "LISTEDIT.ZIP 14/03/96" "KARVO_EXTRACT=$area"

# The sysop's files, and a snapshot of them to compare with.
printf "The sysop's own words\r\n" > "$area/FILE_ID.DIZ"
printf "The sysop's read-me\r\n" > "$area/README.TXT"
snapshot() {
    (cd "$area" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | while IFS= read -r f; do
        printf '%s %s\n' "$f" "$(cksum < "$f")"
    done)
}
unchanged_since() {
    local now
    now=$(snapshot)
    [ "$now" = "$1" ] || e2e_fail "the files of $area changed:$(printf '\n'; diff <(echo "$1") <(echo "$now") || true)"
}

# The uploads, made by the real archivers from files of a staging folder.
src=$E2E_TMP/src
mkdir -p "$src/alpha" "$src/beta" "$src/evil" "$src/list"
printf 'Alpha from a ZIP\r\n' > "$src/alpha/FILE_ID.DIZ"
printf 'Beta from an ARJ\r\n' > "$src/beta/FILE_ID.DIZ"
printf 'evil\n' > "$src/evil/a"$'\n''*'
printf 'one\n' > "$src/evil/ONE.TXT"
printf 'two\n' > "$src/evil/TWO.TXT"
printf 'not the list\r\n' > "$src/list/FILES.BBS"
printf 'not the backup\r\n' > "$src/list/files.bak"
printf "The archive's read-me\r\n" > "$src/list/README.TXT"
(cd "$src/alpha" && zip -q "$area/ALPHA.ZIP" FILE_ID.DIZ)
(cd "$src/beta" && arj a -y "$area/BETA.ARJ" FILE_ID.DIZ >/dev/null)
(cd "$src/evil" && arj a -y "$area/EVIL.ARJ" "a"$'\n''*' ONE.TXT TWO.TXT >/dev/null)
(cd "$src/list" && zip -q "$area/LIST.ZIP" FILES.BBS files.bak README.TXT)

user_open_area $s 3 "Nothing found"
e2e_send $s M-a
e2e_wait $s "LIST.ZIP"
# The first save of a list that was not there has no old file to keep.
e2e_send $s F2
e2e_wait $s "Cannot rename old file"
e2e_send $s Enter
e2e_wait_gone $s "Cannot rename old file"
user_wait_until 10 "the list was not saved" test -f "$area/FILES.BBS"
before=$(snapshot)

# Alt-I on ALPHA.ZIP: its description replaces "No description available".
user_goto_row $s "ALPHA.ZIP"
e2e_send $s M-i
e2e_wait $s "Alpha from a ZIP"
unchanged_since "$before"

# Alt-G: BETA.ARJ gets its description; the other archives hold none, and
# the texts are no archives.
e2e_send $s M-g
e2e_wait $s "1 description imported; 2 archives"
e2e_expect $s "EVIL.ARJ and LIST.ZIP."
e2e_send $s Enter
e2e_wait $s "Beta from an ARJ"
unchanged_since "$before"

# F4 on EVIL.ARJ: its first member is "a<LF>*". Marked alone and
# extracted, it is refused, and arj is never run.
user_goto_row $s "EVIL.ARJ"
e2e_send $s F4
e2e_wait $s 'C:\FILES\NEW\EVIL.ARJ'
e2e_wait $s "ONE.TXT"
e2e_send $s Home Space
e2e_wait $s "║  √ a"
e2e_send $s M-e
e2e_wait $s "Not extracted: a^J*."
e2e_send $s Enter
e2e_wait_gone $s "Not extracted"
sleep 0.5
unchanged_since "$before"
[ ! -e "$demo/ONE.TXT" ] && [ ! -e "$demo/KARVO.ARC" ] || e2e_fail "something was extracted into $demo"
e2e_send $s Escape
e2e_wait_gone $s 'C:\FILES\NEW\EVIL.ARJ'

# F4 on LIST.ZIP, every member marked: FILES.BBS and files.bak are the
# list's own files here and are refused; README.TXT is there already, so
# Extract asks first. No keeps it, Yes writes the archive's over it.
user_goto_row $s "LIST.ZIP"
e2e_send $s F4
e2e_wait $s 'C:\FILES\NEW\LIST.ZIP'
e2e_wait $s "README.TXT"
e2e_send $s Home Space Down Space Down Space
e2e_wait $s "║  √ README.TXT"
extract_list() {
    e2e_send $s M-e
    e2e_wait $s "Not extracted: FILES.BBS and files.bak."
    e2e_send $s Enter
    e2e_wait $s "Extracting writes over files already in"
    e2e_expect $s "$area/: README.TXT."
    e2e_send $s "$1"
    e2e_wait_gone $s "Extracting writes over"
}
extract_list n
sleep 0.5
unchanged_since "$before"
extract_list y
user_wait_until 10 "README.TXT was not extracted" grep -q "The archive's read-me" "$area/README.TXT"
expected=$(sed "s/^README.TXT .*/README.TXT $(cksum < "$src/list/README.TXT")/" <<< "$before")
unchanged_since "$expected"
e2e_send $s Escape
e2e_wait_gone $s 'C:\FILES\NEW\LIST.ZIP'

! compgen -G "$area/.karvo-import-*" >/dev/null || e2e_fail "an import's directory was left in $area"
e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_send $s n n
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored $s
echo "PASS"
