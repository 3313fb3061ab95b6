#!/usr/bin/env bash
# Builds karvo and runs every test: the unit and headless screen tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (build/test), the
# end-to-end tests in a real terminal through tmux, a bounded run of every
# fuzzer (build/fuzz, when clang is there), and the benchmarks of a release
# build (build/bench; their figures are printed, they pass or fail nothing).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source .ci/ensure-packages.sh
karvo_ensure_packages build demo test

jobs=$(nproc)
failures=()
step() {
    echo
    echo "=== $* ==="
}

step "Sanitized build (build/test)"
cmake -S . -B build/test -DKARVO_SANITIZE=ON -DKARVO_WERROR=ON -DBUILD_TESTING=ON
cmake --build build/test -j"$jobs"

step "Unit and screen tests"
(cd build/test && ctest --output-on-failure -j"$jobs") || failures+=("unit tests")

step "End-to-end tests"
KARVO_BUILD_DIR="$PWD/build/test" tests/e2e/run-all.sh || failures+=("end-to-end tests")

# Executables of a build folder whose names match one of the patterns.
executables() {
    local dir=$1
    shift
    local -a expression=()
    local pattern
    for pattern in "$@"; do
        [ ${#expression[@]} -eq 0 ] || expression+=(-o)
        expression+=(-name "$pattern")
    done
    find "$PWD/$dir" -type f -perm -u+x \( "${expression[@]}" \) -not -path '*/CMakeFiles/*' | sort
}

# Build targets (from the generator's list) whose names match a pattern.
targets() {
    local dir=$1 pattern=$2
    cmake --build "$dir" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' | grep -E "$pattern" || true
}

if command -v clang++ >/dev/null; then
    step "Fuzzers (build/fuzz, 15 s each)"
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -DKARVO_FUZZ=ON -DBUILD_TESTING=ON -DKARVO_BENCH=OFF
    mapfile -t fuzz_targets < <(targets build/fuzz '(^fuzz_|_fuzzer$)')
    if [ ${#fuzz_targets[@]} -gt 0 ]; then
        cmake --build build/fuzz -j"$jobs" --target "${fuzz_targets[@]}"
    fi
    mapfile -t fuzzers < <(executables build/fuzz 'fuzz_*' '*_fuzzer')
    # The archive readers start from archives the real archivers made.
    tests/archive/fuzz-seeds.sh "$PWD/build/fuzz/corpus"
    for fuzzer in "${fuzzers[@]}"; do
        name=$(basename "$fuzzer")
        # Absolute paths: a fuzzer may change its working directory.
        corpus=$PWD/build/fuzz/corpus/$name
        artifacts=$PWD/build/fuzz/artifacts/$name/
        mkdir -p "$corpus" "$artifacts"
        echo "--- $name"
        if ! (cd build/fuzz && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                "$fuzzer" -max_total_time=15 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                -artifact_prefix="$artifacts" "$corpus" > "$artifacts/log" 2>&1); then
            tail -n 60 "$artifacts/log"
            failures+=("fuzzer $name")
        else
            grep -E '^(Done|stat::peak_rss_mb)' "$artifacts/log" || true
        fi
    done
    [ ${#fuzzers[@]} -gt 0 ] || echo "(no fuzzers in this version)"
else
    echo "clang++ is not installed: fuzzers not run"
fi

step "Benchmarks (build/bench, figures only)"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKARVO_BENCH=ON
mapfile -t bench_targets < <(targets build/bench '(^bench_|_bench$|_benchmark$)')
if [ ${#bench_targets[@]} -gt 0 ]; then
    cmake --build build/bench -j"$jobs" --target "${bench_targets[@]}"
fi
mapfile -t benchmarks < <(executables build/bench 'bench_*' '*_bench' '*_benchmark')
for benchmark in "${benchmarks[@]}"; do
    echo "--- $(basename "$benchmark")"
    "$benchmark" --benchmark_min_time=0.05 --benchmark_color=false || echo "(benchmark $(basename "$benchmark") did not finish)"
done
[ ${#benchmarks[@]} -gt 0 ] || echo "(no benchmarks in this version)"

echo
if [ ${#failures[@]} -gt 0 ]; then
    echo "FAILED: ${failures[*]}"
    exit 1
fi
echo "All tests passed."
