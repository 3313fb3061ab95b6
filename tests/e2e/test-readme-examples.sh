#!/usr/bin/env bash
# Every example command of the README and of the man page, run as a sysop
# would run it against the demo BBS: the example karvo.conf (the README's
# must be the one installed as the example) with /srv/bbs standing for a
# fresh demo, the nightly jobs in a cron-like environment (env -i
# PATH=/usr/bin:/bin, the program by its full path), the editor in a
# terminal. An example must end with status 0 or 1 and nothing on standard
# error; the output the README shows must be among what it prints.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

karvo=$(e2e_binary karvo)
cp "$E2E_REPO/demo/KARVO.CTL" "$(dirname "$karvo")/KARVO.CTL"
bbs=$E2E_TMP/bbs
home=$E2E_TMP/home
"$E2E_REPO/demo/prepare.sh" "$bbs" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
mkdir -p "$home/.config/karvo" "$E2E_TMP/man-config/karvo"

# The README's karvo.conf is the example the package installs.
readme_conf=$(awk '/<!-- example:karvo.conf -->/ { take = 1; next }
                   take && /^```/ { if (inside) exit; inside = 1; next }
                   take && inside { print }' "$E2E_REPO/README.md")
[ -n "$readme_conf" ] || e2e_fail "the README shows no karvo.conf"
[ "$readme_conf" = "$(cat "$E2E_REPO/package/karvo.conf")" ] ||
    e2e_fail "the README's karvo.conf is not package/karvo.conf"
sed "s|/srv/bbs|$bbs|g" <<< "$readme_conf" > "$home/.config/karvo/karvo.conf"

# The man page's examples: the lines of the .nf blocks of EXAMPLES, its
# settings lines a karvo.conf of their own.
man_lines=$(awk '/^\.SH EXAMPLES/ { take = 1; next } /^\.SH / { take = 0 }
                 take && /^\.nf/ { inside = 1; next } take && /^\.fi/ { inside = 0; next }
                 take && inside { print }' "$E2E_REPO/docs/karvo.1" | sed 's/\\-/-/g; s/\\e/\\/g')
grep -E '^[A-Z_]+ = ' <<< "$man_lines" | sed "s|/srv/bbs|$bbs|g" > "$E2E_TMP/man-config/karvo/karvo.conf"
[ -s "$E2E_TMP/man-config/karvo/karvo.conf" ] || e2e_fail "the man page shows no karvo.conf lines"

cron_fields='([0-9*/,-]+ ){5}'
readme_commands=$(sed -n 's/^    \$ //p' "$E2E_REPO/README.md"; sed -nE "s/^    ($cron_fields)/\\1/p" "$E2E_REPO/README.md")
man_commands=$(grep -E "^karvo |^$cron_fields" <<< "$man_lines")
[ "$(wc -l <<< "$readme_commands")" -ge 6 ] || e2e_fail "too few README examples found: $readme_commands"
[ "$(wc -l <<< "$man_commands")" -ge 5 ] || e2e_fail "too few man page examples found: $man_commands"

# The program as the example names it (bare, or installed) is the one built.
as_built() {
    sed -E "s#^$cron_fields##; s#(/usr/local/bin/|/usr/bin/)?karvo( |\$)#'$karvo'\\2#g; s#/srv/bbs#$bbs#g" <<< "$1"
}

run_example() {
    local source=$1 example=$2 config_home=$3 command status=0
    command=$(as_built "$example")
    if grep -qE -- '--(check|add-new|dupes|list-areas|help|version)' <<< "$example"; then
        (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config_home" \
            sh -c "$command" > "$E2E_TMP/out" 2> "$E2E_TMP/err") || status=$?
        [ "$status" -le 1 ] || e2e_fail "$source example \"$example\" ended with $status: $(cat "$E2E_TMP/err")"
        [ ! -s "$E2E_TMP/err" ] || e2e_fail "$source example \"$example\" wrote to standard error: $(cat "$E2E_TMP/err")"
    else
        local pane=example$RANDOM
        e2e_start $pane "cd '$home' && $command" HOME="$home" XDG_CONFIG_HOME="$config_home" PB= KARVO_DRIVE_C=
        e2e_wait $pane "Sysop utilities"
        e2e_expect_not $pane "Invalid drive"
        user_quit $pane
    fi
}

# The README shows some of what the first check prints.
shown=$(awk '/^    \$ karvo --check$/ { take = 1; next } take && /^    (\$|\.\.\.)/ { exit }
             take { sub(/^    /, ""); print }' "$E2E_REPO/README.md")
[ -n "$shown" ] || e2e_fail "the README shows no output of karvo --check"
while IFS= read -r example; do
    run_example README "$example" "$home/.config"
    if [ "$example" = "karvo --check" ]; then
        while IFS= read -r line; do
            grep -qxF -- "$line" "$E2E_TMP/out" ||
                e2e_fail "karvo --check does not print the README's line \"$line\": $(cat "$E2E_TMP/out")"
        done <<< "$shown"
    fi
done <<< "$readme_commands"
# The cron line of the README has added the night's uploads: a second
# night is quiet, without a word.
out=$(env -i PATH=/usr/bin:/bin HOME="$home" sh -c "$(as_built "karvo --add-new && karvo --check 6")" 2>&1) ||
    e2e_fail "the second night ended with $?: $out"
[ -z "$out" ] || e2e_fail "a quiet night printed: $out"

"$E2E_REPO/demo/prepare.sh" "$bbs" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
while IFS= read -r example; do
    run_example "man page" "$example" "$E2E_TMP/man-config"
done <<< "$man_commands"
echo "PASS"
