#!/usr/bin/env bash
# Start-up to the first full frame, karvo beside `less` on the same list and
# terminal: tests/perf/first-frame.c runs each on a pseudo-terminal of 80x25
# (TERM=xterm-256color, UTF-8) and takes the time from the fork to the end
# of the output that holds the frame's last text (karvo's status line, the
# prompt less writes last), in alternating pairs (less, karvo, less, karvo
# ...). Two real lists, each in an area of its own whose files exist: one
# of 667 lines (105 entries) and one of 6,249 lines (842 entries). karvo
# opens the list named on its command line (under the About box). Prints
# the milliseconds of every pair, the medians with their range and the
# ratio of the medians; it passes or fails nothing.
#
# usage: tests/perf/startup-beside-less.sh [pairs, default 15]
#   KARVO_BUILD_DIR names the build (default build/bench, the release build).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-15}
build=${KARVO_BUILD_DIR:-$repo/build/bench}
karvo=$(find "$build" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
[ -n "$karvo" ] || { echo "karvo is not built in $build" >&2; exit 1; }
command -v less > /dev/null || { echo "less is not installed" >&2; exit 1; }
source "$repo/tests/perf/perf-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/perf"
cc -O2 -o "$build/perf/first-frame" "$repo/tests/perf/first-frame.c" -lutil
[ -f "$repo/demo/KARVO.CTL" ] && cp "$repo/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"

# An area with the list as FILES.BBS and a file for each of its entries.
make_area() {
    mkdir -p "$1"
    cp "$2" "$1/FILES.BBS"
    (cd "$1" && awk '$0 !~ /^[ \t+]/ && NF { print $1 }' FILES.BBS | tr -d '\r' |
        grep -v '[/\\]' | xargs -r -d '\n' touch --)
}

# The milliseconds to the first frame, with three decimals.
frame_ms() {
    local marker=$1
    shift
    local us
    us=$("$build/perf/first-frame" "$marker" "$@")
    awk -v us="$us" 'BEGIN { printf "%.3f", us / 1000 }'
}

echo "start-up to the first frame beside less: $pairs pairs, 80x25"
for list in 01-nightowl7-1992.bbs 08-bfds-dos-utils-big.bbs; do
    area=$work/${list%.bbs}
    make_area "$area" "$repo/tests/fixtures/real-lists/$list"
    lines=$(wc -l < "$area/FILES.BBS")
    declare -a less_ms=() karvo_ms=()
    cd "$area"
    # One of each first, not counted: the files are read once into the cache.
    frame_ms FILES.BBS less -S FILES.BBS > /dev/null
    frame_ms Quit "$karvo" FILES.BBS > /dev/null
    for (( p = 1; p <= pairs; p++ )); do
        less_ms+=("$(frame_ms FILES.BBS less -S FILES.BBS)")
        karvo_ms+=("$(frame_ms Quit "$karvo" FILES.BBS)")
    done
    cd "$repo"
    echo "pairs ($lines lines): less ${less_ms[*]} ms; karvo ${karvo_ms[*]} ms"
    perf_report "start-up, $lines lines" less_ms karvo_ms 1.2 less karvo ms
done
