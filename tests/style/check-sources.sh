#!/usr/bin/env bash
# Checks what the compiler cannot: no include climbs out of its folder with
# "..", only the ncursesw back-end includes a curses header, and every
# source is formatted as .clang-format says. Exits non-zero on a finding.
set -uo pipefail
cd "$(dirname "$0")/../.."
status=0
mapfile -t sources < <(git ls-files '*.h' '*.cpp')

if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\.' "${sources[@]}"; then
    echo "An include above names a path with \"..\": include by the folder's name (\"lists/LineStore.h\")."
    status=1
fi
curses=$(grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?(n?curses(w)?|term|panel|menu|form)\.h[">]' \
    "${sources[@]}" | grep -vx 'ui/NcursesScreen.cpp')
if [ -n "$curses" ]; then
    echo "Only ui/NcursesScreen.cpp may include a curses header; these do too:"
    echo "$curses"
    status=1
fi
if command -v clang-format >/dev/null; then
    if ! findings=$(clang-format --dry-run -Werror --style=file "${sources[@]}" 2>&1); then
        echo "$findings" | head -n 40
        echo "The sources above are not formatted as .clang-format says: run clang-format -i on them."
        status=1
    fi
else
    echo "clang-format is not installed: the format cannot be checked."
    status=1
fi
exit $status
