#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Contents panel by keyboard only, on a real X server: Ctrl+T opens it at the first chapter,
# Down and Return go to the second, then the window is closed. The reading position written on
# close is the second heading's first character, counted as the settings file counts (every
# line break two units), with nothing selected.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
# "Chapter 2" starts at 11 + 2 + 11 + 2 = 26.
printf 'Chapter 1\r\n\r\nText one.\r\n\r\nChapter 2\r\n\r\nText two.\r\n' >"$books/Chapters.txt"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_open_book "$window" "$books" "Chapters.txt"
# The chapters are found aside once the book's first screen is shown.
sleep 0.5

xdotool windowactivate --sync "$window"
xdotool key ctrl+t
sleep 0.3
xdotool key Down
xdotool key Return
sleep 0.3

e2e_close_and_wait "$window"
settings="$(dirname "$program")/Tomelark.ini"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(wc -l <"$settings" | tr -d ' ')" "9" "lines in the settings file"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "26" "selection start"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "0" "selection length"
echo "PASS"
