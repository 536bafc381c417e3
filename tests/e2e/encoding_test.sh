#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Russian book in Windows-1251, as such books are still found, on a real X server: opened with
# --encoding KOI8-R it reads as other letters, and the choice is kept for the book across a
# restart; View > Encoding > Automatic by keyboard brings its own letters back, so that Find
# reaches a Russian word, and that choice too is kept.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start
choices="$HOME/.local/share/Tomelark/book-choices.json"

books="$E2E_TMP/books"
mkdir -p "$books"
for ((line = 1; line <= 200; line++)); do
    echo "Строка $line: князь Андрей смотрел на высокое небо."
done | iconv -f UTF-8 -t CP1251 >"$books/Война.txt"
# The phrase starts line 150, each line break before it counted two.
before=$(head -n 149 "$books/Война.txt" | wc -c)
expected=$((before + 149))

# Finds the word in the window, closes it, and keeps the selection the settings file holds.
find_word_and_close() {
    local window=$1
    e2e_find "$window" "Строка 150: князь"
    e2e_close_and_wait "$window"
    kept="$(sed -n 8p "$settings" | tr -d '\r') $(sed -n 9p "$settings" | tr -d '\r')"
}

e2e_launch "$program" --encoding koi8-r "$books/Война.txt"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Война.txt'" \
    || e2e_fail "caption: '$(e2e_title "$window")'"
find_word_and_close "$window"
e2e_expect_equal "$kept" "0 0" "a Russian word found in KOI8-R"
grep -q '"encoding": *"KOI8-R"' "$choices" || e2e_fail "--encoding not kept: $(cat "$choices")"

# The remembered book comes back in the encoding chosen for it; Automatic is chosen by keyboard.
e2e_launch "$program"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Война.txt'" \
    || e2e_fail "caption after the restart: '$(e2e_title "$window")'"
xdotool windowactivate --sync "$window"
xdotool key alt+v
sleep 0.3
xdotool key e
sleep 0.3
xdotool key Return
sleep 0.5
find_word_and_close "$window"
e2e_expect_equal "$kept" "$expected 17" "found in its own letters"
grep -q 'KOI8-R' "$choices" && e2e_fail "Automatic not kept: $(cat "$choices")"

e2e_launch "$program"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Война.txt'" \
    || e2e_fail "caption after the second restart: '$(e2e_title "$window")'"
find_word_and_close "$window"
e2e_expect_equal "$kept" "$expected 17" "Automatic kept"
echo "PASS"
