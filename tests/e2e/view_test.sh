#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The book view on a real X server: the selection's colours on the pale yellow ground, kept when
# the window is not the active one, keys that select and type, and paging through a long book.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
# A first line of solid blocks, a second of spaces between two letters, then short lines.
block="\u2588"
{
    printf "%s\n" "$(printf "$block%.0s" $(seq 1 40))"
    printf 'a%60sb\n' ''
    for i in $(seq 1 400); do printf 'Line %d of a long book\n' "$i"; done
} >"$books/Long.txt"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_open_book "$window" "$books" "Long.txt"

# A point among the spaces of the second line: pale yellow, then the selection's colour.
pale_yellow="#FFFFD5"
e2e_wait_for 30 e2e_pixel_is "$window" 350 72 "$pale_yellow" || e2e_fail "first line not on pale yellow"
e2e_click "$window" 300 200
xdotool key --window "$window" ctrl+a
e2e_wait_for 30 e2e_pixel_is_not "$window" 350 72 "$pale_yellow" || e2e_fail "Ctrl+A showed no selection"
selected=$(e2e_pixel "$window" 350 72)

# While another program's window is active, the selection looks the same.
xmessage -geometry +0+850 -title Elsewhere "Another program" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for 50 xdotool search --onlyvisible --name '^Elsewhere$' || e2e_fail "no other window"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Elsewhere$' | head -n 1)"
e2e_wait_for 30 sh -c "[ \$(xdotool getactivewindow) != $window ]" || e2e_fail "window still active"
sleep 0.3
e2e_expect_equal "$(e2e_pixel "$window" 350 72)" "$selected" "selection in an inactive window"
xdotool windowactivate --sync "$window"

# A click collapses the selection; Page Down then moves the line of blocks out of the view.
e2e_click "$window" 300 200
e2e_wait_for 30 e2e_pixel_is "$window" 350 72 "$pale_yellow" || e2e_fail "a click left the selection"
e2e_pixel_is_not "$window" 350 45 "$pale_yellow" || e2e_fail "no blocks on the first line"
xdotool key --window "$window" Next Next
e2e_wait_for 30 e2e_pixel_is "$window" 350 45 "$pale_yellow" || e2e_fail "Page Down did not scroll"

# Ctrl+Home shows the top again; blocks typed after the "a" of the second line show there.
xdotool key --window "$window" ctrl+Home
e2e_wait_for 30 e2e_pixel_is_not "$window" 350 45 "$pale_yellow" || e2e_fail "Ctrl+Home did not go back"
xdotool key --window "$window" Down Home Right
xdotool type --delay 30 "$(printf "$block%.0s" $(seq 1 30))"
e2e_wait_for 30 e2e_pixel_is_not "$window" 350 72 "$pale_yellow" || e2e_fail "typing showed nothing"

e2e_close_and_wait "$window"
echo "PASS"
