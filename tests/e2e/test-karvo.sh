#!/usr/bin/env bash
# The editor on the demo BBS in a real terminal: the Open filelist dialog
# lists the areas, an area opens with dates, sizes and missing files, a menu
# opens, Alt-X quits, and the terminal is given back as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ -z "$(find "$E2E_BUILD" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null)" ]; then
    echo "karvo is not built yet"
    exit 77
fi

e2e_start_karvo editor
e2e_wait editor "Open filelist"
e2e_expect editor "  Sysop utilities"
e2e_expect editor "  Uploads (drive D)"
e2e_send editor Enter
# The list comes with nothing over it.
e2e_wait editor "PKZ204G.EXE     <MISSING>  [41]"
e2e_expect_not editor "═ About ═"
e2e_expect editor "LISTEDIT.ZIP 14/03/96   1k [12] The FILES.BBS list editor"
e2e_expect editor "BIGFILE.DAT  14/03/96  49k [00]"
e2e_expect editor "Sysop utilities"

e2e_send editor M-l
e2e_wait editor "Find new"
e2e_send editor Escape
e2e_wait_gone editor "Find new"

# A click on "File" in the menu bar (SGR mouse report, column 8 of row 1).
e2e_type editor $'\e[<0;8;1M'
e2e_type editor $'\e[<0;8;1m'
e2e_wait editor "Save all"
e2e_send editor Escape
e2e_wait_gone editor "Save all"

e2e_send editor M-x
status=$(e2e_wait_exit editor 20)
[ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
e2e_check_restored editor
