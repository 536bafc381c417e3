#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program installed system-wide: `cmake --install` into a scratch prefix that is then mounted
# read-only (root ignores permission bits, a read-only mount stops root too). The reader opens a
# book, moves the reading position and closes; a restart brings back the same book and
# position, from the per-user configuration folder, since nothing can be written beside the
# program. Exits 77 (skipped) where this system allows no private read-only mount.
set -euo pipefail
if [ -z "${TOMELARK_IN_MOUNT_NAMESPACE:-}" ]; then
    unshare -m true 2>/dev/null || { echo "SKIP: no private mount namespace here"; exit 77; }
    TOMELARK_IN_MOUNT_NAMESPACE=1 exec unshare -m bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
build=$1

prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 \
    || e2e_fail "install: $(cat "$E2E_TMP/install.log")"
if ! { mount --bind "$prefix" "$prefix" && mount -o remount,bind,ro "$prefix"; } 2>/dev/null; then
    echo "SKIP: cannot mount the prefix read-only here"
    exit 77
fi
# The scratch folder can be removed only once the read-only view of it is gone.
trap 'umount "$prefix" 2>/dev/null || true; e2e_cleanup' EXIT
! touch "$prefix/bin/probe" 2>/dev/null || e2e_fail "the prefix is still writable"
program="$prefix/bin/tomelark"

e2e_start
unset XDG_CONFIG_HOME
settings="$HOME/.config/Tomelark/Tomelark.ini"
books="$E2E_TMP/books"
mkdir -p "$books"
for ((verse = 1; verse <= 120; verse++)); do
    printf 'Psalms 119:%d Blessed are the undefiled in the way, who walk in the law of the LORD.\n' "$verse"
done >"$books/Psalms.txt"

e2e_launch "$program" "$books/Psalms.txt"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Psalms.txt'" \
    || e2e_fail "the book did not open: '$(e2e_title "$window")'"
xdotool windowactivate --sync "$window"
# Reading on: a page down, then two lines selected.
e2e_click "$window" 200 150
xdotool key --window "$window" Next shift+Down shift+Down
sleep 0.3
e2e_close_and_wait "$window"

[ -f "$settings" ] || e2e_fail "no settings in the per-user folder: $(find "$HOME" -type f)"
line() { sed -n "$1p" "$settings" | tr -d '\r'; }
e2e_expect_equal "$(line 2)" "$books/Psalms.txt" "remembered book"
start=$(line 8)
length=$(line 9)
[ "$start" -gt 1 ] && [ "$length" -gt 1 ] || e2e_fail "no reading position stored: $start, $length"

# Back again, without naming a book: the same book, and the same position to store again.
e2e_launch "$program"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Psalms.txt'" \
    || e2e_fail "the book did not come back: '$(e2e_title "$window")'"
sleep 0.3
e2e_close_and_wait "$window"
e2e_expect_equal "$(line 2)" "$books/Psalms.txt" "book after the restart"
e2e_expect_equal "$(line 8) $(line 9)" "$start $length" "reading position after the restart"
echo "PASS"
