#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The text size keys with the real program: Ctrl+Plus three times from the design's 18 points,
# then a window-manager close, leaves 21 in the settings file's font size line.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

e2e_launch "$program"
window=$(e2e_main_window)
xdotool windowactivate --sync "$window"
e2e_wait_for 50 sh -c "[ \$(xdotool getactivewindow) = $window ]" || e2e_fail "window not active"
for _ in 1 2 3; do
    xdotool key --window "$window" --delay 100 ctrl+plus
done
sleep 0.3
e2e_close_and_wait "$window"
e2e_expect_equal "$(sed -n 3p "$settings" | tr -d '\r')" "21" "the font size line"
echo "PASS"
