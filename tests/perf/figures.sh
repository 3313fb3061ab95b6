#!/usr/bin/env bash
# Prints the figures of docs/PERFORMANCE.md: builds the release build
# (build/bench), runs the list benchmarks (each prints its ratios against
# the floor it measured in the same run), the end-to-end scripts that
# measure the real program in a terminal (resident memory from
# /proc/PID/status, getdents64, stat, write and wait calls counted by
# strace), the keys and the start-up beside `less` in alternating pairs,
# and the scripts of tests/perf that time the nightly check, the scans, the
# open and Alt-G black-box beside their floors.
#
# usage: tests/perf/figures.sh [benchmark seconds per case, default 0.5]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-0.5}
jobs=${KARVO_JOBS:-6}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKARVO_BENCH=ON &&
       cmake --build build/bench -j"$jobs" --target karvo karvo_makefilecfg karvo_makezoo \
           list_load_benchmark list_scan_benchmark list_save_benchmark list_view_benchmark; } > "$log" 2>&1; then
    cat "$log"
    exit 1
fi

for benchmark in list_load_benchmark list_scan_benchmark list_save_benchmark list_view_benchmark; do
    binary=$(find build/bench -type f -name "$benchmark" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)
    echo "--- $benchmark"
    "$binary" --benchmark_min_time="$seconds" --benchmark_color=false 2>/dev/null
done

for script in test-user-large-lists.sh test-user-large-area.sh test-user-keys-and-idle.sh; do
    echo "--- $script"
    KARVO_BUILD_DIR=$PWD/build/bench bash "tests/e2e/$script"
done

echo "--- keys beside less"
KARVO_BUILD_DIR=$PWD/build/bench tests/perf/keys-beside-less.sh 9 60 3
echo "--- start-up beside less"
KARVO_BUILD_DIR=$PWD/build/bench tests/perf/startup-beside-less.sh 15

# The nightly check, the scans, the open and Alt-G measured black-box
# beside their floors (alternating pairs, every thread's processor time).
cmake --build build/bench -j"$jobs" --target list_check_benchmark > "$log" 2>&1 || { cat "$log"; exit 1; }
binary=$(find build/bench -type f -name list_check_benchmark -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)
echo "--- list_check_benchmark"
"$binary" --benchmark_min_time="$seconds" --benchmark_color=false 2>/dev/null
for script in check-beside-floor.sh scans-in-window.sh open-in-window.sh import-beside-unzip.sh; do
    echo "--- $script"
    KARVO_BUILD_DIR=$PWD/build/bench bash "tests/perf/$script"
done
