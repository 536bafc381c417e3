#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prose wrapped by hand (the GPL, as Debian ships it), on a real X server: its lines are shown
# joined, so that a phrase running over a line end is found; the place written on close is the
# file's own (every line break two units). Ctrl+J shows the lines as the file has them, and
# that choice is kept for the book across a restart: the phrase is then no longer found.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start
choices="$HOME/.local/share/Tomelark/book-choices.json"

books="$E2E_TMP/books"
mkdir -p "$books"
gpl=/usr/share/common-licenses/GPL-3
[ -f "$gpl" ] || { echo "SKIP: no $gpl"; exit 77; }
cp "$gpl" "$books/GPL.txt"
# "copyleft license" on line 10, with each line break before it counted two.
line=$(grep -n "copyleft license for" "$books/GPL.txt" | head -n 1 | cut -d: -f1)
before=$(head -n $((line - 1)) "$books/GPL.txt" | wc -c)
column=$(sed -n "${line}p" "$books/GPL.txt" | grep -bo "copyleft" | head -n 1 | cut -d: -f1)
expected=$((before + line - 1 + column))

e2e_launch_showing "Tomelark : GPL.txt" "$program" "$books/GPL.txt"
window=$E2E_WINDOW
e2e_find "$window" "copyleft license for software"
e2e_close_and_wait "$window"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "$expected" "selection start"
# 29 characters, the joined break among them counted as the two units of a line break.
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "30" "selection length"

e2e_launch_showing "Tomelark : GPL.txt" "$program"
window=$E2E_WINDOW
xdotool windowactivate --sync "$window"
xdotool key ctrl+j
sleep 0.3
e2e_close_and_wait "$window"
grep -q '"joinLines": *false' "$choices" || e2e_fail "Ctrl+J not kept: $(cat "$choices")"

e2e_launch_showing "Tomelark : GPL.txt" "$program"
window=$E2E_WINDOW
xdotool windowactivate --sync "$window"
xdotool key ctrl+Home
e2e_find "$window" "copyleft license for software"
e2e_close_and_wait "$window"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "0" "not found with the lines as the file has them"
echo "PASS"
