#!/usr/bin/env bash
# The README's captures of the demo BBS, drawn by karvo_readme_capture on
# the in-memory screen. Without arguments it prints each one; with --update
# it writes them into README.md, in the code block after each
# "<!-- capture:NAME -->" line; with --check it exits 1 when README.md
# differs. KARVO_BUILD_DIR names the build folder (default build/test).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${KARVO_BUILD_DIR:-$repo/build/test}
find_tool() {
    find "$build" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null
}
capture=$(find_tool karvo_readme_capture)
makefilecfg=$(find_tool karvo_makefilecfg)
[ -n "$capture" ] && [ -n "$makefilecfg" ] || { echo "karvo_readme_capture is not built in $build" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-captures.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$repo/demo/prepare.sh" "$work/demo" "$makefilecfg" >/dev/null
mapfile -t environment < "$work/demo/karvo.env"
for name in list description; do
    (cd "$work/demo" && env "${environment[@]}" "$capture" "$name") > "$work/$name.txt"
done

# README.md with each capture block replaced by the fresh capture.
fresh_readme() {
    awk -v dir="$work" '
        /^<!-- capture:[a-z]+ -->$/ { print; name = $0; sub(/^<!-- capture:/, "", name); sub(/ -->$/, "", name); want = 1; next }
        want == 1 && /^```$/ { print; file = dir "/" name ".txt"; while ((getline line < file) > 0) print line; close(file); want = 2; next }
        want == 2 { if ($0 == "```") { print; want = 0 } ; next }
        { print }
    ' "$repo/README.md"
}

case ${1:-} in
    --update) fresh_readme > "$work/README.md" && cp "$work/README.md" "$repo/README.md" ;;
    --check)
        if ! fresh_readme | cmp -s - "$repo/README.md"; then
            echo "README.md's captures differ from the screen; run tests/e2e/readme-captures.sh --update:" >&2
            fresh_readme | diff "$repo/README.md" - >&2 || true
            exit 1
        fi ;;
    *) cat "$work/list.txt" "$work/description.txt" ;;
esac
