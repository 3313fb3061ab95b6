#!/usr/bin/env bash
# Alt-G over three ARJ archives, whose FILE_ID.DIZ only the archiver of
# KARVO.CTL can extract (ARJ= arj e -y %archive !%ctlfile): with the
# default command interpreter (no COMSPEC, no SHELL) the archiver is
# started straight, once for each archive, and no shell at all; with a
# SHELL of the sysop's the same command goes through that shell, once for
# each archive. Either way the three descriptions are imported.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot run here"
    exit 77
fi
command -v arj > /dev/null || { echo "arj is not installed"; exit 77; }

karvo=$(e2e_binary karvo)
makefilecfg=$(e2e_binary karvo_makefilecfg)
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
bbs=$E2E_TMP/bbs
mkdir -p "$bbs/pb" "$bbs/files" "$E2E_TMP/make" "$E2E_TMP/extract"
for n in 1 2 3; do
    printf 'The archive number %d\r\n' "$n" > "$E2E_TMP/make/FILE_ID.DIZ"
    (cd "$E2E_TMP/make" && arj a -y "$bbs/files/ARC$n.ARJ" FILE_ID.DIZ > /dev/null)
    printf 'ARC%d.ARJ [00] No description available\r\n' "$n"
done > "$bbs/files/FILES.BBS"
echo "Uploads|C:\\files\\FILES.BBS|C:\\files\\" > "$bbs/areas.txt"
"$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"
cp "$bbs/files/FILES.BBS" "$E2E_TMP/FILES.original"

# A build that shows the About box over the first list gets it closed.
close_about() {
    sleep 0.5
    if e2e_shows "$1" "═ About ═"; then
        e2e_send "$1" Escape
        e2e_wait_gone "$1" "═ About ═"
    fi
}

# import NAME SHELL: Alt-G in a karvo whose SHELL is SHELL ("" for none),
# its program starts logged in $E2E_TMP/NAME.execve.
import() {
    local name=$1 shell=$2
    cp "$E2E_TMP/FILES.original" "$bbs/files/FILES.BBS"
    local run="cd '$bbs' && unset COMSPEC SHELL"
    [ -n "$shell" ] && run+=" && export SHELL='$shell'"
    run+=" && strace -f -e trace=execve -o '$E2E_TMP/$name.execve' '$karvo'"
    e2e_start "$name" "$run" PB="$bbs/pb" KARVO_DRIVE_C="$bbs" KARVO_EXTRACT="$E2E_TMP/extract" \
        XDG_CONFIG_HOME="$E2E_TMP/config" HOME="$E2E_TMP" ASAN_OPTIONS=detect_leaks=0
    e2e_wait "$name" "Open filelist" 20
    user_choose_area "$name" 0
    e2e_wait "$name" "ARC1.ARJ"
    close_about "$name"
    e2e_send "$name" M-g
    e2e_wait "$name" "3 descriptions imported" 30
    e2e_send "$name" Enter
    e2e_wait_gone "$name" "descriptions imported"
    e2e_wait "$name" "The archive number 2"
    user_quit_without_saving "$name"
}

# The programs started after karvo itself: the path each execve names.
started() {
    awk -F'"' '/execve\(/ && !/ENOENT/ { print $2 }' "$E2E_TMP/$1.execve" | tail -n +2
}

import straight ""
programs=$(started straight)
echo "started with the default shell: $(tr '\n' ' ' <<< "$programs")"
[ "$(grep -c '/arj$' <<< "$programs")" = 3 ] || e2e_fail "arj was not started once for each archive: $programs"
! grep -qE '/(sh|bash|dash)$' <<< "$programs" || e2e_fail "a shell was started: $programs"

import through /bin/bash
programs=$(started through)
echo "started with SHELL=/bin/bash: $(tr '\n' ' ' <<< "$programs")"
[ "$(grep -c '/bash$' <<< "$programs")" = 3 ] || e2e_fail "the sysop's shell did not run each command: $programs"
[ "$(grep -c '/arj$' <<< "$programs")" = 3 ] || e2e_fail "arj was not started once for each archive: $programs"
echo "PASS"
