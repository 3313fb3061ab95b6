# Helpers for the tests that drive karvo as a sysop would, on top of lib.sh:
# start it on a fresh demo BBS, open areas, read the demo's files, quit.
# Source it after lib.sh.

# Ends the test as skipped when karvo is not built.
user_require_karvo() {
    if [ -z "$(find "$E2E_BUILD" -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit 2>/dev/null)" ]; then
        echo "karvo is not built yet"
        exit 77
    fi
}

# The demo BBS copy that e2e_start_karvo laid out for a pane.
user_demo() {
    echo "$E2E_TMP/$1-demo"
}

# Today's date as the list rows show it.
user_today() {
    date +%d/%m/%y
}

# The screen with nothing but the rows matching a pattern (for messages).
user_screen_has_regex() {
    local screen
    screen=$(e2e_capture "$1") || return 1
    grep -qE -- "$2" <<< "$screen"
}

# Waits up to SECONDS for COMMAND (run again each time) to succeed, else
# fails with MESSAGE.
user_wait_until() {
    local seconds=$1 message=$2
    shift 2
    local deadline=$(( $(e2e_now_ms) + seconds * 1000 ))
    until "$@"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "$message"
        sleep 0.05
    done
}

user_wait_regex() {
    local name=$1 pattern=$2 seconds=${3:-10}
    user_wait_until "$seconds" "/$pattern/ did not show within ${seconds}s" user_screen_has_regex "$name" "$pattern"
}

# Starts karvo on a fresh demo and opens the area at INDEX (0 = the first
# row of the Open filelist dialog); nothing comes over the list. Waits for
# TEXT from that area's list.
user_start_on_area() {
    local name=$1 index=$2 text=$3
    shift 3
    e2e_start_karvo "$name" "$@"
    e2e_wait "$name" "Open filelist"
    e2e_wait "$name" "  Sysop utilities"
    user_choose_area "$name" "$index"
    e2e_wait "$name" "$text"
}

# Fails when a box stands over the list: the menu opens only from the
# event loop of the desktop, and the About box is not on the screen.
user_expect_nothing_over_the_list() {
    user_sync "$1"
    e2e_expect_not "$1" "═ About ═"
}

# In the Open filelist dialog (or Alt-B's Move to area, the same chooser):
# moves to the row INDEX and presses Enter.
user_choose_area() {
    local name=$1 index=$2 i
    e2e_send "$name" Home
    for (( i = 0; i < index; i++ )); do
        e2e_send "$name" Down
    done
    e2e_send "$name" Enter
    e2e_wait_gone "$name" "Open filelist"
    e2e_wait_gone "$name" "Move to area"
}

# Opens another area with F3 while the editor runs.
user_open_area() {
    local name=$1 index=$2 text=$3
    e2e_send "$name" F3
    e2e_wait "$name" "Open filelist"
    user_choose_area "$name" "$index"
    e2e_wait "$name" "$text"
}

# A file of the demo (a CP437 text) as UTF-8, with the CR of each line end
# taken off, so that it can be compared with what the screen showed.
user_read_list() {
    iconv -f CP437 -t UTF-8 "$1" | tr -d '\r'
}

# Fails unless FILE comes to hold a line equal to LINE (after
# user_read_list) within a few seconds.
user_expect_line() {
    local file=$1 line=$2
    local deadline=$(( $(e2e_now_ms) + 5000 ))
    # The file is read whole first: grep -q stops reading early, and the
    # writer's broken pipe would count as a failure under pipefail.
    until [ -f "$file" ] && grep -qxF -- "$line" <<< "$(user_read_list "$file")"; do
        if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
            [ -f "$file" ] || e2e_fail "$file does not exist"
            e2e_fail "$file has no line \"$line\"; it holds:$(printf '\n'; user_read_list "$file")"
        fi
        sleep 0.05
    done
}

user_expect_no_line_with() {
    local file=$1 text=$2
    [ -f "$file" ] || e2e_fail "$file does not exist"
    ! grep -qF -- "$text" <<< "$(user_read_list "$file")" ||
        e2e_fail "$file still holds \"$text\""
}

