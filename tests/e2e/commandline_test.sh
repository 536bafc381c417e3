#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line and the signals of the system: --help, --version and a wrong option answer
# on a terminal with no display at all; a logout, a kill or Ctrl+C ends the program as a close
# of its window does, the reading place saved, with status 0.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
e2e_expect_equal "$status" "0" "--help without a display"
grep -q '^Usage: .*tomelark \[options\] \[book\]' "$E2E_TMP/out" || e2e_fail "help: $(cat "$E2E_TMP/out" "$E2E_TMP/err")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
e2e_expect_equal "$status" "0" "--version without a display"
grep -qx 'Tomelark [0-9.]*' "$E2E_TMP/out" || e2e_fail "version: $(cat "$E2E_TMP/out" "$E2E_TMP/err")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --no-such-option >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || e2e_fail "a wrong option ended with status $status"
grep -q "no-such-option" "$E2E_TMP/err" && grep -q '^Usage: ' "$E2E_TMP/err" \
    || e2e_fail "a wrong option: $(cat "$E2E_TMP/out" "$E2E_TMP/err")"
[ ! -e "$settings" ] || e2e_fail "a command line that ends at once wrote the settings file"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$E2E_TMP/home" "$program" --encoding no-such-set book.txt \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || e2e_fail "an unknown encoding ended with status $status"
grep -q "^tomelark: unknown encoding 'no-such-set'" "$E2E_TMP/err" \
    || e2e_fail "an unknown encoding: $(cat "$E2E_TMP/out" "$E2E_TMP/err")"
[ ! -e "$settings" ] && [ ! -e "$E2E_TMP/home" ] || e2e_fail "an unknown encoding wrote a file"
grep -q -- "--encoding <name>" <("$program" --help) || e2e_fail "--help does not name --encoding"

e2e_start
books="$E2E_TMP/books"
mkdir -p "$books"
for ((line = 1; line <= 3000; line++)); do echo "line $line of the book"; done >"$books/Lines.txt"
# Each line is 20 to 23 units and its break counts two in the settings file.
expected=$(head -n 2499 "$books/Lines.txt" | wc -c)
expected=$((expected + 2499))

# Starts the program on the book with no settings file and selects a phrase far into it.
read_far_into_the_book() {
    rm -f "$settings"
    e2e_launch "$program" "$books/Lines.txt"
    window=$(e2e_main_window)
    e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Lines.txt'" \
        || e2e_fail "caption: '$(e2e_title "$window")'"
    e2e_find "$window" "line 2500 of"
}

for signal in TERM HUP INT; do
    read_far_into_the_book
    kill -s "$signal" "$E2E_APP_PID"
    e2e_wait_for 100 sh -c "! kill -0 $E2E_APP_PID" || e2e_fail "SIG$signal did not end the program"
    status=0
    wait "$E2E_APP_PID" || status=$?
    e2e_expect_equal "$status" "0" "status after SIG$signal"
    [ -s "$settings" ] || e2e_fail "nothing saved on SIG$signal"
    e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "$expected" "selection start after SIG$signal"
    e2e_expect_equal "$(sed -n 9p "$settings" | tr -d '\r')" "12" "selection length after SIG$signal"
done

# The X server goes away without a logout: the place is saved all the same.
read_far_into_the_book
kill "${E2E_PIDS[0]}"
e2e_wait_for 100 sh -c "! kill -0 $E2E_APP_PID" || e2e_fail "the program outlived its X server"
e2e_expect_equal "$(sed -n 8p "$settings" | tr -d '\r')" "$expected" "selection start after losing X"
echo "PASS"
