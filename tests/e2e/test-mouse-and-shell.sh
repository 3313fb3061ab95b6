#!/usr/bin/env bash
# Mouse presses, drags and releases arrive with their positions; a child
# program gets the terminal in its normal modes, and the program takes it
# back afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start probe "$(e2e_binary karvo_keyprobe)"
e2e_wait probe "key probe"

# What xterm sends in its SGR mouse mode (columns and rows counted from 1).
e2e_type probe $'\e[<0;10;5M'
e2e_wait probe "#1 MOUSE DOWN 9,4 BUTTONS 1"
e2e_type probe $'\e[<32;12;6M'
e2e_wait probe "#2 MOUSE MOVE 11,5 BUTTONS 1"
e2e_type probe $'\e[<0;12;6m'
e2e_wait probe "#3 MOUSE UP 11,5 BUTTONS 0"
e2e_type probe $'\e[<2;3;3M'
e2e_wait probe "#4 MOUSE DOWN 2,2 BUTTONS 2"
e2e_type probe $'\e[<2;3;3m'
e2e_wait probe "#5 MOUSE UP 2,2 BUTTONS 0"
flags=$(e2e_tmux display-message -p -t probe '#{mouse_button_flag} #{mouse_sgr_flag}')
[ "$flags" = "1 1" ] || e2e_fail "drag reporting not on while running: $flags"

e2e_send probe s
e2e_wait probe "IN CHILD"
e2e_expect probe "CHILD TTY icanon"
e2e_expect_not probe "key probe"
flags=$(e2e_tmux display-message -p -t probe '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag}')
[ "$flags" = "0 0 0" ] || e2e_fail "the child did not get the normal screen without mouse: $flags"
e2e_send probe Enter
e2e_wait probe "RESUMED, CHILD STATUS 0"
e2e_wait probe "key probe"
e2e_wait probe "╔════"
flags=$(e2e_tmux display-message -p -t probe '#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag}')
[ "$flags" = "1 1 1" ] || e2e_fail "screen and mouse not taken back after the child: $flags"
e2e_type probe $'\e[<0;5;7M'
e2e_wait probe "MOUSE DOWN 4,6 BUTTONS 1"
e2e_send probe F2
e2e_wait probe "KEY 3C00 SHIFT 00"

e2e_send probe q
status=$(e2e_wait_exit probe)
[ "$status" = 0 ] || e2e_fail "probe ended with status $status"
e2e_check_restored probe
