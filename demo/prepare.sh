#!/usr/bin/env bash
# Lays out the demo BBS afresh in OUTDIR: drive C: in OUTDIR/c, drive D: in
# OUTDIR/d, the area configuration FILECFG.PRO in OUTDIR/c/pb, the lists and
# texts in code page 437 with CR LF line ends, and sample archives made with
# whichever of zip, arj, arc, jlha, 7zz and tar are installed, a ZOO
# archive by karvo_makezoo (built beside karvo_makefilecfg), programs that
# unpack themselves (a stub with a ZIP or an LHA archive behind it), and
# RAR and CAB archives copied from the test fixtures (demo/archives/
# prebuilt), since no Debian tool writes them. OUTDIR/karvo.env gets the environment (PB, KARVO_DRIVE_C,
# KARVO_DRIVE_D) as VAR=VALUE lines.
#
# usage: demo/prepare.sh OUTDIR [path of karvo_makefilecfg]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OUTDIR [karvo_makefilecfg]" >&2; exit 2; }
out=$1
tool=${2:-}
if [ -z "$tool" ]; then
    tool=$(find "$here/../build" -type f -name karvo_makefilecfg -perm -u+x -print -quit 2>/dev/null)
fi
[ -n "$tool" ] && [ -x "$tool" ] || { echo "$0: karvo_makefilecfg is not built" >&2; exit 1; }
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
# The ZOO writer is built beside it (Debian has no ZOO archiver).
zoo=$(dirname "$tool")/karvo_makezoo

case $out in
    ""|/) echo "$0: refusing to use '$out'" >&2; exit 1 ;;
esac
# Only an empty folder or an earlier demo is replaced.
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/karvo.env" ]; then
    echo "$0: $out is not empty and holds no earlier demo; not replacing it" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cp -R "$here/c" "$here/d" "$out/"

# The sources are UTF-8 with LF; the BBS's files are code page 437 with CR LF.
to_dos() {
    local file=$1
    iconv -f UTF-8 -t CP437 "$file" | sed 's/$/\r/' > "$file.dos"
    mv "$file.dos" "$file"
}
while IFS= read -r -d '' file; do
    to_dos "$file"
done < <(find "$out" -type f \( -iname '*.bbs' -o -iname '*.txt' \) -print0)

# Archives: each is built from one folder of demo/archives, under the name
# the list uses or in another case, so that names are looked up without
# regard to case.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
made=()
# The program in front of a self-extracting archive (and, alone, a program
# that holds none): an "MZ" header and a message.
stub=$stage/stub
{ printf 'MZ'; head -c 62 /dev/zero; printf 'This program unpacks the archive behind it.\r\n$'; head -c 400 /dev/zero; } > "$stub"
archive() {
    local kind=$1 source=$2 target=$3
    rm -rf "$stage/src" && cp -R "$here/archives/$source" "$stage/src"
    while IFS= read -r -d '' file; do to_dos "$file"; done < <(find "$stage/src" -type f -print0)
    local files
    files=$(cd "$stage/src" && ls)
    case $kind in
        zip) command -v zip >/dev/null || return 0
             (cd "$stage/src" && zip -qX "$stage/a" $files) && mv "$stage/a.zip" "$target" ;;
        arj) command -v arj >/dev/null || return 0
             (cd "$stage/src" && arj a -y "$stage/a.arj" $files >/dev/null) && mv "$stage/a.arj" "$target" ;;
        arc) command -v arc >/dev/null || return 0
             (cd "$stage/src" && arc a "$stage/a.arc" $files >/dev/null) && mv "$stage/a.arc" "$target" ;;
        lzh) command -v jlha >/dev/null || return 0
             (cd "$stage/src" && jlha c0q "$stage/a.lzh" $files >/dev/null 2>&1) && mv "$stage/a.lzh" "$target" ;;
        zoo) [ -x "$zoo" ] || return 0
             (cd "$stage/src" && "$zoo" "$stage/a.zoo" $files) && mv "$stage/a.zoo" "$target" ;;
        7z)  command -v 7zz >/dev/null || return 0
             (cd "$stage/src" && 7zz a -bd "$stage/a.7z" $files >/dev/null) && mv "$stage/a.7z" "$target" ;;
        tgz) command -v tar >/dev/null || return 0
             (cd "$stage/src" && tar czf "$stage/a.tgz" $files) && mv "$stage/a.tgz" "$target" ;;
        zipsfx) command -v zip >/dev/null || return 0
             (cd "$stage/src" && zip -qrX "$stage/a" $files) && cat "$stub" "$stage/a.zip" > "$target" &&
                 rm "$stage/a.zip" && zip -qA "$target" ;;
        lzhsfx) command -v jlha >/dev/null || return 0
             (cd "$stage/src" && jlha c1q "$stage/a.lzh" $files >/dev/null 2>&1) &&
                 cat "$stub" "$stage/a.lzh" > "$target" && rm "$stage/a.lzh" ;;
    esac
    made+=("$(basename "$target")")
}
archive zip listedit "$out/c/files/utils/listedit.zip"
archive arj utils "$out/c/files/utils/Utils.arj"
archive arc tools "$out/c/files/utils/TOOLS.ARC"
archive lzh docs "$out/c/files/utils/docs.lzh"
archive zoo oldtools "$out/c/files/utils/OldTools.zoo"
archive zip games "$out/c/files/games/tetris.zip"
archive zip games "$out/c/files/games/Chess.Zip"
archive arj games "$out/d/upload/game.arj"
head -c 50000 /dev/zero | tr '\0' 'x' > "$out/c/files/utils/bigfile.dat"
modern=$out/c/files/modern
archive 7z modern "$modern/TOOLS.7Z"
archive tgz modern "$modern/SOURCE.TGZ"
archive zipsfx install "$modern/INSTALL.EXE"
archive lzhsfx modern "$modern/LHASFX.EXE"
cp "$here"/archives/prebuilt/*.RAR "$here"/archives/prebuilt/*.CAB "$modern/"
cp "$stub" "$modern/PROGRAM.EXE"
made+=(LIBARCH.RAR UNICODE.RAR CABINET.CAB PROGRAM.EXE)

# Fixed dates, so that the lists show the same figures every time.
touch -d "1996-03-14 12:00" "$out"/c/files/utils/*
touch -d "1994-03-05 09:30" "$out"/c/files/games/*
touch -d "2001-01-01 00:00" "$out"/c/files/text/*
touch -d "2024-12-24 18:00" "$out"/d/upload/* "$out"/c/files/new/*
touch -d "2025-06-01 10:00" "$modern"/*

mkdir -p "$out/c/pb"
"$tool" "$here/areas.txt" "$out/c/pb/FILECFG.PRO"

{
    echo "PB=$out/c/pb"
    echo "KARVO_DRIVE_C=$out/c"
    echo "KARVO_DRIVE_D=$out/d"
} > "$out/karvo.env"

echo "Demo BBS in $out (archives: ${made[*]:-none, no archiver installed})"
