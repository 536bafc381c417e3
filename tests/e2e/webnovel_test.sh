#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Chinese web novel as readers download them (GB18030, no blank lines, each paragraph a line
# indented with ideographic spaces, "第五章 山门5" headings), on a real X server: Ctrl+T lists its
# chapters, Down four times and Return go to the fifth, and the place the close writes is that
# heading's first character, as the settings file counts, with nothing selected. Its paragraphs
# are shown as the file has them: Ctrl+J then joins them, and the reader's choice kept for the
# book says so.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/webnovel.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start
choices="$HOME/.local/share/Tomelark/book-choices.json"

books="$E2E_TMP/books"
mkdir -p "$books"
e2e_write_web_novel "$books/Novel.txt" 12
fifth=$(e2e_web_novel_heading "$books/Novel.txt" 5) || e2e_fail "no fifth chapter written"
sixth=$(e2e_web_novel_heading "$books/Novel.txt" 6) || e2e_fail "no sixth chapter written"
# Each chapter is 81 lines; the fifth is neither the first nor the last, nor the fourth.
[ "$fifth" -gt 0 ] && [ "$sixth" -gt "$fifth" ] || e2e_fail "chapters at $fifth and $sixth"

e2e_launch_showing "Tomelark : Novel.txt" "$program" "$books/Novel.txt"
window=$E2E_WINDOW
# The chapters are found aside once the book's first screen is shown.
sleep 0.5

xdotool windowactivate --sync "$window"
xdotool key ctrl+t
sleep 0.3
xdotool key Down Down Down Down Return
sleep 0.3
xdotool key ctrl+j
sleep 0.3

e2e_close_and_wait "$window"
[ -f "$settings" ] || e2e_fail "no settings file written on close"
e2e_expect_equal "$(wc -l <"$settings" | tr -d ' ')" "9" "lines in the settings file"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "$fifth" "selection start"
e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "0" "selection length"
# Ctrl+J turned joining on: the book was shown with its paragraphs apart.
grep -q '"joinLines": *true' "$choices" || e2e_fail "paragraphs were shown joined: $(cat "$choices")"
echo "PASS"
