#!/usr/bin/env bash
# The About box comes only from its menu item, never at start-up; Ctrl-Space
# starts its roll, which moves up a line each second. A fatal error (forced
# in a build with the test hooks) shows the runtime error report, gives the
# terminal back and ends with a non-zero status; a fatal signal gives the
# terminal back, reports on the terminal and ends by the signal.
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

# The 14 rows of the About box's credit area (31 columns inside its frame).
about_rows() {
    local screen top left
    screen=$(e2e_capture "$1")
    top=$(grep -m 1 -n '═ About ═' <<< "$screen" | cut -d: -f1)
    [ -n "$top" ] || e2e_fail "the About box is not shown"
    local frame
    frame=$(sed -n "${top}p" <<< "$screen")
    frame=${frame%%╔═\[■\]*}
    left=${#frame}
    sed -n "$((top + 1)),$((top + 14))p" <<< "$screen" | while IFS= read -r row; do
        echo "${row:$((left + 1)):31}"
    done
}

s=about
e2e_start_karvo $s
e2e_wait $s "Open filelist"
e2e_expect_not $s "═ About ═"
user_choose_area $s 0
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
user_expect_nothing_over_the_list $s
e2e_send $s F10
e2e_send $s Enter
e2e_wait $s "Dos-Shell"
e2e_send $s a
e2e_wait $s "═ About ═"
e2e_expect $s "O K"
e2e_expect $s "karvo"
page=$(about_rows $s)

# Ctrl-Space: the roll replaces the page, then moves up by one line.
e2e_send $s C-Space
deadline=$(( $(e2e_now_ms) + 3000 ))
until [ "$(about_rows $s)" != "$page" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Ctrl-Space did not start the roll"
    sleep 0.05
done
rolled=$(about_rows $s)
deadline=$(( $(e2e_now_ms) + 2500 ))
until [ "$(about_rows $s)" != "$rolled" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the roll did not move within 2 s"
    sleep 0.05
done
moved=$(about_rows $s)
[ "$(tail -n +2 <<< "$rolled")" = "$(head -n 13 <<< "$moved")" ] ||
    e2e_fail "the roll did not move up by one line:$(printf '\n%s\n--- then\n%s' "$rolled" "$moved")"
e2e_send $s Escape
e2e_wait_gone $s "═ About ═"
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
# The About command shows the page again.
e2e_send $s F10
e2e_send $s Enter
e2e_wait $s "Dos-Shell"
e2e_send $s a
e2e_wait $s "═ About ═"
[ "$(about_rows $s)" = "$page" ] || e2e_fail "the About command did not show the page"
e2e_send $s Enter
e2e_wait_gone $s "═ About ═"
user_quit $s

# A fatal error needs the build with the test hooks: build/hooks, made here
# when it is missing and brought up to date otherwise (the program only,
# unoptimised, to keep it quick).
hooks=$E2E_REPO/build/hooks
hooks_karvo() {
    find "$hooks" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null
}
if [ ! -f "$hooks/CMakeCache.txt" ]; then
    cmake -S "$E2E_REPO" -B "$hooks" -DKARVO_TEST_HOOKS=ON -DBUILD_TESTING=OFF -DKARVO_SANITIZE=OFF \
        -DKARVO_BENCH=OFF -DCMAKE_BUILD_TYPE= >/dev/null || e2e_fail "cannot configure $hooks"
fi
cmake --build "$hooks" -j"$(nproc)" --target karvo >/dev/null || e2e_fail "cannot build karvo in $hooks"
karvo=$(hooks_karvo)
[ -n "$karvo" ] || e2e_fail "no karvo in $hooks"

f=fatal
demo=$E2E_TMP/$f-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
mapfile -t environment < "$demo/karvo.env"
e2e_start $f "cd '$demo' && '$karvo'" "${environment[@]}" KARVO_FORCE_FATAL=range
e2e_wait $f "Open filelist"
user_choose_area $f 0
e2e_wait $f "Runtime Error"
user_wait_regex $f 'Runtime Error 201 occurred at \$[0-9A-F]{4}:[0-9A-F]{4}' 5
e2e_expect $f "Error: Range check error"
e2e_send $f Enter
status=$(e2e_wait_exit $f 20)
[ -n "$status" ] && [ "$status" != 0 ] || e2e_fail "a fatal error ended karvo with status '$status'"
e2e_check_restored $f
# The terminal echoes typing again after the program.
e2e_type $f "typed-after-the-end"
e2e_wait $f "typed-after-the-end" 5

# A fatal signal shows no box: the terminal comes back at once, the report
# follows on the terminal and the process ends by the signal.
g=segv
e2e_start $g "cd '$demo' && '$karvo'" "${environment[@]}" KARVO_FORCE_FATAL=segv
e2e_wait $g "Open filelist"
user_choose_area $g 0
status=$(e2e_wait_exit $g 20)
[ "$status" = $((128 + 11)) ] || e2e_fail "a fatal signal ended karvo with status '$status'"
e2e_check_restored $g
user_wait_regex $g 'Runtime Error 216 occurred at \$[0-9A-F]{4}:[0-9A-F]{4}' 5
e2e_expect $g " Error: Internal error"
e2e_type $g "typed-after-the-signal"
e2e_wait $g "typed-after-the-signal" 5
echo "PASS"
