#!/usr/bin/env bash
# Lays out the seed corpora of the fuzz targets in OUTDIR, one folder per
# kind of input, made from the real fixtures: slices of the real FILES.BBS
# lists and of the demo BBS's lists, the demo's FILECFG.PRO and KARVO.CTL,
# and archives as the real archivers write them (generated here by
# demo/prepare.sh and tests/archive/fuzz-seeds.sh, never committed). Each seed is written in the input
# layout of the fuzz target that reads it. Fails when a kind comes out
# empty, for example when an archiver is not installed.
#
# usage: tests/fuzz/make-seeds.sh OUTDIR MAKEFILECFG REAL-LISTS-FOLDER
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -eq 3 ] || { echo "usage: $0 OUTDIR MAKEFILECFG REAL-LISTS-FOLDER" >&2; exit 2; }
out=$1 makefilecfg=$2 real=$3
[ -d "$real" ] || { echo "$0: no real lists in $real" >&2; exit 1; }

case $out in
    ""|/) echo "$0: refusing to use '$out'" >&2; exit 1 ;;
esac
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The demo BBS: its lists, FILECFG.PRO and archives.
"$root/demo/prepare.sh" "$stage/demo" "$makefilecfg" > /dev/null

# Writes standard input as a seed of a kind, named by its SHA-1 as
# libFuzzer names its own (the same seed twice is kept once).
seed() {
    local kind=$1
    mkdir -p "$out/$kind"
    cat > "$out/$kind/.new"
    mv "$out/$kind/.new" "$out/$kind/$(sha1sum < "$out/$kind/.new" | cut -c1-40)"
}
# One byte of the given value.
byte() { printf "\\$(printf %03o "$1")"; }
# A text led by a byte with its length.
counted() { byte "${#1}"; printf '%s' "$1"; }

