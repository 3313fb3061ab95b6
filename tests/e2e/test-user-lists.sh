#!/usr/bin/env bash
# The sysop opens, closes and saves lists: an unchanged list closes without
# a question and the Open filelist dialog comes back; F2 after a change
# writes the list in CR LF lines and keeps the old one as FILES.bak; the
# list read again shows the rows as they were before the save; a new area
# without a list gets one; Yes to the question of Alt-X saves.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

s=lists
user_start_on_area $s 0 "LISTEDIT.ZIP 14/03/96"
demo=$(user_demo $s)
utils=$demo/c/files/utils
text=$demo/c/files/text
cp "$utils/FILES.BBS" "$E2E_TMP/utils-before"
cp "$text/FILES.BBS" "$E2E_TMP/text-before"

# Unchanged: Alt-F3 asks nothing, the dialog comes back, nothing is written.
e2e_send $s M-F3
e2e_wait $s "Open filelist"
e2e_expect_not $s "Save it?"
cmp -s "$E2E_TMP/utils-before" "$utils/FILES.BBS" || e2e_fail "closing an unchanged list wrote it"
[ -z "$(find "$utils" -iname 'files.bak')" ] || e2e_fail "closing an unchanged list made a backup"

# Texts and documentation: Del on FAQ.TXT, then F2.
user_choose_area $s 2
e2e_wait $s "FAQ.TXT      01/01/01   1k [02] Frequently asked questions of our users"
e2e_send $s Down Down Down Delete
e2e_wait_gone $s "FAQ.TXT"
e2e_expect $s "RULES.TXT    01/01/01   1k [10] The rules of this BBS"
e2e_send $s F2
user_wait_saved "$text/FILES.BBS"
cmp -s "$E2E_TMP/text-before" "$text/FILES.bak" || e2e_fail "FILES.bak is not the list as it was"
user_expect_no_line_with "$text/FILES.BBS" "FAQ.TXT"
user_expect_line "$text/FILES.BBS" "RULES.TXT    [10] The rules of this BBS"
user_expect_line "$text/FILES.BBS" "+ Please read them before your first upload."
user_expect_line "$text/FILES.BBS" "MANUAL.DOC   [00] The manual (missing: only the text version is here)"
user_expect_line "$text/FILES.BBS" " ======================="
# Every line ends in CR LF, and the files of the area were not touched.
lines=$(wc -l < "$text/FILES.BBS")
crlf=$(grep -c $'\r$' "$text/FILES.BBS" || true)
[ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || e2e_fail "$crlf of $lines lines end in CR LF"
[ -f "$text/faq.txt" ] || e2e_fail "deleting the line erased faq.txt"

# Read back: closing asks nothing now, and the list opened again shows the
# same rows.
rows_before=$(e2e_capture $s | sed -n '2,24p')
e2e_send $s M-F3
e2e_wait $s "Open filelist"
e2e_expect_not $s "Save it?"
user_choose_area $s 2
e2e_wait $s "RULES.TXT    01/01/01   1k [10] The rules of this BBS"
rows_after=$(e2e_capture $s | sed -n '2,24p')
[ "$rows_before" = "$rows_after" ] ||
    e2e_fail "the list read back differs:$(diff <(echo "$rows_before") <(echo "$rows_after"))"

# An area whose list does not exist yet: "Nothing found", and a save makes
# the list, telling that there is no backup.
e2e_send $s M-F3
e2e_wait $s "Open filelist"
user_choose_area $s 3
e2e_wait $s "Nothing found"
e2e_send $s Insert F2
e2e_wait $s "Cannot rename old file, there will"
e2e_expect $s "be no backup"
e2e_send $s Enter
e2e_wait_gone $s "be no backup"
user_expect_line "$demo/c/files/new/FILES.BBS" "Nothing found"

# Another change, and Alt-X: Yes saves the list before quitting.
new_list=$demo/c/files/new/FILES.BBS
cp "$new_list" "$E2E_TMP/new-before"
e2e_send $s Insert
e2e_send $s M-x
e2e_wait $s "Text has been changed. Save it?"
e2e_send $s y
status=$(e2e_wait_exit $s 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored $s
cmp -s "$E2E_TMP/new-before" "$demo/c/files/new/FILES.bak" || e2e_fail "Yes did not keep the previous list as FILES.bak"
[ "$(wc -l < "$new_list")" = $(( $(wc -l < "$E2E_TMP/new-before") + 1 )) ] || e2e_fail "Yes did not save the inserted line"
echo "PASS"
