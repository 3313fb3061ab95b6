#!/usr/bin/env bash
# The sysop looks into today's uploads (the demo's area of modern
# uploads): F4 on a tar.gz whose member path is longer than the name
# column shows it cut at the left ("...") beside a path that fits whole,
# and the focused member's whole path under the list; Extract hands tar
# the whole stored name, and the file lands in KARVO_EXTRACT. F4 lists a
# self-extracting program as the ZIP inside it, a RAR with Japanese names
# as the screen can show them, a CAB; a program that holds no archive is
# "not a known archive". Alt-G fills the missing descriptions of the 7z,
# the tar.gz and the self-extractor from their FILE_ID.DIZ.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
for tool in tar 7zz zip unzip jlha; do
    command -v $tool >/dev/null || { echo "$tool is not installed (Debian packages tar, 7zip, zip, unzip, jlha-utils)"; exit 77; }
done
export LC_ALL=C.UTF-8

s=paths
extracted=$E2E_TMP/extracted
mkdir -p "$extracted"
user_start_on_area $s 5 "TOOLS.7Z" "KARVO_EXTRACT=$extracted"
demo=$(user_demo $s)
modern=$demo/c/files/modern

# An upload whose deepest member lies 69 characters down, longer than the
# 43 columns that the name column has on 80; Find new lists it.
deep=a/very/long/path/of/directories/inside/the/archive/down/to/README.TXT
mkdir -p "$E2E_TMP/src/$(dirname "$deep")"
printf 'deep inside\r\n' > "$E2E_TMP/src/$deep"
printf 'on top\r\n' > "$E2E_TMP/src/TOP.TXT"
(cd "$E2E_TMP/src" && tar czf "$modern/DEEP.TGZ" TOP.TXT "$deep")
e2e_send $s M-a
e2e_wait $s "DEEP.TGZ"

view() {
    user_goto_row $s "$1"
    e2e_send $s F4
    e2e_wait $s "C:\\FILES\\MODERN\\$1"
}
close_view() {
    e2e_send $s Escape
    e2e_wait_gone $s "C:\\FILES\\MODERN\\$1"
}

view DEEP.TGZ
# The window spans the screen; the long path shows its end.
e2e_wait $s "║    TOP.TXT                                         1 Kb  "
e2e_expect $s "║    ...${deep: -40}     1 Kb  "
e2e_expect $s "║  TOP.TXT "
e2e_send $s Down
e2e_wait $s "║  $deep "
# Marked and extracted: tar is given the whole stored name.
e2e_send $s Space
e2e_wait $s "║  √ ...${deep: -40} "
e2e_send $s M-e
user_wait_until 10 "the deep member did not land in $extracted: $(find "$extracted")" test -f "$extracted/$deep"
[ "$(cat "$extracted/$deep")" = $'deep inside\r' ] || e2e_fail "the deep member was extracted with other content"
[ ! -e "$extracted/TOP.TXT" ] || e2e_fail "the unmarked member was extracted too"
e2e_wait $s "║  $deep "
close_view DEEP.TGZ

# A ZIP behind a program: listed as the ZIP it holds.
view INSTALL.EXE
e2e_wait $s "║    FILE_ID.DIZ "
e2e_expect $s "║    INSTALL.TXT "
close_view INSTALL.EXE
view LHASFX.EXE
e2e_wait $s "║    source/tools/unix/README.TXT "
close_view LHASFX.EXE
# RAR names declared in Unicode: the characters code page 437 lacks show as "?".
view UNICODE.RAR
e2e_wait $s "║    abcdefghijklmnopqrs???.txt "
e2e_expect $s "║    ???/???????/?????? ??????.txt "
close_view UNICODE.RAR
view CABINET.CAB
e2e_wait $s "║    dir1/file1 "
close_view CABINET.CAB
# A program and nothing behind it.
user_goto_row $s PROGRAM.EXE
e2e_send $s F4
e2e_wait $s "C:\\FILES\\MODERN\\PROGRAM.EXE as a"
e2e_expect $s "Cannot identify"
e2e_send $s Enter
e2e_wait_gone $s "Cannot identify"

# Alt-G: the three archives without a description get theirs, each by
# the archiver of its type's group (7zz, tar, unzip for the ZIP in the
# program); DEEP.TGZ has none.
e2e_send $s M-g
e2e_wait $s "3 descriptions imported; 1 archive" 30
e2e_expect $s "DEEP.TGZ."
e2e_expect_not $s "could not be read"
e2e_send $s Enter
e2e_wait $s "MODERN TOOLS 2.1 - list tools for sysops"
e2e_expect $s "INSTALL 3.0 - a program that unpacks"
e2e_send $s F2
user_wait_saved "$modern/FILES.BBS"
user_expect_line "$modern/FILES.BBS" "TOOLS.7Z     [00] MODERN TOOLS 2.1 - list tools for sysops"
user_expect_line "$modern/FILES.BBS" "SOURCE.TGZ   [00] MODERN TOOLS 2.1 - list tools for sysops"
user_expect_line "$modern/FILES.BBS" "INSTALL.EXE  [00] INSTALL 3.0 - a program that unpacks"
[ -z "$(ls -A "$extracted" | grep -v '^a$')" ] || e2e_fail "the import left files in $extracted: $(ls -A "$extracted")"
user_quit $s
echo "PASS"
