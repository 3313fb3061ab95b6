#!/usr/bin/env bash
# Drives two builds of karvo through the same keys in tmux, side by side on
# fresh copies of the demo BBS, and compares the screens (characters and
# colours, as tmux's capture-pane -e gives them, and the cursor) after every
# key; the clock and the free-memory figure are masked. For a change of the drawing code:
# the screens must not differ. Runs in the UTF-8 locale on xterm-256color,
# in the C locale and on an 8-colour terminal (TERM=screen).
#
# usage: tests/perf/compare-screens.sh OLD_KARVO NEW_KARVO [karvo_makefilecfg]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_KARVO NEW_KARVO [karvo_makefilecfg]" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
old=$(realpath "$1") new=$(realpath "$2")
makefilecfg=${3:-$(dirname "$new")/demo-tools/karvo_makefilecfg}
[ -x "$makefilecfg" ] || makefilecfg=$(find "$(dirname "$new")" -name karvo_makefilecfg -type f -perm -u+x | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/karvo-compare.XXXXXX")
socket=karvo-compare-$$
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmuxc kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The screen cell by cell (character, colours, bold, reverse, line-drawing
# set), with the clock and the free-memory figure masked. A blank shows no
# foreground, so its foreground colour is left out, and the line-drawing
# set counts only for the characters it changes.
capture() {
    tmuxc capture-pane -e -p -t "$1" |
        sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/; $ s/[0-9]{4,}/N/g' |
        perl -CS -ne '
            BEGIN { ($fg, $bg, $bold, $rev, $acs) = (39, 49, 0, 0, 0) }
            chomp;
            my $out = "";
            while (length) {
                if (s/^\e\[([0-9;]*)m//) {
                    my @p = split /;/, ($1 eq "" ? "0" : $1);
                    while (@p) {
                        my $n = shift @p;
                        if ($n == 0) { ($fg, $bg, $bold, $rev) = (39, 49, 0, 0) }
                        elsif ($n == 1) { $bold = 1 } elsif ($n == 22) { $bold = 0 }
                        elsif ($n == 7) { $rev = 1 } elsif ($n == 27) { $rev = 0 }
                        elsif ($n == 38 || $n == 48) { shift @p; my $c = shift @p; if ($n == 38) { $fg = "x$c" } else { $bg = "x$c" } }
                        elsif (($n >= 30 && $n <= 37) || ($n >= 90 && $n <= 97) || $n == 39) { $fg = $n }
                        elsif (($n >= 40 && $n <= 47) || ($n >= 100 && $n <= 107) || $n == 49) { $bg = $n }
                    }
                } elsif (s/^\x0e//) { $acs = 1 }
                elsif (s/^\x0f//) { $acs = 0 }
                else {
                    s/^(.)//s;
                    my $c = $1;
                    # The line-drawing set changes only these characters.
                    my $a = ($acs && $c =~ /[+,\-.0_`a-z{|}~]/) ? 1 : 0;
                    $out .= ($c eq " " && !$rev) ? "[ /$bg]" : "[$c$a/$fg/$bg/$bold$rev]";
                }
            }
            print "$out\n";'
    # The cursor: where it shows (a hidden cursor is nowhere).
    tmuxc display-message -p -t "$1" '#{?cursor_flag,cursor at #{cursor_x}#,#{cursor_y},cursor hidden}'
}

# Waits until the screen has stood still for a moment.
settle() {
    local before now
    before=$(capture "$1")
    for _ in $(seq 100); do
        sleep 0.08
        now=$(capture "$1")
        [ "$now" = "$before" ] && return 0
        before=$now
    done
}

differences=0
# run NAME ENVIRONMENT KEYS...: each key is a tmux key name, or
# "resize:COLSxROWS" for a terminal resize.
run() {
    local name=$1 environment=$2
    shift 2
    local side
    for side in old new; do
        rm -rf "$work/$name-$side"
        "$repo/demo/prepare.sh" "$work/$name-$side" "$makefilecfg" > /dev/null
        local binary=$old
        [ "$side" = new ] && binary=$new
        cp "$repo/demo/KARVO.CTL" "$work/$name-$side/KARVO.CTL"
        tmuxc new-session -d -s "$name-$side" -x 80 -y 25 \
            "cd '$work/$name-$side' && export $(tr '\n' ' ' < "$work/$name-$side/karvo.env") $environment && '$binary'; sleep 100"
    done
    local step=0 key
    for key in start "$@"; do
        step=$((step + 1))
        for side in old new; do
            case $key in
                start) ;;
                resize:*) size=${key#resize:}
                          tmuxc resize-window -t "$name-$side" -x "${size%x*}" -y "${size#*x}" ;;
                *) tmuxc send-keys -t "$name-$side" "$key" ;;
            esac
        done
        settle "$name-old"
        settle "$name-new"
        if ! diff <(capture "$name-old") <(capture "$name-new") > "$work/diff"; then
            echo "$name: the screens differ after key $step ($key):"
            head -n 20 "$work/diff" | cat -v
            differences=$((differences + 1))
        fi
    done
    tmuxc kill-session -t "$name-old"
    tmuxc kill-session -t "$name-new"
    echo "$name: $step screens compared"
}

keys=(Enter Escape Down Down Down PageDown PageDown End Up PageUp Home
      F10 Right Right Down Escape Escape M-l Escape F1 Escape
      Enter Tab Escape F5 F5 resize:100x30 resize:80x25 F3 Escape M-0 Escape
      Down Enter Right Right IC IC Tab Tab Escape Escape M-x)
run utf8 "TERM=xterm-256color LANG=C.UTF-8 LC_ALL=" "${keys[@]}"
run narrow "TERM=xterm-256color LC_ALL=C" "${keys[@]}"
run eight "TERM=screen LANG=C.UTF-8 LC_ALL=" "${keys[@]}"
if [ "$differences" -gt 0 ]; then
    echo "$differences screens differ"
    exit 1
fi
echo "no screen differs"
