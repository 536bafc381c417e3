#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Chinese book in GB18030, as such books are still found, on a real X server. Opened with
# --encoding windows-1252, each of its characters reads as two letters; the choice is kept for
# the book across a restart. View > Encoding > Automatic, by keyboard, brings its own characters
# back, and that choice too is kept. Which encoding is in force shows in where Find puts the
# reading position: the settings file counts characters as decoded.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start
choices="$HOME/.local/share/Tomelark/book-choices.json"

books="$E2E_TMP/books"
mkdir -p "$books"
for ((line = 1; line <= 200; line++)); do
    echo "风雪夜归人，柴门闻犬吠。第${line}行 marker ${line}."
done >"$E2E_TMP/book.utf8"
iconv -f UTF-8 -t GB18030 "$E2E_TMP/book.utf8" >"$books/风雪.txt"
# Where "marker 150" starts, each line break before it counted two: in bytes when every byte is
# a letter, in characters when the book is read in its own set.
as_bytes=$(($(head -n 149 "$books/风雪.txt" | wc -c) + 149 + $(sed -n 150p "$books/风雪.txt" | grep -bo marker | cut -d: -f1)))
prefix=$(sed -n 150p "$E2E_TMP/book.utf8" | sed 's/marker.*//')
as_characters=$(($(head -n 149 "$E2E_TMP/book.utf8" | LC_ALL=C.UTF-8 wc -m) + 149 + $(printf '%s' "$prefix" | LC_ALL=C.UTF-8 wc -m)))

# Finds the marker in the window, closes it, and keeps the selection the settings file holds.
find_marker_and_close() {
    e2e_find "$1" "marker 150."
    e2e_close_and_wait "$1"
    kept="$(sed -n 8p "$settings" | tr -d '\r') $(sed -n 9p "$settings" | tr -d '\r')"
}

e2e_launch_showing "Tomelark : 风雪.txt" "$program" --encoding windows-1252 "$books/风雪.txt"
find_marker_and_close "$E2E_WINDOW"
e2e_expect_equal "$kept" "$as_bytes 11" "in Windows-1252, chosen on the command line"
grep -q '"encoding": *"windows-1252"' "$choices" || e2e_fail "--encoding not kept: $(cat "$choices")"

e2e_launch_showing "Tomelark : 风雪.txt" "$program"
find_marker_and_close "$E2E_WINDOW"
e2e_expect_equal "$kept" "$as_bytes 11" "Windows-1252 kept across a restart"

e2e_launch_showing "Tomelark : 风雪.txt" "$program"
xdotool windowactivate --sync "$E2E_WINDOW"
xdotool key alt+v
sleep 0.3
xdotool key e
sleep 0.3
xdotool key Return
# The choice is kept at once; the book is then read again aside.
e2e_wait_for 50 sh -c "! grep -q windows-1252 '$choices'" || e2e_fail "Automatic not kept: $(cat "$choices")"
sleep 1
find_marker_and_close "$E2E_WINDOW"
e2e_expect_equal "$kept" "$as_characters 11" "in its own set, found automatically"

e2e_launch_showing "Tomelark : 风雪.txt" "$program"
find_marker_and_close "$E2E_WINDOW"
e2e_expect_equal "$kept" "$as_characters 11" "Automatic kept across a restart"
echo "PASS"
