#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's place on a 1600 x 1000 screen. A settings file with a top and left of 0 (as a
# maximized window wrote, nearly the screen's size) leaves the place to the program, which puts
# the whole frame on the screen, with the remembered book or without. A place the reader left partly off the screen
# is kept. A window closed maximized keeps its normal place in the file's nine lines and comes
# back maximized, over that place, to which it is restored.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
e2e_write_genesis "$books"
write_settings() {
    local book=$1 top=$2 left=$3 height=$4 width=$5
    printf '%s\r\n%s\r\n18\r\n%s\r\n%s\r\n%s\r\n%s\r\n0\r\n0\r\n' \
        "$books" "$book" "$top" "$left" "$height" "$width" >"$settings"
}
frame_at() { [ "$(e2e_frame_position "$window") $(e2e_client_size "$window")" = "$1" ]; }

for book in "$books/Genesis.txt" ""; do
    write_settings "$book" 0 0 950 1560
    e2e_launch "$program"
    window=$(e2e_main_window)
    e2e_wait_for 30 e2e_frame_on_screen "$window" \
        || e2e_fail "book '$book': frame not on screen: at $(e2e_frame_position "$window"), client $(e2e_client_size "$window")"
    ! e2e_maximized "$window" || e2e_fail "book '$book': maximized without being closed so"
    e2e_close_and_wait "$window"
done

write_settings "$books/Genesis.txt" 700 1300 400 600
e2e_launch_showing "Tomelark : Genesis.txt" "$program"
window=$E2E_WINDOW
e2e_wait_for 30 frame_at "1300 700 600 400" \
    || e2e_fail "a place partly off the screen: $(e2e_frame_position "$window") $(e2e_client_size "$window")"
e2e_close_and_wait "$window"

write_settings "$books/Genesis.txt" 120 200 400 600
cp "$settings" "$E2E_TMP/normal.ini"
e2e_launch_showing "Tomelark : Genesis.txt" "$program"
window=$E2E_WINDOW
e2e_wait_for 30 frame_at "200 120 600 400" || e2e_fail "restored at $(e2e_frame_position "$window")"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
e2e_wait_for 30 e2e_maximized "$window" || e2e_fail "the window manager did not maximize it"
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/normal.ini" || e2e_fail "closed maximized, wrote: $(od -c "$settings")"

e2e_launch_showing "Tomelark : Genesis.txt" "$program"
window=$E2E_WINDOW
e2e_wait_for 30 e2e_maximized "$window" || e2e_fail "not maximized again"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
e2e_wait_for 30 frame_at "200 120 600 400" \
    || e2e_fail "restored from maximized to $(e2e_frame_position "$window") $(e2e_client_size "$window")"
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/normal.ini" || e2e_fail "closed restored, wrote: $(od -c "$settings")"
echo "PASS"
