# Helpers of the scripts that measure the real program beside its floor in
# alternating pairs: the release build and the floor programs of
# tests/perf (scan-floor, timed-run) compiled into BUILD/perf, and the
# report of medians and ranges. Source it after setting `repo`.

# pairs_build: sets `build` (KARVO_BUILD_DIR, default build/bench, made
# when it is missing) and `karvo`, and compiles the C programs of
# tests/perf into $build/perf. With KARVO_BUILD_DIR set, nothing is built
# but the C programs.
pairs_build() {
    build=${KARVO_BUILD_DIR:-$repo/build/bench}
    if [ -z "${KARVO_BUILD_DIR:-}" ]; then
        local log
        log=$(mktemp)
        if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKARVO_BENCH=ON &&
               cmake --build "$build" -j"${KARVO_JOBS:-4}" --target karvo karvo_makefilecfg karvo_makezoo; } \
                > "$log" 2>&1; then
            cat "$log"
            rm -f "$log"
            exit 1
        fi
        rm -f "$log"
    fi
    karvo=$(find "$build" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
    makefilecfg=$(find "$build" -type f -name karvo_makefilecfg -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
    [ -n "$karvo" ] && [ -n "$makefilecfg" ] || { echo "karvo is not built in $build" >&2; exit 1; }
    mkdir -p "$build/perf"
    local program
    for program in scan-floor timed-run; do
        cc -O2 -Wall -Wextra -o "$build/perf/$program" "$repo/tests/perf/$program.c" || exit 1
    done
    floor=$build/perf/scan-floor
    timed=$build/perf/timed-run
}

# pairs_make_area DIR FILES LISTED [LINES]: DIR/files holds FILES empty
# files F0000000.ZIP ..., and DIR/files/FILES.BBS names the first LISTED of
# them in code page 437 with CR LF, each entry with LINES lines (default 2:
# a second line of description), followed by five entries whose files are
# gone.
pairs_make_area() {
    local dir=$1 files=$2 listed=$3 lines=${4:-2}
    mkdir -p "$dir/files"
    (cd "$dir/files" && seq -f 'F%07g.ZIP' 0 $(( files - 1 )) | xargs touch)
    awk -v n="$listed" -v lines="$lines" 'BEGIN {
        for (i = 0; i < n; i++) {
            printf "F%07d.ZIP [00] A description of file %d\r\n", i, i
            if (lines > 1)
                printf "+ and the second line of file %d\r\n", i
        }
        for (i = 0; i < 5; i++)
            printf "GONE%d.ZIP [00] a file that is gone\r\n", i
    }' > "$dir/files/FILES.BBS"
}

# pairs_stats VALUE...: the median, lowest and highest of the numbers.
pairs_stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.10g %.10g %.10g\n", m, v[1], v[NR] }'
}

# pairs_report NAME UNIT GOAL FLOOR_ARRAY PROGRAM_ARRAY: one line with the
# median and range of the floor and of the program, and the median and
# range of the ratio within each pair.
pairs_report() {
    local name=$1 unit=$2 goal=$3
    local -n floor_values=$4 program_values=$5
    local ratios=() i fm fl fh pm pl ph rm rl rh
    for i in "${!floor_values[@]}"; do
        ratios+=("$(awk -v a="${program_values[$i]}" -v b="${floor_values[$i]}" \
            'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
    done
    read -r fm fl fh < <(pairs_stats "${floor_values[@]}")
    read -r pm pl ph < <(pairs_stats "${program_values[@]}")
    read -r rm rl rh < <(pairs_stats "${ratios[@]}")
    printf '%-44s floor %8s %s (%s-%s)  karvo %8s %s (%s-%s)  ratio %.2f (%.2f-%.2f)  goal %s\n' \
        "$name" "$fm" "$unit" "$fl" "$fh" "$pm" "$unit" "$pl" "$ph" "$rm" "$rl" "$rh" "$goal"
}

# pairs_count FILE CALL[,CALL...]: the number of calls of those system
# calls in the summary that `strace -c -o FILE` wrote.
pairs_count() {
    awk -v calls="$2" 'BEGIN { n = split(calls, c, ","); for (i = 1; i <= n; i++) want[c[i]] = 1 }
        ($NF in want) && $4 ~ /^[0-9]+$/ { total += $4 } END { print total + 0 }' "$1"
}
