#!/usr/bin/env bash
# What `karvo --check` costs beside its floor: tests/perf/scan-floor.c
# reading each area's list once and its directory's names once (no stat),
# both run whole as processes by tests/perf/timed-run.c, in alternating
# pairs (floor, karvo, floor, karvo ...). For one area of 1,000, 10,000
# and 100,000 files and for 50 areas of 2,000 files; each list names every
# file of its area but ten, with a second line each, and five files that
# are gone. Prints, per case, the medians and ranges of the wall time and
# of the processor time of every thread, and the median and range of the
# ratio within the pairs; then the system calls of one check of the
# largest area beside those of the floor (strace -c). Passes or fails
# nothing; tests/e2e/test-user-check-counts.sh checks the counts.
#
# usage: tests/perf/check-beside-floor.sh [pairs, default 9]
#   KARVO_BUILD_DIR names the build (default build/bench, the release
#   build, made when missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-9}
source "$repo/tests/perf/pairs-lib.sh"
pairs_build

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_bbs NAME AREAS FILES: a BBS of AREAS areas of FILES files each, its
# FILECFG.PRO in NAME/pb; the DOS drive C: is NAME.
make_bbs() {
    local bbs=$work/$1 areas=$2 files=$3 a
    mkdir -p "$bbs/pb"
    : > "$bbs/areas.txt"
    for (( a = 1; a <= areas; a++ )); do
        pairs_make_area "$bbs/a$a" "$files" $(( files - 10 ))
        echo "Area $a|C:\\a$a\\files\\FILES.BBS|C:\\a$a\\files\\" >> "$bbs/areas.txt"
    done
    "$makefilecfg" "$bbs/areas.txt" "$bbs/pb/FILECFG.PRO"
}

# The floor's arguments for a BBS: each list and its directory.
floor_arguments() {
    local bbs=$work/$1 list
    for list in "$bbs"/a*/files/FILES.BBS; do
        printf '%s\n%s\n' "$list" "$(dirname "$list")"
    done
}

run_karvo() {
    PB=$work/$1/pb KARVO_DRIVE_C=$work/$1 "$timed" "$karvo" --check
}

cases=("1 1000" "1 10000" "1 100000" "50 2000")
for c in "${cases[@]}"; do
    read -r areas files <<< "$c"
    make_bbs "b$areas-$files" "$areas" "$files"
done
# The check reports the ten new files and five gone entries of each area.
report=$(PB=$work/b1-1000/pb KARVO_DRIVE_C=$work/b1-1000 "$karvo" --check || true)
[ "$(grep -c $'\tnew\t' <<< "$report")" -eq 10 ] && [ "$(grep -c $'\tmissing\t' <<< "$report")" -eq 5 ] ||
    { echo "the check did not report the ten new and five gone files: $report" >&2; exit 1; }

echo "karvo --check beside one read of each list and one readdir of each directory, $pairs pairs"
for c in "${cases[@]}"; do
    read -r areas files <<< "$c"
    name=b$areas-$files
    mapfile -t arguments < <(floor_arguments "$name")
    floor_wall=() floor_cpu=() karvo_wall=() karvo_cpu=()
    for (( i = 0; i < pairs; i++ )); do
        read -r wall cpu _ < <("$timed" "$floor" check "${arguments[@]}")
        floor_wall+=("$wall") floor_cpu+=("$cpu")
        read -r wall cpu _ < <(run_karvo "$name" || true)
        karvo_wall+=("$wall") karvo_cpu+=("$cpu")
    done
    label="$areas area(s) of $files files"
    pairs_report "$label, wall" µs 1.5 floor_wall karvo_wall
    pairs_report "$label, processor (all threads)" µs 1.5 floor_cpu karvo_cpu
done

if command -v strace > /dev/null && strace -o /dev/null true 2> /dev/null; then
    name=b1-100000
    mapfile -t arguments < <(floor_arguments "$name")
    strace -f -c -o "$work/floor.counts" "$floor" check "${arguments[@]}" > /dev/null
    PB=$work/$name/pb KARVO_DRIVE_C=$work/$name strace -f -c -o "$work/karvo.counts" "$karvo" --check > /dev/null || true
    echo "system calls of one check of 100,000 files (floor / karvo):" \
        "getdents64 $(pairs_count "$work/floor.counts" getdents64) / $(pairs_count "$work/karvo.counts" getdents64)," \
        "stats $(pairs_count "$work/floor.counts" stat,lstat,fstat,newfstatat,statx) /" \
        "$(pairs_count "$work/karvo.counts" stat,lstat,fstat,newfstatat,statx)," \
        "reads $(pairs_count "$work/floor.counts" read) / $(pairs_count "$work/karvo.counts" read)"
fi