lists=("$real"/*.bbs)
while IFS= read -r -d '' list; do
    lists+=("$list")
done < <(find "$stage/demo" -type f -iname 'files.bbs' -print0 | sort -z)

# A slice of a list: 12 lines from `first` on, at most 1 KB (small seeds
# keep the inputs that the fuzzer makes from them small and fast).
slice() { sed -n "$2,$(($2 + 11))p" "$1" | head -c 1024; }

index=0
for list in "${lists[@]}"; do
    index=$((index + 1))
    lines=$(wc -l < "$list")
    middle=$((lines / 2 + 1))
    # FILES.BBS as it is (list reader).
    slice "$list" 1 | seed lists
    [ "$middle" -le 12 ] || slice "$list" "$middle" | seed lists
    # A byte with the longest line to keep (modulo 16; a different one for
    # each list), then the text (text reader).
    { byte $((index % 16)); slice "$list" 1; } | seed text-lines
done

# FILE_ID.DIZ imports (description placement): a byte for the most lines
# taken, a byte for the room left in the store, a byte choosing the line
# the description goes on, the list (its length in two bytes, low first),
# the number of new entries and each one's name and description (each led
# by its length), then the description: slices of the lists, and the
# demo's FILE_ID.DIZ texts in code page 437 with CR LF ends.
diz_texts=()
for diz in "$root"/demo/archives/*/FILE_ID.DIZ; do
    diz_texts+=("$(iconv -f UTF-8 -t CP437 "$diz" | sed 's/$/\r/')")
done
import_seed() {
    local lines=$1 room=$2 line=$3 list=$4 description=$5 length
    shift 5
    length=$(wc -c < "$list")
    {
        byte "$lines"; byte "$room"; byte "$line"; byte $((length % 256)); byte $((length / 256))
        cat "$list"
        byte $(($# / 2))
        while [ $# -ge 2 ]; do counted "$1"; counted "$2"; shift 2; done
        printf '%s' "$description"
    } | seed description-import
}
index=0
for list in "${lists[@]}"; do
    index=$((index + 1))
    slice "$list" 1 > "$stage/slice"
    diz=${diz_texts[index % ${#diz_texts[@]}]}
    other=${diz_texts[(index + 3) % ${#diz_texts[@]}]}
    import_seed 1 0 "$index" "$stage/slice" "$diz" "NEWTOOL$index.ZIP" "$other"
    import_seed $((index * 2)) 0 $((index * 7)) "$stage/slice" "$other"
done
import_seed 1 $((0xF1)) 2 "$stage/slice" "${diz_texts[0]}" "LAST.ZIP" "${diz_texts[1]}" "NEXT.ZIP" "${diz_texts[2]}"

# Lists over file directories (Find new, Mark non-existing, the check): a
# byte of choices (1: the list lies among the files; 2: it is not named
# FILES.BBS), the list (its length in two bytes, low first), then the
# directory's entries, each a byte (1: a directory) and its name led by its
# length. The demo's areas with their files, in other cases too, beside
# the list's own files, names no list line can hold, a hidden file and a
# directory; and slices of the real lists over some of the files they name.
area_seed() {
    local choices=$1 list=$2 entry length
    shift 2
    length=$(wc -c < "$list")
    {
        byte "$choices"; byte $((length % 256)); byte $((length / 256))
        cat "$list"
        for entry in "$@"; do byte "${entry%%:*}"; counted "${entry#*:}"; done
    } | seed area-files
}
while IFS= read -r -d '' list; do
    area=$(dirname "$list")
    slice "$list" 1 > "$stage/slice"
    mapfile -t files < <(cd "$area" && find . -maxdepth 1 -type f ! -iname 'files.bbs' | sed 's|^\./|0:|' | sort)
    area_seed 1 "$stage/slice" "${files[@]}"
    area_seed 3 "$stage/slice" "${files[@],,}" "0:FILES.bak" "0:Upload.lst.recover2" "0:~KV00001.TMP" \
        "0:a b.txt" "0:+plus.txt" "$(printf '0:\ttab.txt')" "0:.hidden" "1:SUBDIR" "0:files.bbs"
    area_seed 0 "$stage/slice" "${files[@]^^}" "0:FILES.BBS" "0:FILES.bak" "1:${files[0]#0:}" '0:A\B.ZIP'
    { printf 'A\\B.ZIP  [00] the name holds a separator\r\n'; cat "$stage/slice"; } > "$stage/backslash"
    area_seed 1 "$stage/backslash" '0:A\B.ZIP' "${files[@]}"
done < <(find "$stage/demo" -type f -iname 'files.bbs' -print0 | sort -z)
for list in "$real"/0[1-6]*.bbs; do
    slice "$list" 1 > "$stage/slice"
    mapfile -t files < <(tr -d '\r' < "$stage/slice" | grep -aoE '^[^ +[:cntrl:]][^ ]*' | sed -n '1~2p' | sed 's/^/0:/')
    area_seed 1 "$stage/slice" "${files[@]}" "0:NEWFILE.ZIP"
done

# List operations (a script on a list window): a byte for the clipboard's
# size, the list (its length in two bytes, low first), then the steps of
# tests/filelist/ListOperationsFuzzer.cpp, each a byte naming it and its
# bytes: 0 n down, 1 n up, 2 page down, 3 page up, 4 b home or end,
# 5 mark, 6 unmark all, 7 delete marked, 8 copy, 9 paste, 10 move marked,
# 11 insert line, 12 delete line, 13 search again for a text (an empty one
# and three bytes: a piece of a line), 14 an entry edited (choices, name,
# counter, description), 15 a comment edited; the texts led by their
# lengths. Slices of the lists, each with a script that
# takes every step.
operations_seed() {
    local clipboard=$1 list=$2 script=$3 length
    length=$(wc -c < "$list")
    { byte "$clipboard"; byte $((length % 256)); byte $((length / 256)); cat "$list"; printf "$script"; } |
        seed list-operations
}
index=0
for list in "${lists[@]}"; do
    index=$((index + 1))
    slice "$list" "$((index % 3 * 4 + 1))" > "$stage/slice"
    # Mark two entries, copy, paste at the end, move the marks to the top,
    # search, edit an entry and a comment, insert and delete lines, delete
    # the marked lines.
    operations_seed 200 "$stage/slice" '\000\002\005\000\003\005\010\004\001\011\004\000\005\012\015\003zip\000\001\016\007\013NEWNAME.ZIP\012\040A new description\rwith two lines\017\007comment\013\014\000\001\005\007\015\000\002\005\004'
    operations_seed $((index * 20)) "$stage/slice" '\005\005\005\010\011\011\002\003\012\000\010\014\016\006\000\000\004more\007\006\013\013\014'
done

# Pattern and name (DOS pattern matcher): a byte with the pattern's length,
# the pattern, the name; at most 24 bytes in all. The names are the file
# names of the lists' entries.
names=$(for list in "${lists[@]}"; do
            slice "$list" 1 | grep -aoE '^[A-Za-z0-9_$~!#%&@^-]{1,8}\.[A-Za-z0-9_$~!#%&@^-]{1,3}' | head -n 2
        done | sort -u)
for name in $names; do
    extension=${name##*.}
    for pattern in "*.$extension" "${name:0:1}*.*" "${name:0:1}?${name:2}" "$name" "*.*"; do
        [ $((1 + ${#pattern} + ${#name})) -le 24 ] || continue
        { byte "${#pattern}"; printf '%s%s' "$pattern" "$name"; } | seed dos-patterns
    done
done

# DOS paths (path mapping with drives C: and D: set): a byte of choices, a
# byte with the path's length, the path, then a file name. The paths are
# the demo's areas as FILECFG.PRO holds them, in other spellings, with ".."
# that stays on the drive and that climbs above it, and on an unmapped
# drive; the names are the demo's files and the lists' entries, and names
# that hold a separator.
dos_path_seed() {
    local choice=$1 path=$2 name=$3
    { byte "$choice"; byte "${#path}"; printf '%s%s' "$path" "$name"; } | seed dos-paths
}
choice=0
while IFS='|' read -r _ list_path file_path; do
    [ -n "$file_path" ] || continue
    choice=$((choice + 1))
    list_name=${list_path##*\\}
    dos_path_seed "$choice" "$file_path" "$list_name"
    dos_path_seed "$((choice + 1))" "${file_path,,}" "${list_name,,}"
    dos_path_seed "$((choice + 2))" "${file_path//\\//}" "README.TXT"
    dos_path_seed "$((choice + 3))" "${file_path}..\\..\\..\\" "OUTSIDE.TXT"
    dos_path_seed "$choice" "${file_path}..\\..\\" "sub/INNER.TXT"
    dos_path_seed "$choice" "Q${file_path:1}" "$list_name"
    dos_path_seed "$choice" "${file_path:0:2}${file_path:3}" "..\\$list_name"
    dos_path_seed "$choice" "$list_path" ".."
done < <(grep -v '^#' "$root/demo/areas.txt")
for name in $names; do
    dos_path_seed 1 'C:\FILES\UTILS\' "$name"
done

# FILECFG.PRO (area list reader): the whole file and its first record.
cfg=$stage/demo/c/pb/FILECFG.PRO
seed filecfg < "$cfg"
head -c 266 "$cfg" | seed filecfg

# Archives, as the real archivers wrote them: the demo's, and those of
# tests/archive/fuzz-seeds.sh (ZIP encrypted, streamed, ZIP64, commented;
# LZH of every header level and method, with first names whose headers
# begin with 0x1A; ARJ with extended headers; 7z, tar with each
# compression, self-extractors, the RAR and CAB fixtures). Each reader of
# the five formats gets its own; the detection gets every one, behind the
# byte that picks its name (the order of tests/archive/DetectionFuzzer.cpp).
detection_names=(zip arj lzh lha lzs arc zoo exe com rar 7z tar tgz gz bz2 xz cab)
"$root/tests/archive/fuzz-seeds.sh" "$stage/archives" > /dev/null
while IFS= read -r -d '' file; do
    name=${file##*/}
    extension=${name##*.}
    extension=${extension,,}
    case $extension in
        zip|arj|arc|lzh|zoo) seed "archive-$extension" < "$file" ;;
        lha|lzs) seed archive-lzh < "$file" ;;
    esac
    for index in "${!detection_names[@]}"; do
        if [ "${detection_names[$index]}" = "$extension" ]; then
            { byte "$index"; cat "$file"; } | seed archive-detection
        fi
    done
done < <(find "$stage/demo" "$stage/archives" -type f -print0 | sort -z)

# Archiver commands: the archive's name and the member list, each ended by
# a backslash and one more byte, then KARVO.CTL, then the template, read
# from the end: per part a choice byte and a byte whose low bit picks a
# placeholder word, and last the number of parts. Words: 0 %archive,
# 1 %filelist, 2 %ctlfile, 7 a blank.
ctl=$root/demo/KARVO.CTL
command_seed() {
    local archive=$1 members=$2 template=$3
    { printf '%s\\;%s\\;' "$archive" "$members"; cat "$ctl"; printf "$template"; } | seed karvo-ctl
}
command_seed "LISTEDIT.ZIP" "FILE_ID.DIZ LISTEDIT.DOC" '\001\001\007\001\000\001\003'   # %archive %filelist
command_seed "Utils.arj" "TOOL1.TXT TOOL2.TXT" '\002\001\007\001\000\001\003'             # %archive %ctlfile
command_seed "docs.lzh" "DOCS.TXT" '\000\001\007\001\001\001\003'                        # %filelist %archive

# Extract commands as the archive view builds them: the archive's type (in
# the order of tests/archive/ExtractCommandFuzzer.cpp) and a byte that
# picks the directory to extract into, then the template of the demo's
# KARVO.CTL group for the type and the archive's host path, each led by its
# length, then the member names, each led by its length: the files the
# demo's archives are made of, entries of the real lists, and names that
# must never reach an archiver.
extract_types=(ARJ ZIP ZOO LZH ARC RAR 7Z TAR CAB)
extract_seed() {
    local type=$1 directory=$2 template=$3 archive=$4 name
    shift 4
    {
        byte "$type"; byte "$directory"; counted "$template"; counted "$archive"
        for name in "$@"; do counted "$name"; done
    } | seed extract-command
}
mapfile -t templates < <(awk '/^[A-Z0-9]+=/ { key = substr($0, 1, index($0, "=") - 1); getline; print key "|" $0 }' "$ctl")
folders=("$root"/demo/archives/*/)
for index in "${!templates[@]}"; do
    key=${templates[$index]%%|*} template=${templates[$index]#*|}
    for type in "${!extract_types[@]}"; do
        [ "${extract_types[$type]}" = "$key" ] || continue
        folder=${folders[index % ${#folders[@]}]}
        mapfile -t members < <(cd "$folder" && find . -type f | sed 's|^\./||' | sort)
        base=${folder%/} && base=${base##*/}
        archive=files/$base.${key,,}
        extract_seed "$type" "$index" "$template" "$archive" "${members[@]}"
        extract_seed "$type" "$((index + 3))" "$template" "-$archive" "${members[@]}" $names
        extract_seed "$type" "$((index + 5))" "$template" "it's $archive" "-o" "../../etc/passwd" \
            'C:\AUTOEXEC.BAT' "it's" "a b.txt" '$(id)' "$(printf 'line\nfeed')" '`id`' "${members[@]}"
    done
done

# The description editor: buffer size, view width and height, right margin
# and flags (word wrap, auto-indent, overwrite), then key pairs: 2 and a
# byte types the byte; 0 and n is the n-th bound key (18 Enter, 10 Ctrl-Home,
# 11 Ctrl-End, 23 Ctrl-Ins, 22 Shift-Ins, 28 Ctrl-B), 128 and 3 Shift-Down.
type_line() {
    local text=$1 i
    for ((i = 0; i < ${#text} && i < 60; ++i)); do
        byte 2
        printf '%s' "${text:i:1}"
    done
    byte 0; byte 18
}
for list in "$real"/0[1-4]*.bbs; do
    mapfile -t rows < <(slice "$list" 1 | tr -d '\r' | grep -av '^[[:space:]]*$' | head -n 2)
    for flags in 3 5; do
        {
            byte 199; byte 228; byte 45; byte "$flags"
            for row in "${rows[@]}"; do type_line "$row"; done
            for key in 0:10 128:3 0:23 0:11 0:22 0:28; do byte "${key%:*}"; byte "${key#*:}"; done
        } | seed editor-keys
    done
done

# Terminal input (input decoder): a byte of flags (1 a single-byte locale,
# 2 Latin-1 rather than C, 4 key strings of the terminal's own), then parts,
# each its length (128 more: the patience runs out after it) and its bytes,
# here as printf %b escapes: the keys of TERMINAL.md in the xterm, tmux and
# console forms, mouse reports, pastes, modified keys.
input_part() {
    printf '%b' "$1" > "$stage/part"
    byte $(($(wc -c < "$stage/part") + ${2:-0}))
    cat "$stage/part"
}
# A part "|" says that the patience runs out after the part before it.
input_seed() {
    local flags=$1 i after
    shift
    local -a parts=("$@")
    {
        byte "$flags"
        for ((i = 0; i < ${#parts[@]}; ++i)); do
            [ "${parts[i]}" = "|" ] && continue
            after=0
            [ "${parts[i + 1]:-}" = "|" ] && after=128
            input_part "${parts[i]}" "$after"
        done
    } | seed terminal-input
}
input_seed 0 '\eOQ\e[1;3R\e[15;5~\e[17;2~\e[2;5~\e[3;5~\e[2;2~\e[1~\e[4~\e[7~\e[8~\eOH\eOF' \
    '\e[1;5D\e[1;5C\e[1;5H\e[1;5F\e[5;5~\e[6;5~\e[1;2D\e[1;2A\e[Z\x7f\x08\r\t\0'
input_seed 0 '\ex\e0\e1\e ' '\e' '|' '\t' '\e\eOQ\e\e[A\e[3^\e[2$\e[a\eOd\eOm\eOq'
input_seed 0 '\e[<0;10;5M\e[<32;12;5M\e[<0;12;5m\e[<2;1;1M\e[<6;1;1m\e[<64;5;6M\e[<65;5;6M' \
    '\e[M\x20\x2a\x25\e[M\x40\x2b\x25\e[M\x23\x2b\x25'
input_seed 0 '\e[200~pasted \xc3\xa9 text\r\n\tline\e[20' '1~\e[105;5u\e[27;5;105~\e[9;5u\e[27;3;120~\e[13;5u'
input_seed 0 '\e[200~a paste whose end never comes' '|' '\e[1;5' ';3A'
input_seed 1 '\xc3\xa9ab\xe2\x82\xacz\e\xc3\xa9'
input_seed 3 '\xe9\xfc\x1b\xe9'
input_seed 4 '\e[[A\e[[E\e[25~\eOA\e[26~'

# The settings file: the shipped example, and its setting lines alone with
# CR LF ends.
conf=$root/package/karvo.conf
seed karvo-conf < "$conf"
grep -v '^#' "$conf" | grep -v '^$' | sed 's/$/\r/' | seed karvo-conf

for kind in lists text-lines description-import area-files list-operations dos-patterns dos-paths filecfg archive-zip archive-arj archive-arc archive-lzh archive-zoo \
            archive-detection karvo-ctl extract-command editor-keys terminal-input karvo-conf; do
    if [ -z "$(ls -A "$out/$kind" 2>/dev/null)" ]; then
        echo "$0: no seeds of kind $kind (is every archiver of the demo installed?)" >&2
        exit 1
    fi
done
echo "Seed corpora in $out: $(ls "$out" | tr '\n' ' ')"
