#!/usr/bin/env bash
# Runs every end-to-end test (tests/e2e/test-*.sh) and reports the tally. A
# test exits 0 when it passed and 77 when something it needs (a program, a
# fixture, a build target) is missing: ./test.sh installs and builds all of
# that, so a test that could not run fails the run as well.
# KARVO_BUILD_DIR names the build folder (default build/test).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

passed=0 failed=0 skipped=0
for test in "$here"/test-*.sh; do
    name=$(basename "$test" .sh)
    log=$(mktemp)
    bash "$test" > "$log" 2>&1
    status=$?
    case $status in
        0)  passed=$((passed + 1)); echo "PASS $name" ;;
        77) skipped=$((skipped + 1)); echo "SKIP $name: $(tail -n 1 "$log")" ;;
        *)  failed=$((failed + 1)); echo "FAIL $name"; sed 's/^/    /' "$log" ;;
    esac
    rm -f "$log"
done
if [ "$skipped" -gt 0 ]; then
    echo "$passed passed, $failed failed, $skipped could not run"
else
    echo "$passed passed, $failed failed"
fi
[ "$failed" -eq 0 ] && [ "$skipped" -eq 0 ]
