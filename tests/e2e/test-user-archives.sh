#!/usr/bin/env bash
# The sysop looks into archives: F4 on a ZIP, ARJ, ARC, LZH and ZOO entry
# lists the members with sizes and dates; in each of the four made by real
# archivers Space marks two members and Extract runs the configured
# archiver, which puts them into the current directory; Alt-I imports
# the archive's FILE_ID.DIZ as description lines and removes its copy.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in zip unzip arj arc jlha; do
    command -v $tool >/dev/null || { echo "$tool is not installed: the demo has no such archives"; exit 77; }
done

s=arch
user_start_on_area $s 0 "LISTEDIT.ZIP 14/03/96"
demo=$(user_demo $s)
utils=$demo/c/files/utils
# The demo's archives were made just now from fresh copies: their members
# carry the date of the demo's making.
made=$(date -r "$demo/karvo.env" +%y/%m/%d)

# Opens the archive of the entry that shows TEXT and checks its rows: each
# member with "1 Kb" (small texts, rounded up) and the date of making.
expect_members() {
    local title=$1
    shift
    e2e_wait $s "$title"
    local member
    for member in "$@"; do
        user_wait_regex $s "║    $(sed 's/\./\\./g' <<< "$member") +1 Kb  $made  [0-9]{2}:[0-9]{2}:[0-9]{2} " 5
    done
}
view() {
    user_goto_row $s "$1"
    e2e_send $s F4
}
close_view() {
    e2e_send $s Escape
    e2e_wait_gone $s "$1"
}

view "LISTEDIT.ZIP 14/03/96"
expect_members 'C:\FILES\UTILS\LISTEDIT.ZIP' FILE_ID.DIZ LISTEDIT.DOC
close_view 'C:\FILES\UTILS\LISTEDIT.ZIP'
view "UTILS.ARJ    14/03/96"
expect_members 'C:\FILES\UTILS\UTILS.ARJ' FILE_ID.DIZ TOOL1.TXT TOOL2.TXT
close_view 'C:\FILES\UTILS\UTILS.ARJ'
view "TOOLS.ARC    14/03/96"
expect_members 'C:\FILES\UTILS\TOOLS.ARC' FILE_ID.DIZ TOOL3.TXT
close_view 'C:\FILES\UTILS\TOOLS.ARC'
view "DOCS.LZH     14/03/96"
expect_members 'C:\FILES\UTILS\DOCS.LZH' DOCS.TXT FILE_ID.DIZ
close_view 'C:\FILES\UTILS\DOCS.LZH'

# ZOO: no Debian archiver writes one, so a small one is written here from
# the published layout; Alt-A lists it in the area that had no list.
date_1994=$(( (14 << 9) | (5 << 5) | 12 ))
user_write_zoo "$demo/c/files/new/SAMPLE.ZOO" \
    "README.TXT:2500:$date_1994:$(( (13 << 11) | (45 << 5) | 3 ))" \
    "NOTES.DOC:0:$date_1994:0"
user_open_area $s 3 "Nothing found"
e2e_send $s M-a
e2e_wait $s "SAMPLE.ZOO"
view "SAMPLE.ZOO"
e2e_wait $s 'C:\FILES\NEW\SAMPLE.ZOO'
e2e_wait $s "║    README.TXT       3 Kb  94/05/12  13:45:06"
e2e_expect $s "║    NOTES.DOC        1 Kb  94/05/12  00:00:00"
close_view 'C:\FILES\NEW\SAMPLE.ZOO'
e2e_send $s M-1
user_wait_regex $s "╔═\[■\]═+ Sysop utilities ═+1═"

# In each archive Space marks the first two members, and Extract runs the
# archiver of KARVO.CTL, which puts them into the current directory (the
# demo's root, where karvo was started) as they were archived.
extract_two() {
    local row=$1 title=$2 source=$3 first=$4 second=$5
    rm -f "$demo/$first" "$demo/$second"
    view "$row"
    e2e_wait $s "$title"
    e2e_send $s Home Space Down Space
    e2e_wait $s "║  √ $second"
    e2e_expect $s "║  √ $first"
    e2e_send $s M-e
    local deadline=$(( $(e2e_now_ms) + 10000 )) member
    until [ -f "$demo/$first" ] && [ -f "$demo/$second" ]; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Extract from $title did not put $first and $second into $demo: $(ls "$demo")"
        sleep 0.05
    done
    # The window stays open with its marks.
    e2e_wait $s "$title"
    e2e_wait $s "║  √ $second"
    for member in "$first" "$second"; do
        [ "$(user_read_list "$demo/$member")" = "$(cat "$E2E_REPO/demo/archives/$source/$member")" ] ||
            e2e_fail "$member extracted from $title differs from what was archived"
    done
    close_view "$title"
}
extract_two "LISTEDIT.ZIP 14/03/96" 'C:\FILES\UTILS\LISTEDIT.ZIP' listedit FILE_ID.DIZ LISTEDIT.DOC
extract_two "UTILS.ARJ    14/03/96" 'C:\FILES\UTILS\UTILS.ARJ' utils FILE_ID.DIZ TOOL1.TXT
# arj took the names from KARVO.ARC, which is gone once it has ended.
[ ! -e "$demo/KARVO.ARC" ] || e2e_fail "KARVO.ARC was left behind after the ARJ extract"
extract_two "TOOLS.ARC    14/03/96" 'C:\FILES\UTILS\TOOLS.ARC' tools FILE_ID.DIZ TOOL3.TXT
extract_two "DOCS.LZH     14/03/96" 'C:\FILES\UTILS\DOCS.LZH' docs DOCS.TXT FILE_ID.DIZ

# A missing file is no archive.
view "PKZ204G.EXE     <MISSING>"
e2e_wait $s "Cannot identify"
e2e_expect $s 'C:\FILES\UTILS\PKZ204G.EXE as a'
e2e_send $s Enter
e2e_wait_gone $s "Cannot identify"

# Alt-I: an old FILE_ID.DIZ lies in the current directory; the import takes
# the archive's own, puts its lines under the entry's description, and
# removes the copy it extracted without asking.
printf 'an old description\r\n' > "$demo/FILE_ID.DIZ"
user_goto_row $s "LISTEDIT.ZIP 14/03/96"
e2e_send $s M-i
e2e_wait $s "marks missing ones, views archives."
e2e_expect_not $s "Erase file from disk?"
e2e_expect_not $s "an old description"
screen=$(e2e_capture $s)
entry=$(grep -nF "║LISTEDIT.ZIP" <<< "$screen" | cut -d: -f1)
# The entry's row, its two continuation lines, then the three lines of the
# archive's FILE_ID.DIZ, each as a continuation (32 blanks in front).
blanks=$(printf '%32s' '')
offset=3
for line in "LISTEDIT 1.0 - the FILES.BBS list" "editor for sysops. Finds new files," "marks missing ones, views archives."; do
    row=$(sed -n "$((entry + offset))p" <<< "$screen")
    [[ "$row" == "║$blanks$line "* ]] ||
        e2e_fail "row $offset under LISTEDIT.ZIP is not \"$line\":$(printf '\n'; sed -n "$entry,$((entry + 6))p" <<< "$screen")"
    offset=$((offset + 1))
done
[ ! -e "$demo/FILE_ID.DIZ" ] || e2e_fail "the import left FILE_ID.DIZ behind"

e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_send $s n n
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored $s
echo "PASS"
