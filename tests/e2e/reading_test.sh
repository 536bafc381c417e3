#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Never losing the place, on a real X server: a phrase found in book A, then book B opened from
# the list, then A again from the list brings the phrase back, selected and near the top; a page
# reached with the wheel is the page the next start shows. Judged by what the closes write: the
# settings file's lines 2, 8 and 9 (the book, the reading position's start and length) and the
# reading history in the per-user data folder.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
# Short lines that never wrap, so that a line on screen is a line of the book; the phrase stands
# on line 2500, counted from 0.
awk 'BEGIN { for (i = 0; i < 3000; i++)
    printf "%s\r\n", (i == 2500 ? "Here is the sought phrase at last" : "line " i " of the book") }' \
    >"$books/A.txt"
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "line %d of the other book\r\n", i }' >"$books/B.txt"

# Where a line of a book starts, as the settings file counts (CR LF, each byte one unit).
line_start() { head -n "$2" "$1" | wc -c; }
phrase_start=$(($(line_start "$books/A.txt" 2500) + 12))

setting() { sed -n "${1}p" "$settings" | tr -d '\r'; }

wait_for_caption() {
    local id=$1 name=$2
    e2e_wait_for 50 sh -c "xdotool getwindowname $id | grep -qx 'Tomelark : $name'" \
        || e2e_fail "caption: expected '$name', got '$(e2e_title "$id")'"
}

# Alt+B shows the list with the book shown as its current item; the keys go on from it.
open_with_keys() {
    local id=$1 keys=$2 name=$3
    xdotool windowactivate --sync "$id"
    xdotool key --window "$id" alt+b
    sleep 0.3
    xdotool key --window "$id" $keys Return
    wait_for_caption "$id" "$name"
}

turn_wheel() {
    local id=$1 notches=$2
    xdotool mousemove --window "$id" 300 250 click --repeat "$notches" --delay 80 5
    sleep 0.5
}

start() {
    e2e_launch "$program"
    window=$(e2e_main_window)
    xdotool windowactivate --sync "$window"
}

# A, the phrase found, B, and A again from the list.
start
e2e_open_book "$window" "$books" "A.txt"
e2e_find "$window" "sought phrase"
e2e_wait_for 30 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" \
    || e2e_fail "the main window did not get the focus back"
open_with_keys "$window" Down "B.txt"
xdotool key --window "$window" alt+b
sleep 0.3
e2e_click "$window" 40 35 2
wait_for_caption "$window" "A.txt"
e2e_close_and_wait "$window"
e2e_expect_equal "$(setting 2)" "$books/A.txt" "book after A again"
e2e_expect_equal "$(setting 8)" "$phrase_start" "selection start after A again"
e2e_expect_equal "$(setting 9)" "13" "selection length after A again"
history="$HOME/.local/share/Tomelark/reading-places.json"
[ -f "$history" ] || e2e_fail "no reading history in the data folder"
grep -qF "\"$books/A.txt\"" "$history" || e2e_fail "A is not in the history: $(cat "$history")"
grep -qF "\"$books/B.txt\"" "$history" || e2e_fail "B is not in the history: $(cat "$history")"

# The restored phrase is near the top: one notch of the wheel (three lines) takes it out of the
# view, and the close then keeps the page, whose top line is just below the phrase's.
start
wait_for_caption "$window" "A.txt"
turn_wheel "$window" 1
e2e_close_and_wait "$window"
e2e_expect_equal "$(setting 9)" "0" "selection length after the wheel"
top=$(setting 8)
near_top=""
for line in 2501 2502 2503; do
    [ "$top" = "$(line_start "$books/A.txt" "$line")" ] && near_top=$line
done
[ -n "$near_top" ] || e2e_fail "the page after one notch starts at $top, not just below the phrase"

# B scrolled with the wheel: the next start shows the same page, and a close without a key
# writes the same place back.
start
wait_for_caption "$window" "A.txt"
open_with_keys "$window" Down "B.txt"
turn_wheel "$window" 10
e2e_close_and_wait "$window"
e2e_expect_equal "$(setting 2)" "$books/B.txt" "book after scrolling B"
e2e_expect_equal "$(setting 9)" "0" "selection length after scrolling B"
page=$(setting 8)
[ "$page" -gt 0 ] || e2e_fail "the wheel left B at its top"
cp "$settings" "$E2E_TMP/scrolled.ini"

start
wait_for_caption "$window" "B.txt"
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/scrolled.ini" \
    || e2e_fail "a start and close moved the page: line 8 was $page, is $(setting 8)"
echo "PASS"
