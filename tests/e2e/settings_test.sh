#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file with the real program: a first run writes a fresh file on close; a start
# beside a prepared file comes up with its book, caption, place, size and reading position, and
# a window-manager close writes the same bytes back.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

e2e_launch "$program"
window=$(e2e_main_window)
e2e_close_and_wait "$window"
printf '\r\n\r\n18\r\n150\r\n500\r\n527\r\n774\r\n0\r\n0\r\n' >"$E2E_TMP/first.ini"
cmp "$settings" "$E2E_TMP/first.ini" || e2e_fail "first run wrote: $(od -c "$settings")"

books="$E2E_TMP/B\xc3\xbccher"
books=$(printf "$books")
mkdir -p "$books"
# Mixed line ends and a character outside the Basic Multilingual Plane before the selection:
# stored positions count it as two units and every line break as two.
printf 'Chapter 1\r\nIt began \xf0\x9f\x93\x96 here.\nThe reading\rgoes on.\n' >"$books/Novel.txt"
printf '%s\r\n%s\r\n14\r\n120\r\n200\r\n400\r\n600\r\n24\r\n11\r\n' "$books" "$books/Novel.txt" \
    >"$E2E_TMP/prepared.ini"
cp "$E2E_TMP/prepared.ini" "$settings"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Novel.txt'" \
    || e2e_fail "caption after the restore: '$(e2e_title "$window")'"
frame_at() { [ "$(e2e_frame_position "$window")" = "$1" ]; }
e2e_wait_for 30 frame_at "200 120" || true
e2e_expect_equal "$(e2e_frame_position "$window")" "200 120" "restored frame corner"
e2e_expect_equal "$(e2e_client_size "$window")" "600 400" "restored size"

e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/prepared.ini" \
    || e2e_fail "written back: $(od -c "$settings" | head -20)"
echo "PASS"
