#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server: its window's place, size and caption, the book list, a
# book opened by double-click, and a window-manager close.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
printf 'Genesis 1:1 In the beginning\r\nGod created the heaven\nand the earth.\r' >"$books/Genesis.txt"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_expect_equal "$(e2e_title "$window")" "Tomelark" "caption at start"
e2e_expect_equal "$(e2e_frame_position "$window")" "500 150" "frame corner"
e2e_expect_equal "$(e2e_client_size "$window")" "774 527" "size"

e2e_open_book "$window" "$books" "Genesis.txt"

# Below the last line, the view shows its pale yellow; the list, when shown, lies over it in white.
pale_yellow="#FFFFD5"
e2e_expect_equal "$(e2e_pixel "$window" 100 300)" "$pale_yellow" "view after opening"
xdotool key --window "$window" alt+b
e2e_wait_for 30 e2e_pixel_is_not "$window" 100 300 "$pale_yellow" || e2e_fail "Alt+B showed no list"
e2e_click "$window" 600 300
e2e_wait_for 30 e2e_pixel_is "$window" 100 300 "$pale_yellow" || e2e_fail "a click left the list shown"

e2e_close_and_wait "$window"
echo "PASS"
