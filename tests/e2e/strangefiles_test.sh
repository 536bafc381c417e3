#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Strange files and strange settings with the real program: a FIFO or a link to /dev/zero named
# on the command line fails at once and the window still answers its close; a remembered book that
# is gone keeps its name and its place in the settings file; a frame and a font size that no
# screen can show are not applied as they stand.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
mkfifo "$books/pipe.txt"
ln -s /dev/zero "$books/zero.txt"

for strange in pipe.txt zero.txt; do
    rm -f "$settings"
    e2e_launch "$program" "$books/$strange"
    window=$(e2e_main_window)
    sleep 0.5
    e2e_expect_equal "$(e2e_title "$window")" "Tomelark" "caption after opening $strange"
    e2e_close_and_wait "$window"
    [ -s "$settings" ] || e2e_fail "no settings written after $strange"
done

# The book is gone (a drive not mounted): its name and its place are written back unchanged.
printf '%s\r\n%s\r\n14\r\n120\r\n200\r\n400\r\n600\r\n5000\r\n20\r\n' "$books" "$books/Gone.txt" \
    >"$E2E_TMP/gone.ini"
cp "$E2E_TMP/gone.ini" "$settings"
e2e_launch "$program"
window=$(e2e_main_window)
sleep 0.5
e2e_expect_equal "$(e2e_title "$window")" "Tomelark" "caption without the book"
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/gone.ini" || e2e_fail "written back: $(od -c "$settings" | head -20)"

# A frame of 100000 x 100000 and a font size of 2147483647: the window fits the 1600 x 1000
# screen, frame and all, and the text keeps its size.
printf '\r\n\r\n2147483647\r\n150\r\n500\r\n100000\r\n100000\r\n0\r\n0\r\n' >"$settings"
e2e_launch "$program"
window=$(e2e_main_window)
sleep 0.5
read -r left top <<<"$(e2e_frame_position "$window")"
read -r width height <<<"$(e2e_client_size "$window")"
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1600 ] && [ $((top + height)) -le 1000 ] \
    || e2e_fail "the window does not fit the screen: at $left,$top, $width x $height"
e2e_close_and_wait "$window"
e2e_expect_equal "$(sed -n 3p "$settings" | tr -d '\r')" "18" "font size written back"
echo "PASS"
