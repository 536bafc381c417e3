#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Find on a real X server, as a person uses it: Alt+N, type a phrase, Enter, then close the
# window. The reading position written on close is the phrase's first occurrence, counted as
# the settings file counts (every line break two units).
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
e2e_write_genesis "$books"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_open_book "$window" "$books" "Genesis.txt"

e2e_find "$window" "the earth"
e2e_wait_for 30 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" \
    || e2e_fail "the main window did not get the focus back"

e2e_close_and_wait "$window"
settings="$(dirname "$program")/Tomelark.ini"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "58" "selection start"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "9" "selection length"
echo "PASS"
