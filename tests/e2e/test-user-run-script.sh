#!/usr/bin/env bash
# ./run.sh starts karvo in a working directory of its own under build/,
# never in the source tree, where an archiver's extraction would overwrite
# the clone's files: build/run/work with PB set (a relative PB still means
# the folder it named where run.sh was started), build/run/demo without.
# The script runs in a copy of the clone's files with a cmake on PATH that
# puts the programs already built in place of the optimised build.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo

clone=$E2E_TMP/clone
mkdir -p "$clone/.ci"
cp "$E2E_REPO/run.sh" "$clone/"
cp "$E2E_REPO/.ci/ensure-packages.sh" "$E2E_REPO/.ci/packages" "$clone/.ci/"
cp -R "$E2E_REPO/demo" "$clone/demo"
rm -rf "$clone/demo/build"

bin=$E2E_TMP/bin
mkdir -p "$bin"
karvo=$(e2e_binary karvo)
tools=$(dirname "$(e2e_binary karvo_makefilecfg)")
cat > "$bin/cmake" <<EOF
#!/usr/bin/env bash
# Configuring does nothing; building lays out the programs built before.
[ "\$1" = --build ] || exit 0
mkdir -p "\$2/demo-tools"
cp '$karvo' "\$2/karvo"
cp '$tools/karvo_makefilecfg' '$tools/karvo_makezoo' "\$2/demo-tools/"
EOF
chmod +x "$bin/cmake"

# The working directory of the karvo that runs in pane NAME.
karvo_cwd() {
    local shell pid
    shell=$(e2e_tmux display-message -p -t "$1" '#{pane_pid}')
    for pid in $(pgrep -P "$shell"); do
        if [ "$(readlink "/proc/$pid/exe")" = "$clone/build/run/karvo" ]; then
            readlink "/proc/$pid/cwd"
            return
        fi
    done
    e2e_fail "no karvo runs in $1"
}

before=$(cd "$clone" && find . -path ./build -prune -o -print | sort)

# --- PB set, relative to where run.sh was started --------------------------
bbs=$E2E_TMP/caller/bbs
mkdir -p "$E2E_TMP/caller"
"$E2E_REPO/demo/prepare.sh" "$bbs" "$tools/karvo_makefilecfg" >/dev/null || e2e_fail "demo/prepare.sh failed"
mapfile -t environment < <(grep -v '^PB=' "$bbs/karvo.env")
s=with-pb
e2e_start $s "cd '$E2E_TMP/caller' && PATH='$bin':\$PATH ASAN_OPTIONS=detect_leaks=0 PB=bbs/c/pb '$clone/run.sh'" \
    "${environment[@]}"
e2e_wait $s "Open filelist" 30
e2e_wait $s "  Sysop utilities"
[ "$(karvo_cwd $s)" = "$clone/build/run/work" ] || e2e_fail "with PB set karvo works in $(karvo_cwd $s)"
[ -f "$clone/build/run/KARVO.CTL" ] || e2e_fail "no KARVO.CTL beside the program"
user_choose_area $s 0
e2e_wait $s "LISTEDIT.ZIP 14/03/96"
user_quit $s

# --- PB unset: the demo -----------------------------------------------------
s=demo
e2e_start $s "cd '$E2E_TMP' && PATH='$bin':\$PATH ASAN_OPTIONS=detect_leaks=0 '$clone/run.sh'" "PB="
e2e_wait $s "Open filelist" 30
e2e_wait $s "  Sysop utilities"
[ "$(karvo_cwd $s)" = "$clone/build/run/demo" ] || e2e_fail "with PB unset karvo works in $(karvo_cwd $s)"
user_choose_area $s 0
user_quit $s

after=$(cd "$clone" && find . -path ./build -prune -o -print | sort)
[ "$before" = "$after" ] || e2e_fail "run.sh changed the source tree: $(diff <(echo "$before") <(echo "$after"))"
echo "PASS"
