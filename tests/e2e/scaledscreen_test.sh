#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh start on a 1600 x 1000 screen at QT_SCALE_FACTOR=2: the design's window would be taller
# than the screen and stick out of it; the whole frame, title bar included, comes up on screen.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

QT_SCALE_FACTOR=2 e2e_launch "$program"
window=$(e2e_main_window)
on_screen() {
    local left top width height frame right bottom
    read -r left top <<<"$(e2e_frame_position "$window")"
    read -r width height <<<"$(e2e_client_size "$window")"
    frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    right=$((left + width + $(echo "$frame" | cut -d, -f1) + $(echo "$frame" | cut -d, -f2)))
    bottom=$((top + height + $(echo "$frame" | cut -d, -f3) + $(echo "$frame" | cut -d, -f4)))
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1600 ] && [ "$bottom" -le 1000 ]
}
e2e_wait_for 30 on_screen || e2e_fail "frame not on screen: at $(e2e_frame_position "$window"), client $(e2e_client_size "$window")"
e2e_close_and_wait "$window"
echo "PASS"
