#!/usr/bin/env bash
# demo/prepare.sh lays out the demo BBS: FILECFG.PRO records in the host's
# layout, lists in code page 437 with CR LF, names in other cases on disk,
# archives that start with their format's signature.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

demo=$E2E_TMP/demo
tool=$(e2e_binary karvo_makefilecfg)
"$E2E_REPO/demo/prepare.sh" "$demo" "$tool" > /dev/null || e2e_fail "prepare.sh failed"

# Prints LENGTH bytes at OFFSET of a file, up to the first zero byte.
field() {
    dd if="$1" bs=1 skip="$2" count="$3" status=none | tr -d '\0'
}
config=$demo/c/pb/FILECFG.PRO
[ "$(stat -c %s "$config")" = $((7 * 266)) ] || e2e_fail "FILECFG.PRO is $(stat -c %s "$config") bytes, not 7 records"
[ "$(field "$config" 0 80)" = "Sysop utilities" ] || e2e_fail "name of the first area: $(field "$config" 0 80)"
[ "$(field "$config" 80 80)" = 'C:\FILES\UTILS\FILES.BBS' ] || e2e_fail "list path of the first area"
[ "$(field "$config" 160 80)" = 'C:\FILES\UTILS\' ] || e2e_fail "file path of the first area"
[ "$(field "$config" $((266 + 160)) 80)" = 'C:\FILES\GAMES' ] || e2e_fail "file path of the second area"
[ "$(dd if="$config" bs=1 skip=$((2 * 266)) count=266 status=none | tr -d '\0' | wc -c)" = 0 ] ||
    e2e_fail "the third record is not an empty slot"
[ "$(field "$config" $((5 * 266 + 80)) 80)" = 'D:\UPLOAD\FILES.BBS' ] || e2e_fail "list path of the area on drive D"
# The bytes after the three texts stay zero.
[ "$(dd if="$config" bs=1 skip=240 count=26 status=none | tr -d '\0' | wc -c)" = 0 ] ||
    e2e_fail "bytes 240-265 of a record are not zero"

# The environment points at the layout.
grep -qx "PB=$demo/c/pb" "$demo/karvo.env" || e2e_fail "karvo.env: $(cat "$demo/karvo.env")"
grep -qx "KARVO_DRIVE_D=$demo/d" "$demo/karvo.env" || e2e_fail "karvo.env lacks drive D"

# Lists: CR LF, code page 437 (è is 0x8A, ═ is 0xCD), a closing line end.
games=$demo/c/files/games/FILES.BBS
grep -q $'^TETRIS.ZIP   \\[23\\] .*Tr\x8As amusant.\r$' "$games" || e2e_fail "games list not in code page 437 with CR LF"
grep -q $'\xC9\xCD\xCD' "$demo/c/files/utils/FILES.BBS" || e2e_fail "box characters not converted"
[ "$(tail -c 2 "$games" | od -An -tx1 | tr -d ' ')" = 0d0a ] || e2e_fail "the games list does not end with CR LF"
[ -f "$demo/c/files/text/Rules.txt" ] && [ -f "$demo/c/files/utils/readme.txt" ] || e2e_fail "mixed-case names missing"
[ ! -e "$demo/c/files/new/FILES.BBS" ] || e2e_fail "the new area should have no list"
[ "$(stat -c %s "$demo/c/files/utils/bigfile.dat")" = 50000 ] || e2e_fail "bigfile.dat"
[ "$(date -r "$games" +%d/%m/%y)" = 05/03/94 ] ||
    e2e_fail "the games area's files are not dated 5 March 1994"

# Archives carry their format's signature.
signature() {
    od -An -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'
}
check_archive() {
    local program=$1 file=$2 offset=$3 length=$4 expected=$5
    command -v "$program" >/dev/null || return 0
    [ -f "$file" ] || e2e_fail "$program is installed but $(basename "$file") was not made"
    [ "$(signature "$file" "$offset" "$length")" = "$expected" ] || e2e_fail "$(basename "$file") is not a $program archive"
}
check_archive zip "$demo/c/files/utils/listedit.zip" 0 4 504b0304
check_archive arj "$demo/c/files/utils/Utils.arj" 0 2 60ea
check_archive arc "$demo/c/files/utils/TOOLS.ARC" 0 1 1a
check_archive jlha "$demo/c/files/utils/docs.lzh" 2 5 2d6c68302d
[ "$(signature "$demo/c/files/utils/OldTools.zoo" 20 4)" = dca7c4fd ] || e2e_fail "OldTools.zoo is not a ZOO archive"
if command -v lsar >/dev/null; then
    zoo_check=$(lsar -t "$demo/c/files/utils/OldTools.zoo" 2>&1) || e2e_fail "lsar rejects OldTools.zoo: $zoo_check"
    grep -q "FILE_ID.DIZ... OK." <<< "$zoo_check" || e2e_fail "OldTools.zoo lacks FILE_ID.DIZ: $zoo_check"
fi
if command -v unzip >/dev/null && command -v zip >/dev/null; then
    members=$(unzip -l "$demo/c/files/utils/listedit.zip")
    grep -q "FILE_ID.DIZ" <<< "$members" || e2e_fail "listedit.zip lacks FILE_ID.DIZ"
fi

# A second run starts afresh: what the sysop changed is gone.
echo "changed" > "$demo/c/files/utils/FILES.BBS"
"$E2E_REPO/demo/prepare.sh" "$demo" "$tool" > /dev/null
grep -q "LISTEDIT.ZIP" "$demo/c/files/utils/FILES.BBS" || e2e_fail "a second prepare.sh did not start afresh"

# A folder that holds something else is never replaced.
mkdir -p "$E2E_TMP/precious" && echo keep > "$E2E_TMP/precious/file"
! "$E2E_REPO/demo/prepare.sh" "$E2E_TMP/precious" "$tool" 2>/dev/null || e2e_fail "prepare.sh replaced a foreign folder"
[ -f "$E2E_TMP/precious/file" ] || e2e_fail "prepare.sh removed a foreign folder"

# The generator refuses malformed lines and overlong fields.
printf 'only a name\n' > "$E2E_TMP/bad.txt"
! "$tool" "$E2E_TMP/bad.txt" "$E2E_TMP/bad.pro" 2>/dev/null || e2e_fail "a line without fields was accepted"
printf 'name|%s|C:\\\n' "$(printf 'x%.0s' {1..80})" > "$E2E_TMP/long.txt"
! "$tool" "$E2E_TMP/long.txt" "$E2E_TMP/long.pro" 2>/dev/null || e2e_fail "an 80-character path was accepted"
exit 0
