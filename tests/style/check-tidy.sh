#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (the naming rules and the
# bug-prone and performance checks the tree passes) over every source of
# the build whose compile commands are in BUILD (a build folder configured
# with CMAKE_EXPORT_COMPILE_COMMANDS). Exits non-zero on a finding.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: check-tidy.sh BUILD}
if ! command -v run-clang-tidy >/dev/null; then
    echo "clang-tidy (run-clang-tidy) is not installed: the names cannot be checked."
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json is missing: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON."
    exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -p "$build" -j "${KARVO_JOBS:-$(nproc)}" -quiet > "$log" 2>&1
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u)
if [ -n "$findings" ]; then
    echo "$findings"
    echo "The findings above break the rules of .clang-tidy."
    exit 1
fi
if grep -q "^Error while processing\|error: unable to\|No such file" "$log"; then
    grep -m 20 "^Error while processing\|error: unable to\|No such file" "$log"
    echo "clang-tidy could not read every source."
    exit 1
fi
exit 0
