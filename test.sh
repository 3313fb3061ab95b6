#!/usr/bin/env bash
# Builds karvo and runs every test: the source checks (tests/style: includes,
# format, and the naming rules by clang-tidy), the unit and headless screen
# tests under AddressSanitizer and UndefinedBehaviorSanitizer (build/test), the
# end-to-end tests in a real terminal through tmux, a bounded run of every
# fuzz target from its seed corpus (build/fuzz, built with clang), and the
# benchmarks of a release build (build/bench; their figures are printed,
# they pass or fail nothing). The fuzz targets and benchmarks are those the
# build lists; a missing one is a failure. Any CMake generator will do
# (CMAKE_GENERATOR=Ninja ./test.sh). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source .ci/ensure-packages.sh
karvo_ensure_packages build demo test

jobs=${KARVO_JOBS:-$(nproc)}
failures=()
step() {
    echo
    echo "=== $* ==="
}

step "Sources (includes, curses, format)"
tests/style/check-sources.sh || failures+=("source checks")

step "Sanitized build (build/test)"
cmake -S . -B build/test -DKARVO_SANITIZE=ON -DKARVO_WERROR=ON -DBUILD_TESTING=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build/test -j"$jobs"

step "clang-tidy over build/test (names, bug-prone and performance checks)"
KARVO_JOBS=$jobs tests/style/check-tidy.sh build/test || failures+=("clang-tidy")

step "Unit and screen tests"
(cd build/test && ctest --output-on-failure -j"$jobs") || failures+=("unit tests")

step "End-to-end tests"
KARVO_BUILD_DIR="$PWD/build/test" tests/e2e/run-all.sh || failures+=("end-to-end tests")

# The fuzz targets and benchmarks come from the lists that the build writes
# (fuzz-targets.txt, bench-targets.txt: name, executable, seed folder or
# "-", the target's own run options or "-", sources, separated by tabs).
# read_targets FILE PATTERN reads one into the arrays names, programs,
# extras and options, and fails (with a message) when the list is missing
# or empty, or when a source of the tree that matches PATTERN belongs to no
# listed target, so that nothing can drop out of the run unnoticed.
read_targets() {
    local list=$1 pattern=$2 name program extra option sources source
    names=() programs=() extras=() options=()
    local all_sources=" "
    if [ ! -f "$list" ]; then
        echo "$list is missing: the build wrote no list of its targets"
        return 1
    fi
    while IFS=$'\t' read -r name program extra option sources; do
        names+=("$name") programs+=("$program") extras+=("$extra") options+=("$option")
        all_sources+="$sources "
    done < "$list"
    if [ ${#names[@]} -eq 0 ]; then
        echo "$list lists no target"
        return 1
    fi
    local missing=0
    while IFS= read -r source; do
        case $all_sources in
            *" $source "*) ;;
            *) echo "$source belongs to no target of $list"; missing=1 ;;
        esac
    done < <(find tests -name "$pattern" | sort)
    return $missing
}

step "Fuzzers (build/fuzz, 15 s each)"
if command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -DKARVO_FUZZ=ON -DBUILD_TESTING=ON -DKARVO_BENCH=OFF
    # Every fuzz target and its seed corpus.
    cmake --build build/fuzz -j"$jobs" --target fuzzers
    if read_targets build/fuzz/fuzz-targets.txt '*Fuzzer.cpp'; then
        for i in "${!names[@]}"; do
            name=${names[$i]} fuzzer=${programs[$i]} seeds=${extras[$i]}
            # The target's own options (karvo_fuzzer OPTIONS), one word each.
            own=()
            [ "${options[$i]}" = "-" ] || read -r -a own <<< "${options[$i]}"
            echo "--- $name ${own[*]}"
            if [ ! -x "$fuzzer" ]; then
                echo "$fuzzer was not built"
                failures+=("fuzzer $name (not built)")
                continue
            fi
            if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
                echo "no seed corpus in $seeds"
                failures+=("fuzzer $name (no seeds)")
                continue
            fi
            # Absolute paths: a fuzzer may change its working directory. New
            # inputs go to the corpus (the first folder); the seeds are read.
            corpus=$PWD/build/fuzz/corpus/$name
            artifacts=$PWD/build/fuzz/artifacts/$name/
            mkdir -p "$corpus" "$artifacts"
            if ! (cd build/fuzz && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                    "$fuzzer" -max_total_time=15 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                    "${own[@]}" -artifact_prefix="$artifacts" "$corpus" "$seeds" > "$artifacts/log" 2>&1); then
                tail -n 60 "$artifacts/log"
                failures+=("fuzzer $name")
            else
                grep -E '^(Done|stat::average_exec_per_sec|stat::peak_rss_mb)' "$artifacts/log" || true
            fi
        done
    else
        failures+=("fuzz target list")
    fi
else
    echo "clang++ is not installed: the fuzzers cannot be built"
    failures+=("fuzzers (no clang++)")
fi

step "Benchmarks (build/bench, figures only)"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKARVO_BENCH=ON
cmake --build build/bench -j"$jobs" --target benchmarks
if read_targets build/bench/bench-targets.txt '*Benchmark.cpp'; then
    for i in "${!names[@]}"; do
        name=${names[$i]} benchmark=${programs[$i]}
        echo "--- $name"
        if [ ! -x "$benchmark" ]; then
            echo "$benchmark was not built"
            failures+=("benchmark $name (not built)")
            continue
        fi
        "$benchmark" --benchmark_min_time=0.05 --benchmark_color=false || echo "(benchmark $name did not finish)"
    done
else
    failures+=("benchmark list")
fi

# The memory bound holds for the program as it ships: the large-list test
# again, on the release build, where it checks the resident memory.
step "Large lists on the release build (memory bound)"
cmake --build build/bench -j"$jobs" --target karvo karvo_makefilecfg karvo_makezoo
KARVO_BUILD_DIR="$PWD/build/bench" bash tests/e2e/test-user-large-lists.sh || failures+=("large lists on the release build")

echo
if [ ${#failures[@]} -gt 0 ]; then
    echo "FAILED: ${failures[*]}"
    exit 1
fi
echo "All tests passed."