# Quits with Alt-X when no list is changed (a save question would keep
# karvo running and fail the wait), and checks the status and the terminal.
user_quit() {
    local name=$1
    e2e_send "$name" M-x
    local status
    status=$(e2e_wait_exit "$name" 20)
    [ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
    e2e_check_restored "$name"
}

# The title of the active window: the one framed with double lines.
user_active_title() {
    e2e_capture "$1" | sed -n 's/^[│ ]*╔═\[■\]═*  *\(.*[^ ]\)  *═.*$/\1/p' | sed -n 1p
}

user_expect_active() {
    local title
    title=$(user_active_title "$1")
    [ "$title" = "$2" ] || e2e_fail "the active window is \"$title\", not \"$2\""
}

# The clock's text on the menu bar row.
user_clock() {
    e2e_capture "$1" | sed -n 1p | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | tail -n 1
}

# Row N (counted from 0) of the screen.
user_row() {
    e2e_capture "$1" | sed -n "$(( $2 + 1 ))p"
}

# Whether the list row that shows TEXT is drawn marked (blue on light grey):
# the colours written right after the window frame's left edge are read
# from the screen with its attributes.
user_row_is_marked() {
    local name=$1 text=$2 number raw after escapes screen
    screen=$(e2e_capture "$name")
    number=$(grep -m 1 -nF -- "$text" <<< "$screen" | cut -d: -f1)
    [ -n "$number" ] || e2e_fail "no row shows \"$text\""
    raw=$(e2e_tmux capture-pane -e -p -t "$name" | sed -n "${number}p")
    after=${raw#*║}
    local pattern=$'^((\e\\[[0-9;]*m)*)'
    [[ $after =~ $pattern ]]
    escapes=${BASH_REMATCH[1]}
    [[ $escapes == *'[47m'* ]]
}

user_expect_marked() {
    local text
    for text in "${@:2}"; do
        user_row_is_marked "$1" "$text" || e2e_fail "the row \"$text\" is not marked"
    done
}

user_expect_unmarked() {
    local text
    for text in "${@:2}"; do
        ! user_row_is_marked "$1" "$text" || e2e_fail "the row \"$text\" is marked"
    done
}

# Waits until karvo has handled every key sent before: a menu opened after
# them shows only once they are done.
user_sync() {
    e2e_send "$1" M-w
    e2e_wait "$1" "List of windows"
    e2e_send "$1" Escape
    e2e_wait_gone "$1" "List of windows"
}

# Moves the cursor of the active (maximised) list window onto the first row
# that shows TEXT: Home, then Down once per row. The list must fit the view.
user_goto_row() {
    local name=$1 text=$2 number i screen
    screen=$(e2e_capture "$name")
    number=$(grep -m 1 -nF -- "$text" <<< "$screen" | cut -d: -f1)
    [ -n "$number" ] || e2e_fail "no row shows \"$text\""
    e2e_send "$name" Home
    for (( i = 0; i < number - 3; i++ )); do
        e2e_send "$name" Down
    done
}

# Little-endian fields as printf escapes, for writing binary files.
user_le16() {
    printf '\\x%02x\\x%02x' $(( $1 & 255 )) $(( ($1 >> 8) & 255 ))
}
user_le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(( $1 & 255 )) $(( ($1 >> 8) & 255 )) \
        $(( ($1 >> 16) & 255 )) $(( ($1 >> 24) & 255 ))
}

# Writes a ZOO archive as its published layout has it: the 34-byte archive
# header, then per member a 51-byte directory entry and the member's bytes
# stored as they are, and a closing entry of type 0. Members are given as
# NAME:SIZE:DOSDATE:DOSTIME (the member's bytes are SIZE letters "z"; the
# listing does not look at the CRC, which stays 0).
user_write_zoo() {
    local file=$1
    shift
    local tag=$(( 0xFDC4A7DC )) offset=34 member name size date time
    {
        printf 'ZOO 2.10 Archive.\x1a\x00\x00'
        printf "$(user_le32 $tag)$(user_le32 34)$(user_le32 $(( (1 << 32) - 34 )))"'\x02\x00'
        for member in "$@" ""; do
            IFS=: read -r name size date time <<< "$member"
            local type=1 next=0 data=0
            if [ -z "$member" ]; then
                type=0 size=0 date=0 time=0
            else
                data=$(( offset + 51 ))
                next=$(( data + size ))
            fi
            printf "$(user_le32 $tag)$(printf '\\x%02x' $type)\\x00$(user_le32 $next)$(user_le32 $data)"
            printf "$(user_le16 "$date")$(user_le16 "$time")$(user_le16 0)$(user_le32 "$size")$(user_le32 "$size")"
            printf '\x01\x00\x00\x00'"$(user_le32 0)$(user_le16 0)"
            printf '%s' "$name"
            head -c $(( 13 - ${#name} )) /dev/zero
            head -c "$size" /dev/zero | tr '\0' z
            offset=$next
        done
    } > "$file"
}

# Waits until a save of the list LIST (a path ending in FILES.BBS) is
# complete: the backup FILES.bak is there and the new list, which differs
# from it, is in place.
user_wait_saved() {
    local list=$1 backup=${1%.BBS}.bak
    local deadline=$(( $(e2e_now_ms) + 10000 ))
    until [ -f "$backup" ] && [ -f "$list" ] && ! cmp -s "$list" "$backup"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] ||
            e2e_fail "no save of $list within 10s: $(ls "$(dirname "$list")")"
        sleep 0.05
    done
}

# Alt-X on a changed list: the save question comes, No quits without
# writing, the program ends with status 0 and the terminal is given back.
user_quit_without_saving() {
    local name=$1 status
    e2e_send "$name" M-x
    e2e_wait "$name" "Text has been changed. Save it?"
    e2e_send "$name" n
    status=$(e2e_wait_exit "$name" 20)
    [ "$status" = 0 ] || e2e_fail "karvo ended with status $status"
    e2e_check_restored "$name"
}
