#!/usr/bin/env bash
# cmake --install into a fresh prefix gives bin/karvo, the man page (which
# man reads), the default KARVO.CTL, the example karvo.conf and the bash
# completion; the installed program reads the default KARVO.CTL when it has
# none beside it and none in the user's configuration, prefers the user's
# own, and says in the About box which one it read, and which karvo.conf.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user-lib.sh"
user_require_karvo
command -v man >/dev/null || { echo "man is not installed"; exit 77; }

prefix=$E2E_TMP/prefix
cmake --install "$E2E_BUILD" --prefix "$prefix" > "$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
for file in bin/karvo share/man/man1/karvo.1.gz share/karvo/KARVO.CTL share/doc/karvo/examples/karvo.conf \
    share/doc/karvo/copyright share/bash-completion/completions/karvo; do
    [ -f "$prefix/$file" ] || e2e_fail "$file is not installed"
done
[ -x "$prefix/bin/karvo" ] || e2e_fail "bin/karvo is not executable"
[ ! -e "$prefix/bin/KARVO.CTL" ] || e2e_fail "a KARVO.CTL was installed beside the program"
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/karvo.1.gz" 2>&1) || e2e_fail "man -l failed: $page"
for section in SYNOPSIS OPTIONS SETTINGS KEYS FILES "EXIT STATUS"; do
    grep -q "^$section" <<< "$page" || e2e_fail "the man page has no $section section"
done
for text in --check --add-new --dupes karvo.conf KARVO_EXTRACT; do
    grep -qF -- "$text" <<< "$page" || e2e_fail "the man page does not describe $text"
done
"$prefix/bin/karvo" --version | grep -q '^karvo ' || e2e_fail "the installed karvo gives no version"

demo=$E2E_TMP/install-demo
"$E2E_REPO/demo/prepare.sh" "$demo" "$(e2e_binary karvo_makefilecfg)" >/dev/null || e2e_fail "demo/prepare.sh failed"
mapfile -t environment < "$demo/karvo.env"
home=$E2E_TMP/home
mkdir -p "$home"

about_says() {
    local name=$1 control=$2 settings=$3
    e2e_start $name "cd '$demo' && '$prefix/bin/karvo' '$demo/c/files/utils/FILES.BBS'" "${environment[@]}" \
        HOME="$home" XDG_CONFIG_HOME=
    # The list opens with nothing over it; the About box is in the system menu.
    e2e_wait $name "LISTEDIT.ZIP"
    e2e_send $name F10
    e2e_send $name Enter
    e2e_wait $name "Dos-Shell"
    e2e_send $name a
    e2e_wait $name "═ About ═"
    e2e_expect $name "$control"
    e2e_expect $name "Settings: $settings"
    e2e_send $name Escape
    e2e_wait_gone $name "═ About ═"
    user_quit $name
}
# The About box names the KARVO.CTL read by its path (cut at the front
# where the box's row is too short for it).
about_says installed "share/karvo/" "environment only"
mkdir -p "$home/.config/karvo"
cp "$prefix/share/karvo/KARVO.CTL" "$home/.config/karvo/KARVO.CTL"
echo "# nothing set here" > "$home/.config/karvo/karvo.conf"
about_says user "KARVO.CTL: ~/.config/karvo/" "~/.config/karvo/"
# KARVO_CTL, from the settings file, names the control file to read.
cp "$prefix/share/karvo/KARVO.CTL" "$E2E_TMP/night.ctl"
echo "KARVO_CTL = $E2E_TMP/night.ctl" > "$home/.config/karvo/karvo.conf"
about_says named "night.ctl" "~/.config/karvo/"
echo "PASS"
