#!/usr/bin/env bash
# Seeds the corpora of the ZIP, LZH and ARJ reader fuzzers with archives the
# real archivers make (those that are installed): a plain, an encrypted, a
# streamed, a ZIP64 and a commented ZIP, one by 7-Zip, LZH at header levels
# 0, 1 and 2 with directories, ARJ with extended headers.
# Usage: fuzz-seeds.sh CORPUS-PARENT (the fuzzers' corpora are its
# subdirectories archive_zip_reader_fuzzer and so on).
set -euo pipefail
parent=$1
zip_dir=$parent/archive_zip_reader_fuzzer
lzh_dir=$parent/archive_lzh_reader_fuzzer
arj_dir=$parent/archive_arj_reader_fuzzer
mkdir -p "$zip_dir" "$lzh_dir" "$arj_dir"
tree=$(mktemp -d "${TMPDIR:-/tmp}/karvo-seeds.XXXXXX")
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p SUB/DEEP
head -c 3000 /dev/urandom > BIG.BIN
printf 'top\r\n' > TOP.TXT
printf 'read me\r\n' > SUB/README.TXT
printf 'deep\r\n' > SUB/DEEP/A_LONG_NAME.TXT
have() { command -v "$1" >/dev/null; }
if have zip; then
    zip -q -r "$zip_dir/plain.zip" BIG.BIN TOP.TXT SUB
    zip -q -r -e -P secret "$zip_dir/encrypted.zip" BIG.BIN TOP.TXT SUB
    zip -q -r - BIG.BIN TOP.TXT SUB > "$zip_dir/streamed.zip"
    zip -q -r -fz "$zip_dir/zip64.zip" BIG.BIN TOP.TXT SUB
    # The same with the ZIP64 end record's directory offset near the top of
    # the 64-bit range (the record ends 42 bytes before the file's end, the
    # offset is its last field): an offset plus a length must not wrap.
    cp "$zip_dir/zip64.zip" "$zip_dir/zip64-wild-offset.zip"
    printf '\360\377\377\377\377\377\377\377' |
        dd of="$zip_dir/zip64-wild-offset.zip" bs=1 seek=$(($(stat -c %s "$zip_dir/zip64.zip") - 50)) conv=notrunc status=none
    zip -q -r commented.zip TOP.TXT SUB && echo "an archive comment" | zip -q -z commented.zip
    mv commented.zip "$zip_dir/commented.zip"
fi
if have 7zz; then 7zz a -tzip -bd "$zip_dir/sevenzip.zip" TOP.TXT SUB >/dev/null; fi
if have jlha; then
    for level in 0 1 2; do jlha c${level}q "$lzh_dir/level$level.lzh" TOP.TXT SUB >/dev/null; done
fi
if have arj; then
    arj a -2o -y "$arj_dir/extended.arj" TOP.TXT SUB/README.TXT SUB/DEEP/A_LONG_NAME.TXT >/dev/null
    arj a -y "$arj_dir/plain.arj" TOP.TXT SUB/README.TXT >/dev/null
fi
