#!/usr/bin/env bash
# The README's install and package commands, run as written (in a build
# folder of their own, build/package-test, installing into a scratch
# prefix), on a machine as if it had no GoogleTest: the build needs no test
# framework. Then the Debian package: its contents and control data, and
# what dpkg-deb -x unpacks of it: the program, its man page, the example
# karvo.conf, and the bash completion of the options and the area names,
# first as a function, then pressing Tab in a terminal.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
for tool in cmake cpack dpkg-deb dpkg-shlibdeps man; do
    command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done

build=$E2E_REPO/build/package-test
prefix=$E2E_TMP/prefix
jobs=${KARVO_JOBS:-4}
# A block of the README: the indented lines after its marker.
readme_block() {
    awk -v marker="<!-- example:$1 -->" '$0 == marker { take = 1; next }
        take && /^    / { sub(/^    /, ""); print; seen = 1; next } take && seen { exit }' "$E2E_REPO/README.md"
}
# The README's commands for this machine: the test's build folder and
# prefix, its jobs, no sudo; a find_package of GoogleTest or Google
# Benchmark fails as if they were not installed.
for_this_test() {
    sed -e "s#build/release#$build#g" -e "s#--prefix /usr/local#--prefix $prefix#" -e "s#-j4#-j$jobs#" \
        -e 's#^sudo ##' \
        -e 's#^cmake -S \(.*\)$#cmake -S \1 -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON#'
}
run_block() {
    local name=$1 line
    local -a lines
    mapfile -t lines < <(readme_block "$name")
    [ ${#lines[@]} -ge 3 ] || e2e_fail "the README's $name block is missing"
    for line in "${lines[@]}"; do
        case $line in
            "sudo apt install "*) continue ;;  # installs for the whole machine: dpkg-deb -x below instead
        esac
        (cd "$E2E_REPO" && bash -c "$(for_this_test <<< "$line")") > "$E2E_TMP/$name.log" 2>&1 ||
            e2e_fail "the README's \"$line\" failed: $(tail -n 30 "$E2E_TMP/$name.log")"
    done
}

# The install: tests off unless asked for.
rm -f "$build/CMakeCache.txt"
run_block install
grep -qx 'BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt" || e2e_fail "the install build builds the tests"
for file in bin/karvo share/man/man1/karvo.1.gz share/karvo/KARVO.CTL share/doc/karvo/examples/karvo.conf \
    share/bash-completion/completions/karvo; do
    [ -f "$prefix/$file" ] || e2e_fail "$file is not installed"
done
"$prefix/bin/karvo" --version | grep -q '^karvo ' || e2e_fail "the installed karvo gives no version"

# The package.
run_block package
version=$(sed -n 's/^project(karvo VERSION \([0-9.]*\).*/\1/p' "$E2E_REPO/CMakeLists.txt")
deb=$build/karvo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || e2e_fail "cpack made no $deb: $(ls "$build")"
grep -qF "karvo_${version}_amd64.deb" <<< "$(readme_block package)" || e2e_fail "the README names another package"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/karvo ./usr/share/man/man1/karvo.1.gz ./usr/share/karvo/KARVO.CTL \
    ./usr/share/doc/karvo/examples/karvo.conf ./usr/share/doc/karvo/copyright \
    ./usr/share/bash-completion/completions/karvo; do
    grep -qE " $file\$" <<< "$contents" || e2e_fail "the package holds no $file: $contents"
done
! grep -qE 'KARVO.CTL$' <<< "$(grep usr/bin <<< "$contents")" || e2e_fail "the package puts a KARVO.CTL beside the program"
control=$(dpkg-deb -I "$deb")
for field in "Package: karvo" "Version: $version" "Section: utils"; do
    grep -qF " $field" <<< "$control" || e2e_fail "the control data has no \"$field\": $control"
done
grep -qE '^ Depends:.*libncursesw6' <<< "$control" || e2e_fail "the package does not depend on libncursesw6: $control"
grep -qE '^ Recommends: unzip, arj, arc, unar$' <<< "$control" || e2e_fail "the archivers are not recommended: $control"

unpacked=$E2E_TMP/unpacked
dpkg-deb -x "$deb" "$unpacked"
karvo=$unpacked/usr/bin/karvo
"$karvo" --version | grep -qx "karvo $version" || e2e_fail "the unpacked karvo gives no version"
page=$(MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/karvo.1.gz" 2>&1) || e2e_fail "man -l failed: $page"
grep -q "^SYNOPSIS" <<< "$page" && grep -qF "karvo.conf" <<< "$page" || e2e_fail "the man page shows no config file"

# The unpacked program with the example settings, on the demo BBS, from cron.
demo=$E2E_TMP/bbs
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
home=$E2E_TMP/home
mkdir -p "$home/.config/karvo"
sed "s|/srv/bbs|$demo|g" "$unpacked/usr/share/doc/karvo/examples/karvo.conf" > "$home/.config/karvo/karvo.conf"
status=0
env -i PATH=/usr/bin:/bin HOME="$home" "$karvo" --check > "$E2E_TMP/check" 2>&1 || status=$?
[ "$status" = 1 ] && grep -qxF "$(printf '6\tUploads (drive D)\tnew\tgame.arj')" "$E2E_TMP/check" ||
    e2e_fail "the unpacked karvo's check ended with $status: $(cat "$E2E_TMP/check")"

# Completion: the options, then the area names (escaped blanks), as the
# function gives them.
complete_words() {
    env -i PATH=/usr/bin:/bin HOME="$home" bash --norc -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
        _karvo; printf "%s\n" "${COMPREPLY[@]}"' _ "$unpacked/usr/share/bash-completion/completions/karvo" "$@"
}
[ "$(complete_words "$karvo" --che)" = "--check" ] || e2e_fail "--che completes to: $(complete_words "$karvo" --che)"
[ "$(complete_words "$karvo" --d | tr "\n" " ")" = "--dupes --dry-run " ] || e2e_fail "--d completes to: $(complete_words "$karvo" --d)"
[ "$(complete_words "$karvo" --check "ga")" = 'Games\ and\ fun' ] ||
    e2e_fail "an area name completes to: $(complete_words "$karvo" --check "ga")"
[ "$(complete_words "$karvo" --add-new -v '"Upl')" = 'Uploads\ \(drive\ D\)' ] ||
    e2e_fail "a quoted area name completes to: $(complete_words "$karvo" --add-new -v '"Upl')"
[ "$(complete_words "$karvo" --check --charset "U")" = "UTF-8" ] || e2e_fail "--charset does not complete"

# And at a bash prompt in a terminal: Tab, then the completed word runs.
s=completion
e2e_start $s "env -i PATH='$unpacked/usr/bin:/usr/bin:/bin' HOME='$home' TERM=xterm-256color bash --norc --noprofile -i"
e2e_wait $s "E2E-START"
e2e_type $s "source '$unpacked/usr/share/bash-completion/completions/karvo'"
e2e_send $s Enter
e2e_type $s "karvo --li"
e2e_send $s Tab
e2e_wait $s "karvo --list-areas"
e2e_send $s C-u
e2e_type $s "karvo --check Ga"
e2e_send $s Tab
e2e_wait $s 'karvo --check Games\ and\ fun'
e2e_send $s Enter
e2e_wait $s "DOOM19S.ZIP"
e2e_send $s C-d
e2e_wait_exit $s >/dev/null
echo "PASS"
