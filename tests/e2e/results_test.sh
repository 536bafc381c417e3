#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Results panel on a real X server, by keyboard only: Ctrl+Shift+F, a phrase, Enter, then
# Down and Enter for the second result, then close the window. The reading position written on
# close is that second occurrence, counted as the settings file counts (every line break two).
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
e2e_write_genesis "$books"

e2e_launch_showing "Tomelark : Genesis.txt" "$program" "$books/Genesis.txt"
window=$E2E_WINDOW

xdotool windowactivate --sync "$window"
xdotool key ctrl+shift+f
sleep 0.5
xdotool type --delay 20 "the earth"
xdotool key Return
sleep 1
xdotool key Down Return
sleep 0.5

e2e_close_and_wait "$window"
settings="$(dirname "$program")/Tomelark.ini"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "73" "selection start"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "9" "selection length"
echo "PASS"
