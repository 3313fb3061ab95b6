#!/usr/bin/env bash
# Keys typed in a real terminal reach the program as PC key codes with their
# shift state, each as exactly one event.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_start probe "$(e2e_binary karvo_keyprobe)"
e2e_wait probe "key probe"

# tmux key (or "text:" and literal text), then the code and shift state the
# program must see.
cases=(
    "F2 3C00 00"        "M-F3 6A00 08"      "C-F5 6200 04"      "S-F6 5900 02"
    "F10 4400 00"       "F12 8600 00"       "M-F2 6900 08"      "F4 3E00 00"
    "C-IC 0400 04"      "S-IC 0500 02"      "IC 5200 00"        "DC 5300 00"
    "Home 4700 00"      "End 4F00 00"       "PPage 4900 00"     "NPage 5100 00"
    "Up 4800 00"        "Down 5000 00"      "Left 4B00 00"      "Right 4D00 00"
    "C-Left 7300 04"    "C-Right 7400 04"   "C-Home 7700 04"    "C-End 7500 04"
    "C-PPage 8400 04"   "C-NPage 7600 04"   "S-Left 4B00 02"    "S-Up 4800 02"
    "S-Home 4700 02"    "S-End 4F00 02"
    "M-x 2D00 08"       "M-a 1E00 08"       "M-X 2D00 08"       "M-0 8100 08"
    "M-1 7800 08"       "M-9 8000 08"       "M-Space 0200 08"   "C-Space 0000 04"
    "Enter 1C0D 00"     "BSpace 0E08 00"    "C-h 0008 04"       "Tab 0F09 00"
    "BTab 0F00 02"      "Escape 011B 00"    "C-a 0001 04"       "C-z 001A 04"
    "a 1E61 00"         "A 1E41 02"         "5 0635 00"         "Space 3920 00"
    "text:é 0082 00"    "text:Ü 009A 00"    "text:ß 00E1 00"    "text:░ 00B0 00"
    # Ctrl-I and Ctrl-Tab as a terminal reports them in the CSI u form or by
    # xterm's modifyOtherKeys (tmux's send-keys cannot press them so).
    "text:\e[105;5u 1709 04"  "text:\e[27;5;105~ 1709 04"  "text:\e[27;5;9~ 9400 04"  "text:\e[27;3;120~ 2D00 08"
)

count=0
for row in "${cases[@]}"; do
    read -r key code shift <<< "$row"
    if [[ $key == text:* ]]; then
        e2e_type probe "$(printf '%b' "${key#text:}")"
    else
        e2e_send probe "$key"
    fi
    count=$((count + 1))
    e2e_wait probe "#$count " 5
    screen=$(e2e_capture probe); line=$(grep -m 1 "^#$count " <<< "$screen" || true)
    [ "$line" = "#$count KEY $code SHIFT $shift" ] || e2e_fail "$key gave \"$line\", expected KEY $code SHIFT $shift"
done

# A character that code page 437 lacks is dropped: the next key is the next event.
e2e_type probe "€"
e2e_send probe z
count=$((count + 1))
e2e_wait probe "#$count " 5
screen=$(e2e_capture probe); line=$(grep -m 1 "^#$count " <<< "$screen" || true)
[ "$line" = "#$count KEY 2C7A SHIFT 00" ] || e2e_fail "after the euro sign: \"$line\""

e2e_send probe q
status=$(e2e_wait_exit probe)
[ "$status" = 0 ] || e2e_fail "probe ended with status $status"
e2e_check_restored probe

# In the C locale a typed UTF-8 letter is refused whole, and the keys after
# it still come.
e2e_start plain "$(e2e_binary karvo_keyprobe)" LANG=C LC_ALL=C
e2e_wait plain "key probe"
e2e_type plain "éz"
e2e_wait plain "#1 " 5
screen=$(e2e_capture plain); line=$(grep -m 1 "^#1 " <<< "$screen" || true)
[ "$line" = "#1 KEY 2C7A SHIFT 00" ] || e2e_fail "in the C locale, é then z gave \"$line\""
e2e_send plain q
status=$(e2e_wait_exit plain)
[ "$status" = 0 ] || e2e_fail "probe (C locale) ended with status $status"
