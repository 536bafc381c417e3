#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard leaves a panel with the reader, on a real X server: Ctrl+T opens Contents, Down and
# Return go to the second chapter and give the text the keyboard, so that Page Down turns the
# book's page rather than moving in the list. The place the close writes lies past the second
# heading, within its chapter.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
for chapter in 1 2 3; do
    printf 'Chapter %s\r\n\r\n' "$chapter"
    for line in $(seq 1 150); do printf 'A line of chapter %s, line %s.\r\n' "$chapter" "$line"; done
    printf '\r\n'
done >"$books/Chapters.txt"
# One byte a character, each line break two: byte offsets are the settings file's positions.
second=$(grep -bo 'Chapter 2' "$books/Chapters.txt" | cut -d: -f1)
third=$(grep -bo 'Chapter 3' "$books/Chapters.txt" | cut -d: -f1)

e2e_launch "$program"
window=$(e2e_main_window)
e2e_open_book "$window" "$books" "Chapters.txt"
# The chapters are found aside once the book's first screen is shown.
sleep 0.5

xdotool windowactivate --sync "$window"
xdotool key ctrl+t
sleep 0.3
xdotool key Down Return
sleep 0.3
xdotool key Next
sleep 0.3

e2e_close_and_wait "$window"
settings="$(dirname "$program")/Tomelark.ini"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(wc -l <"$settings" | tr -d ' ')" "9" "lines in the settings file"
start=$(sed -n 8p "$settings" | tr -d '\r')
[ "$start" -gt "$second" ] && [ "$start" -lt "$third" ] \
    || e2e_fail "the place $start is not a page into chapter 2 ($second to $third)"
echo "PASS"
