#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the real program on a private X server, showing a sample book that
# the repository ships. Usage: scripts/screenshot.sh [PROGRAM] (default: build/tomelark, built
# when missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$repo/build/tomelark}
if [ ! -x "$program" ]; then
    cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$repo/build" -j2 --target tomelark
fi
source "$repo/tests/e2e/lib.sh"

# A copy of its own, so that the settings it writes on close stay in the scratch folder.
program=$(e2e_install_copy "$program")
cp "$repo"/data/samples/*.txt "$E2E_TMP/"
e2e_start
e2e_launch "$program" "$E2E_TMP/Genesis.txt"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Genesis.txt'" \
    || e2e_fail "the book did not open: '$(e2e_title "$window")'"
sleep 1

# The window with the frame that the window manager drew around it.
frame=$(xwininfo -id "$window" -children | awk '/Parent window id/ {print $4}')
mkdir -p "$repo/docs"
import -window "$frame" "$repo/docs/screenshot.png"
e2e_close_and_wait "$window"
echo "Wrote docs/screenshot.png"
