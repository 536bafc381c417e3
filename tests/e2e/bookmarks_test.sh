#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bookmarks on a real X server, by keyboard only: a phrase found, Ctrl+D marks it, the caret
# moved away, then Ctrl+B and Enter go back to the mark with its selection, and the window is
# closed. The reading position written on close is the marked selection again, counted as the
# settings file counts (every line break two), and the bookmark is kept in its own file.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
e2e_write_genesis "$books"

e2e_launch_showing "Tomelark : Genesis.txt" "$program" "$books/Genesis.txt"
window=$E2E_WINDOW

e2e_find "$window" "the earth"
e2e_wait_for 30 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" \
    || e2e_fail "the main window did not get the focus back"
xdotool key ctrl+d
sleep 0.3
xdotool key Up Home
sleep 0.3
xdotool key ctrl+b
sleep 0.5
xdotool key Return
sleep 0.5

e2e_close_and_wait "$window"
settings="$(dirname "$program")/Tomelark.ini"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "58" "selection start"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "9" "selection length"
marks="$HOME/.local/share/Tomelark/bookmarks.json"
grep -q '"words":"the earth. And the earth' "$marks" || e2e_fail "no bookmark kept: $(cat "$marks")"
echo "PASS"
