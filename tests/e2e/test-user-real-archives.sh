#!/usr/bin/env bash
# Uploads as today's archivers write them: an encrypted ZIP, a streamed one,
# a ZIP64 one (and one by 7-Zip where it is installed), LZH archives of
# header levels 0, 1 and 2 with directories, an ARJ archive with extended
# headers. F4 on each lists exactly the members that unzip -l, lha l or
# arj v lists, with their whole stored paths and their sizes. Members
# named "-d" and "x", both marked: Extract puts x into the directory
# KARVO_EXTRACT names (which the view shows) and says why -d was left out. Alt-I on the ARJ entry, whose
# archiver takes its names from KARVO.ARC (!%ctlfile), imports its
# FILE_ID.DIZ and leaves neither file behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip unzip arj jlha; do
    command -v $tool >/dev/null || { echo "$tool is not installed (Debian packages zip, unzip, arj, jlha-utils)"; exit 77; }
done
export LC_ALL=C.UTF-8

s=real
extracted=$E2E_TMP/extracted
mkdir -p "$extracted"
user_start_on_area $s 0 "LISTEDIT.ZIP 14/03/96" "KARVO_EXTRACT=$extracted"
demo=$(user_demo $s)
new=$demo/c/files/new

# The uploads, made from a small tree whose first member is over 64 KiB.
src=$E2E_TMP/src
mkdir -p "$src/SUB/DEEP" "$src/opts"
head -c 70000 /dev/urandom > "$src/BIG.BIN"
printf 'top\r\n' > "$src/TOP.TXT"
printf 'read me\r\n' > "$src/SUB/README.TXT"
printf 'deep\r\n' > "$src/SUB/DEEP/A_LONG_NAME.TXT"
printf 'Utilities with extended headers\r\nfrom arj -2o\r\n' > "$src/FILE_ID.DIZ"
printf 'option\n' > "$src/opts/-d"
printf 'ex\n' > "$src/opts/x"
(
    cd "$src"
    zip -q -r -e -P secret "$new/CRYPT.ZIP" BIG.BIN TOP.TXT SUB
    zip -q -r - BIG.BIN TOP.TXT SUB | cat > "$new/STREAM.ZIP"
    zip -q -r -fz "$new/ZIP64.ZIP" BIG.BIN TOP.TXT SUB
    if command -v 7zz >/dev/null; then 7zz a -tzip -bd "$new/SEVEN.ZIP" BIG.BIN TOP.TXT SUB >/dev/null; fi
    for level in 0 1 2; do jlha c${level}q "$new/LEVEL$level.LZH" BIG.BIN TOP.TXT SUB >/dev/null; done
    arj a -2o -y "$new/EXT.ARJ" BIG.BIN TOP.TXT FILE_ID.DIZ SUB/README.TXT SUB/DEEP/A_LONG_NAME.TXT >/dev/null
    cd opts && zip -q "$new/OPTS.ZIP" -- -d x
)

user_open_area $s 3 "Nothing found"
e2e_send $s M-a
e2e_wait $s "ZIP64.ZIP"

# The rows "NAME|KB" of the archive view on the screen: the whole stored
# path, as long as the longest.
shown_members() {
    e2e_capture $s | sed -nE 's/.*║  . (.+[^ ]) +( [0-9]+) Kb  [0-9]{2}\/[0-9]{2}\/[0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}.*/\1|\2/p' |
        sed -E 's/\| +/|/'
}
# The same rows as the archiver's own lister gives them: the whole stored
# path, the size in kilobytes rounded up as the view shows it.
listed_members() {
    local kind=$1 file=$2
    case $kind in
        zip) unzip -l "$file" | awk '/^-----/ { rule++; next } rule == 1 { print $4 "|" $1 }' ;;
        lha) lha l "$file" | awk '/^-----/ { rule++; next } rule == 1 {
                 for (i = 2; i <= NF; i++) if ($i ~ /%$/ || $i == "******") break
                 print $NF "|" $(i - 1) }' ;;
        arj) arj v "$file" | awk '/^-----/ { rule++; next } rule == 1 && /^[0-9]+\) / { name = $2; next }
                 rule == 1 && name != "" { print name "|" $3; name = "" }' ;;
    esac | awk -F'|' '{ printf "%s|%d\n", $1, int($2 / 1024) + 1 }'
}

check_archive() {
    local kind=$1 name=$2 title expected shown
    title="C:\\FILES\\NEW\\$name"
    user_goto_row $s "$name"
    e2e_send $s F4
    e2e_wait $s "$title"
    expected=$(listed_members "$kind" "$new/$name")
    [ "$(wc -l <<< "$expected")" -ge 4 ] || e2e_fail "the lister of $name listed too little: $expected"
    user_wait_until 5 "F4 on $name does not list what $kind lists:
expected:
$expected
shown:
$(shown_members)" bash -c '[ "$1" = "$2" ]' _ "$expected" "$(shown_members)"
    # One more look, for a screen that was still being drawn.
    [ "$(shown_members)" = "$expected" ] || e2e_fail "F4 on $name: $(shown_members)"
    e2e_send $s Escape
    e2e_wait_gone $s "$title"
}
for archive in CRYPT.ZIP STREAM.ZIP ZIP64.ZIP; do check_archive zip $archive; done
[ ! -f "$new/SEVEN.ZIP" ] || check_archive zip SEVEN.ZIP
for level in 0 1 2; do check_archive lha LEVEL$level.LZH; done
check_archive arj EXT.ARJ

# "-d" and "x" marked: x alone reaches unzip and lands in KARVO_EXTRACT.
user_goto_row $s "OPTS.ZIP"
e2e_send $s F4
e2e_wait $s 'C:\FILES\NEW\OPTS.ZIP'
e2e_expect $s "Extract to "
e2e_expect $s "extracted/"
e2e_send $s Home Space Down Space
e2e_wait $s "║  √ x "
e2e_expect $s "║  √ -d "
e2e_send $s M-e
e2e_wait $s "Not extracted: -d."
e2e_send $s Enter
e2e_wait_gone $s "Not extracted"
user_wait_until 10 "x did not land in $extracted: $(ls -A "$extracted")" test -f "$extracted/x"
[ "$(cat "$extracted/x")" = "ex" ] || e2e_fail "x extracted with other content"
[ "$(ls -A "$extracted")" = "x" ] || e2e_fail "more than x in $extracted: $(ls -A "$extracted")"
[ ! -e "$demo/x" ] && [ ! -e "$demo/-d" ] || e2e_fail "Extract wrote into karvo's current directory"
e2e_send $s Escape
e2e_wait_gone $s 'C:\FILES\NEW\OPTS.ZIP'

# Alt-I on the ARJ entry: arj reads the name from KARVO.ARC.
user_goto_row $s "EXT.ARJ"
e2e_send $s M-i
e2e_wait $s "Utilities with extended headers"
e2e_expect $s "from arj -2o"
e2e_expect_not $s "Erase file from disk?"
[ ! -e "$extracted/FILE_ID.DIZ" ] || e2e_fail "the import left FILE_ID.DIZ in $extracted"
[ ! -e "$extracted/KARVO.ARC" ] || e2e_fail "KARVO.ARC was left in $extracted"

e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_send $s n n
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored $s
echo "PASS"
