#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A large remembered book on a real X server: the window appears where the reader left it, and
# its first screen comes up while the rest of the book is still being decoded. A close right as the caption names the book writes the settings back byte
# for byte and ends the program; the next start shows the remembered phrase selected (copied to
# the clipboard, where a clipboard reader is at hand); Ctrl+End then reaches the book's very end.
# The first start leaves the book's index in the cache folder, and the later starts open the
# book from it, to the same text and places. Find then reaches the book's last line, aside.
source "$(dirname "$0")/lib.sh"
program=$(e2e_install_copy "$1")
settings="$(dirname "$program")/Tomelark.ini"
e2e_start

books="$E2E_TMP/books"
mkdir -p "$books"
book="$books/Long.txt"
phrase="Here the reader stopped, near the café at the end"
# About 40 MB of short lines that never wrap, one in three ending in LF and the others in CR LF,
# each with an "é" of two bytes; the phrase follows a prefix on a line at 97 % of the book. The
# generator counts as the settings file does: a character one unit whatever its bytes, a line
# break two. It prints the phrase's start and length, the length of the whole book, then where
# its last line starts.
read -r -d '' places < <(PHRASE="$phrase" perl -e '
    my ($lines, $at) = (920000, 892400);
    my $phrase = $ENV{PHRASE};
    # Continuation bytes are the only ones that add no unit.
    sub units { my ($s) = @_; return length($s) - ($s =~ tr/\x80-\xbf//) }
    my $units = 0;
    open(my $out, ">", $ARGV[0]) or die "$ARGV[0]: $!";
    my $last = 0;
    for my $i (0 .. $lines - 1) {
        $last = $units;
        my $text = "line $i of the long book, with a caf\xc3\xa9";
        if ($i == $at) {
            $text .= ": ";
            print $units + units($text), "\n", units($phrase), "\n";
            $text .= $phrase;
        }
        print $out $text, ($i % 3 == 0 ? "\n" : "\r\n");
        $units += units($text) + 2;
    }
    close($out) or die "$ARGV[0]: $!";
    print "$units\n$last\n";
' "$book") || true
phrase_start=$(sed -n 1p <<<"$places")
phrase_length=$(sed -n 2p <<<"$places")
book_length=$(sed -n 3p <<<"$places")
last_line_start=$(sed -n 4p <<<"$places")
[ -n "$book_length" ] || e2e_fail "the book was not made"
# A book changed a moment ago may still be being written, and gets no index yet.
sleep 2.5

printf '%s\r\n%s\r\n12\r\n100\r\n120\r\n500\r\n700\r\n%s\r\n%s\r\n' \
    "$books" "$book" "$phrase_start" "$phrase_length" >"$E2E_TMP/prepared.ini"
cp "$E2E_TMP/prepared.ini" "$settings"

setting() { sed -n "${1}p" "$settings" | tr -d '\r'; }

# The caption names the book once the remembered settings are restored, as the window appears.
start() {
    e2e_launch "$program"
    window=$(e2e_main_window)
    e2e_wait_for 100 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Long.txt'" \
        || e2e_fail "caption after the restore: '$(e2e_title "$window")'"
}

# The first clipboard reader at hand; Tk's wish will do where neither xclip nor xsel is there.
clipboard_reader=""
for reader in xclip xsel wish; do
    if command -v "$reader" >/dev/null; then
        clipboard_reader=$reader
        break
    fi
done

# Prints the clipboard's text; fails while it holds none.
read_clipboard() {
    case $clipboard_reader in
    xclip) xclip -o -selection clipboard ;;
    xsel) xsel -b -o ;;
    wish)
        printf '%s\n' 'wm withdraw .' 'fconfigure stdout -encoding utf-8' \
            'puts -nonewline [clipboard get -type UTF8_STRING]' 'exit' >"$E2E_TMP/clipboard.tcl"
        timeout 10 wish "$E2E_TMP/clipboard.tcl"
        ;;
    esac
}

# The window appears where the reader left it, its frame at 120, 100: never first at the design's
# place, 500, 150, to move there on its first activation. Every place that a window on the
# screen takes is recorded from before the program starts.
xev -root -event substructure >"$E2E_TMP/places" 2>&1 &
E2E_PIDS+=($!)
sleep 0.5
e2e_launch "$program"

# A close at once, while the rest of the book is still being decoded: that takes about a tenth
# of a second from the first screen on, so the window is looked for by its caption in a tight
# loop rather than found first and then watched every tenth of a second.
window=""
for ((i = 0; i < 1000; i++)); do
    window=$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tomelark : Long\.txt$' \
        2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.01
done
[ -n "$window" ] || e2e_fail "no window captioned 'Tomelark : Long.txt'"
grep -q '(120,100)' "$E2E_TMP/places" || e2e_fail "no window placement recorded: $(head -c 300 "$E2E_TMP/places")"
! grep -q '(500,150)' "$E2E_TMP/places" || e2e_fail "the window first appeared at the design's place"
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/prepared.ini" \
    || e2e_fail "a close at once wrote: $(od -c "$settings" | head -20)"
indexes=$(find "$HOME/.cache/Tomelark/book-indexes" -name '*.index' 2>/dev/null | wc -l)
e2e_expect_equal "$indexes" "1" "book indexes after the first start"

# The view has the keyboard after the restore; Ctrl+C copies what it shows selected.
start
xdotool windowactivate --sync "$window"
if [ -n "$clipboard_reader" ]; then
    copied() { read_clipboard >"$E2E_TMP/copied" 2>/dev/null && [ -s "$E2E_TMP/copied" ]; }
    xdotool key --window "$window" ctrl+c
    e2e_wait_for 50 copied || e2e_fail "Ctrl+C put no text on the clipboard"
    e2e_expect_equal "$(cat "$E2E_TMP/copied")" "$phrase" "the restored selection"
else
    echo "no clipboard reader installed: the restored selection is judged by the close alone" >&2
fi
e2e_close_and_wait "$window"
cmp "$settings" "$E2E_TMP/prepared.ini" \
    || e2e_fail "a close after the copy wrote: $(od -c "$settings" | head -20)"

# Ctrl+End goes to the end of the whole book: the place then written counts every unit of it.
start
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+End
e2e_close_and_wait "$window"
e2e_expect_equal "$(setting 8)" "$book_length" "position after Ctrl+End"
e2e_expect_equal "$(setting 9)" "0" "selection length after Ctrl+End"
e2e_expect_equal "$(head -n 7 "$settings")" "$(head -n 7 "$E2E_TMP/prepared.ini")" \
    "lines 1 to 7 after Ctrl+End"

# Find goes through the whole book, more than is held of it at once, to its last line. It goes
# on aside, and the reader who closes the window meanwhile ends it: the close waits, as a person
# would, until the line found is selected (copied to the clipboard).
start
e2e_find "$window" "line 919999 of"
if [ -n "$clipboard_reader" ]; then
    found() {
        xdotool key --window "$window" ctrl+c
        read_clipboard >"$E2E_TMP/copied" 2>/dev/null && [ "$(cat "$E2E_TMP/copied")" = "line 919999 of" ]
    }
    e2e_wait_for 300 found || e2e_fail "Find selected no 'line 919999 of': '$(cat "$E2E_TMP/copied")'"
    e2e_close_and_wait "$window"
    e2e_expect_equal "$(setting 8)" "$last_line_start" "position after Find of the last line"
    e2e_expect_equal "$(setting 9)" "14" "selection length after Find of the last line"
else
    echo "no clipboard reader installed: Find of the last line is not judged" >&2
    e2e_close_and_wait "$window"
fi
echo "PASS"
