#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh start on a 1600 x 1000 screen at QT_SCALE_FACTOR=2: the design's window would be taller
# than the screen and stick out of it; the whole frame, title bar included, comes up on screen.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

QT_SCALE_FACTOR=2 e2e_launch "$program"
window=$(e2e_main_window)
e2e_wait_for 30 e2e_frame_on_screen "$window" \
    || e2e_fail "frame not on screen: at $(e2e_frame_position "$window"), client $(e2e_client_size "$window")"
e2e_close_and_wait "$window"
echo "PASS"
