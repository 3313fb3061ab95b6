#!/usr/bin/env bash
# Makes archives as the real archivers write them (those that are
# installed), for the seed corpora of the archive fuzzers: ZIP plain,
# encrypted, streamed, ZIP64, commented, stored, bzip2 and by 7-Zip; LZH
# at header levels 0, 1 and 2 with each method jlha writes, with
# directories, and with first names of four and one characters (whose
# headers begin with 0x1A); ARJ of each method and with extended headers;
# 7z of several methods; tar plain and with gzip, bzip2 and xz; ZIP, LZH
# and ARJ self-extractors behind a program; and the RAR and CAB fixtures.
# Usage: fuzz-seeds.sh OUTDIR (the archives land in OUTDIR, each named
# with the extension its archiver gives it).
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$(mktemp -d "${TMPDIR:-/tmp}/karvo-seeds.XXXXXX")
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p SUB/DEEP
head -c 3000 /dev/urandom > BIG.BIN
seq 1 600 > NUMBERS.TXT  # compresses, so that each method is used
printf 'top\r\n' > TOP.TXT
printf 'A tool\r\nfor the sysop\r\n' > FILE_ID.DIZ
printf 'four\r\n' > A.GZ
printf 'one\r\n' > B
printf 'read me\r\n' > SUB/README.TXT
printf 'deep\r\n' > SUB/DEEP/A_LONG_NAME.TXT
have() { command -v "$1" >/dev/null; }
# A program's stub: "MZ" and bytes that hold the strings a real stub holds.
{ printf 'MZ'; head -c 1500 /dev/urandom; printf -- "-lh5- LHa's SFX \140\352"; head -c 500 /dev/urandom; } > STUB
if have zip; then
    zip -q -r "$out/plain.zip" FILE_ID.DIZ BIG.BIN TOP.TXT SUB
    zip -q -r -e -P secret "$out/encrypted.zip" FILE_ID.DIZ BIG.BIN TOP.TXT SUB
    zip -q -r - FILE_ID.DIZ BIG.BIN TOP.TXT SUB > "$out/streamed.zip"
    zip -q -r -fz "$out/zip64.zip" BIG.BIN TOP.TXT SUB
    zip -q -0 "$out/stored.zip" FILE_ID.DIZ TOP.TXT
    zip -q -Z bzip2 "$out/bzip2.zip" FILE_ID.DIZ NUMBERS.TXT
    # The same with the ZIP64 end record's directory offset near the top of
    # the 64-bit range (the record ends 42 bytes before the file's end, the
    # offset is its last field): an offset plus a length must not wrap.
    cp "$out/zip64.zip" "$out/zip64-wild-offset.zip"
    printf '\360\377\377\377\377\377\377\377' |
        dd of="$out/zip64-wild-offset.zip" bs=1 seek=$(($(stat -c %s "$out/zip64.zip") - 50)) conv=notrunc status=none
    zip -q -r commented.zip TOP.TXT SUB && echo "an archive comment" | zip -q -z commented.zip
    mv commented.zip "$out/commented.zip"
    cat STUB "$out/stored.zip" > "$out/zipsfx.exe" && zip -q -A "$out/zipsfx.exe"
fi
if have 7zz; then
    7zz a -tzip -bd "$out/sevenzip.zip" TOP.TXT SUB >/dev/null
    for method in LZMA2 Copy BZip2 PPMd Deflate; do
        7zz a -bd -m0="$method" "$out/${method,,}.7z" FILE_ID.DIZ NUMBERS.TXT SUB >/dev/null
    done
fi
if have jlha; then
    for level in 0 1 2; do
        jlha c${level}q "$out/level$level.lzh" FILE_ID.DIZ TOP.TXT SUB >/dev/null
        for method in z o5 o6 o7; do
            jlha c${level}${method}q "$out/level$level-$method.lzh" FILE_ID.DIZ NUMBERS.TXT >/dev/null
        done
    done
    jlha c0q "$out/first-four.lzh" A.GZ TOP.TXT >/dev/null
    jlha c1q "$out/first-one.lha" B TOP.TXT >/dev/null
    jlha c2q "$out/first-one.lzs" B TOP.TXT >/dev/null
    cat STUB "$out/level1.lzh" > "$out/lzhsfx.exe"
    cat STUB "$out/level0.lzh" > "$out/lzhsfx.com"
fi
if have arj; then
    arj a -2o -y "$out/extended.arj" TOP.TXT SUB/README.TXT SUB/DEEP/A_LONG_NAME.TXT >/dev/null
    arj a -y "$out/plain.arj" FILE_ID.DIZ TOP.TXT SUB/README.TXT >/dev/null
    for method in 0 1 4; do arj a -m$method -y "$out/method$method.arj" FILE_ID.DIZ NUMBERS.TXT >/dev/null; done
    cat STUB "$out/plain.arj" > "$out/arjsfx.exe"
fi
if have tar; then
    tar cf "$out/plain.tar" FILE_ID.DIZ TOP.TXT SUB
    tar czf "$out/gzip.tgz" FILE_ID.DIZ TOP.TXT SUB
    tar cjf "$out/bzip2.bz2" FILE_ID.DIZ TOP.TXT SUB
    tar cJf "$out/xz.xz" FILE_ID.DIZ TOP.TXT SUB
    gzip -c TOP.TXT > "$out/not-a-tar.gz"
fi
cp STUB "$out/program.exe"
for fixture in "$here"/../fixtures/archives/*.RAR "$here"/../fixtures/archives/*.CAB; do
    name=${fixture##*/}
    cp "$fixture" "$out/${name,,}"
done
