#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Launches the real program on a private X server, as a person would, and measures from outside
# how soon its window has the right caption, how soon its text is painted and how much memory it
# takes: with no book (its first paint, and its paint at the size its settings give it), a small
# book from its top and 100 MiB books reopened near their end (from the index their first opening
# left, and once without it), a 50 MB web novel in GB18030 in its middle, beside the floor of
# reading and decoding such a book.
#
# Usage: bench/launch_bench.sh [BUILD] [BOOKS] [BEFORE]
#   BUILD   the build folder holding tomelark and bench/launch_bench (default: build)
#   BOOKS   a folder for the generated books, kept for later runs (default: a scratch folder)
#   BEFORE  another build folder whose tomelark runs every launch too, interleaved, to compare
#           (an earlier version, say)
# RUNS in the environment sets the number of timed rounds (default 5): on a noisy machine more
# rounds give steadier medians.
set -euo pipefail

runs=${RUNS:-5}
build=${1:-build}
books_arg=${2:-}
before_arg=${3:-}

fail() {
    echo "launch_bench.sh: $*" >&2
    exit 1
}

for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-dependencies.sh installs it)"
done
[ -d "$build" ] || fail "no build folder '$build'"
build=$(cd "$build" && pwd)
program="$build/tomelark"
bench="$build/bench/launch_bench"
for binary in "$program" "$bench"; do
    [ -x "$binary" ] || fail "$binary is missing; build it with:
  cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release && cmake --build $build --target tomelark launch_bench"
done

scratch=$(mktemp -d)
server_pids=()
cleanup() {
    local pid
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Waits until a command succeeds, up to a number of tenths of a second.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# --- The books, generated once --------------------------------------------------------------

if [ -n "$books_arg" ]; then
    mkdir -p "$books_arg"
    books=$(cd "$books_arg" && pwd)
else
    books="$scratch/books"
    mkdir -p "$books"
fi

# NAME BYTES SCRIPT: made again only when missing or of another size.
make_book() {
    local path="$books/$1"
    if [ ! -f "$path" ] || [ "$(stat -c %s "$path")" != "$2" ]; then
        echo "Writing $1 ($2 bytes)..."
        "$bench" --write-book "$path" "$2" "$3"
    fi
}
make_book Plain100.txt 104857600 latin
make_book Plain4.txt 4613734 latin
make_book Cyrillic100.txt 104857600 cyrillic
# A UTF-16 book: the first 25 MiB of Plain100.txt, cut at a line's end, as UTF-16 with its mark.
if [ ! -f "$books/Utf16-50.txt" ]; then
    echo "Writing Utf16-50.txt..."
    head -c 26214400 "$books/Plain100.txt" | sed '$d' >"$scratch/utf16-source.txt"
    iconv -f UTF-8 -t UTF-16 "$scratch/utf16-source.txt" >"$books/Utf16-50.txt"
    cp "$scratch/utf16-source.txt" "$books/Utf16-50.source"
fi
# Books in older sets, as Russian and Chinese books are still found: 40 MB of Cyrillic100.txt in
# Windows-1251, and 54 MB of Chinese prose in GB18030, each beside its UTF-8 source.
if [ ! -f "$books/Cp1251-40.txt" ]; then
    echo "Writing Cp1251-40.txt..."
    head -c 41943040 "$books/Cyrillic100.txt" | sed '$d' >"$books/Cp1251-40.source"
    iconv -f UTF-8 -t CP1251 "$books/Cp1251-40.source" >"$books/Cp1251-40.txt"
fi
if [ ! -f "$books/Gb18030-54.txt" ]; then
    echo "Writing Gb18030-54.txt..."
    # yes ends on the pipe that head closes, which is no failure here.
    { yes '风雪夜归人，柴门闻犬吠。山光悦鸟性，潭影空人心。万籁此俱寂，但余钟磬音。' || true; } \
        | head -c 84000000 | sed '$d' >"$books/Gb18030-54.source"
    iconv -f UTF-8 -t GB18030 "$books/Gb18030-54.source" >"$books/Gb18030-54.txt"
fi
# A book wrapped by hand, as archive books are: Plain100.txt's paragraphs filled to 72 columns,
# so that its lines end mid-sentence and the reader shows them joined.
if [ ! -f "$books/Wrapped100.txt" ]; then
    echo "Writing Wrapped100.txt..."
    fmt -w 72 "$books/Plain100.txt" >"$books/Wrapped100.txt"
fi
cp1251_end=$("$bench" --end-position "$books/Cp1251-40.source")
# A web novel in GB18030: 3,000 chapters under volumes, no blank lines, indented paragraphs.
if [ ! -f "$books/Novel50.txt" ]; then
    echo "Writing Novel50.txt..."
    "$build/bench/contents_bench" --write-novel "$books/Novel50.txt" \
        || fail "contents_bench could not write the web novel"
fi
wrapped100_end=$("$bench" --end-position "$books/Wrapped100.txt")
gb18030_end=$("$bench" --end-position "$books/Gb18030-54.source")
plain100_end=$("$bench" --end-position "$books/Plain100.txt")
cyrillic100_end=$("$bench" --end-position "$books/Cyrillic100.txt")
utf16_end=$("$bench" --end-position "$books/Utf16-50.source")

# --- A private X server with a window manager ------------------------------------------------

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server_pids+=($!)
wait_for 100 test -s "$scratch/display" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
display=$(head -n 1 "$scratch/display")
export DISPLAY=":$display"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
server_pids+=($!)
# The supported hints come last in openbox's start-up; a window mapped earlier stays unframed.
wait_for 100 sh -c 'xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW' \
    || fail "openbox did not start: $(cat "$scratch/openbox.log")"

# Fresh ones: no font cache or desktop setting of this user's sways the figures.
HOME=$(mktemp -d -p "$scratch" home.XXXXXX)
XDG_RUNTIME_DIR=$(mktemp -d -p "$scratch" runtime.XXXXXX)
export HOME XDG_RUNTIME_DIR

# The program keeps its settings beside itself: a copy of its own keeps them in the scratch folder.
mkdir -p "$scratch/bin"
cp "$program" "$scratch/bin/tomelark"
program="$scratch/bin/tomelark"
before_program=
if [ -n "$before_arg" ]; then
    [ -x "$before_arg/tomelark" ] || fail "no program $before_arg/tomelark"
    mkdir -p "$scratch/before"
    cp "$before_arg/tomelark" "$scratch/before/tomelark"
    before_program="$scratch/before/tomelark"
fi

# PROGRAM FOLDER BOOK POSITION: the nine lines of the program's settings file, each ended by
# CR LF.
write_settings() {
    printf '%s\r\n%s\r\n18\r\n100\r\n100\r\n600\r\n900\r\n%s\r\n0\r\n' "$2" "$3" "$4" \
        >"$(dirname "$1")/Tomelark.ini"
}

# Every timed run reads its book from the page cache, never from the disk.
for book in Plain100.txt Plain4.txt Cyrillic100.txt Utf16-50.txt Cp1251-40.txt Gb18030-54.txt \
    Wrapped100.txt Novel50.txt; do cat "$books/$book" >/dev/null; done

# A book reopened has an index from the runs before it (the warm-up round's at the least);
# plain100-unindexed is the same book opened as if for the first time, its index removed.
# empty-placed is the same empty window watched until it is painted at the size its settings
# give it: the same moment as its first paint, where the window is placed before it is first
# shown; an earlier version (BEFORE) painted first at the design's size, and placed the window
# only on its first activation.
launches=(empty empty-placed plain4-top plain100-end plain100-unindexed cyrillic100-end utf16-50-end
    cp1251-40-end gb18030-54-end wrapped100-end novel50-middle)
cases=("${launches[@]}" floor ready)
if [ -n "$before_program" ]; then
    for name in "${launches[@]}"; do cases+=("before:$name"); done
fi
results="$scratch/results"
: >"$results"
odd=()

# CASE: one run; its figures go to the results file as "CASE CAPTION PAINT PEAK" (or
# "floor MS"), and its line to the terminal.
run_case() {
    local name=$1 line status=0
    case "$name" in
    floor)
        line=$("$bench" --floor "$books/Plain100.txt")
        echo "floor $(echo "$line" | awk '{print $2}')" >>"$results"
        printf '  %-22s %s\n' "$name" "$line"
        return
        ;;
    ready)
        line=$("$bench" --ready "$books/Plain100.txt")
        echo "ready $(echo "$line" | awk '{print $2}')" >>"$results"
        printf '  %-22s %s\n' "$name" "$line"
        return
        ;;
    esac
    local launched=$program case=$name
    if [[ $name == before:* ]]; then
        launched=$before_program case=${name#before:}
    fi
    case "$case" in
    empty | empty-placed) write_settings "$launched" "" "" 0 ;;
    plain4-top) write_settings "$launched" "$books" "$books/Plain4.txt" 0 ;;
    plain100-end) write_settings "$launched" "$books" "$books/Plain100.txt" "$plain100_end" ;;
    plain100-unindexed)
        write_settings "$launched" "$books" "$books/Plain100.txt" "$plain100_end"
        # Named after the book's path, and shared by both programs; the launch makes it again
        # for the next round.
        rm -f "$HOME/.cache/Tomelark/book-indexes/$(printf '%s' "$books/Plain100.txt" \
            | sha1sum | cut -c1-40).index"
        ;;
    cyrillic100-end) write_settings "$launched" "$books" "$books/Cyrillic100.txt" "$cyrillic100_end" ;;
    utf16-50-end) write_settings "$launched" "$books" "$books/Utf16-50.txt" "$utf16_end" ;;
    cp1251-40-end) write_settings "$launched" "$books" "$books/Cp1251-40.txt" "$cp1251_end" ;;
    gb18030-54-end) write_settings "$launched" "$books" "$books/Gb18030-54.txt" "$gb18030_end" ;;
    wrapped100-end) write_settings "$launched" "$books" "$books/Wrapped100.txt" "$wrapped100_end" ;;
    novel50-middle) write_settings "$launched" "$books" "$books/Novel50.txt" 25000000 ;;
    esac
    local caption="Tomelark" kind=empty
    case "$case" in
    empty-placed) kind=placed=900x600 ;;
    plain4-top) caption="Tomelark : Plain4.txt" kind=book ;;
    plain100-end | plain100-unindexed) caption="Tomelark : Plain100.txt" kind=book ;;
    cyrillic100-end) caption="Tomelark : Cyrillic100.txt" kind=book ;;
    utf16-50-end) caption="Tomelark : Utf16-50.txt" kind=book ;;
    cp1251-40-end) caption="Tomelark : Cp1251-40.txt" kind=book ;;
    gb18030-54-end) caption="Tomelark : Gb18030-54.txt" kind=book ;;
    wrapped100-end) caption="Tomelark : Wrapped100.txt" kind=book ;;
    novel50-middle) caption="Tomelark : Novel50.txt" kind=book ;;
    esac
    line=$("$bench" "$launched" "$caption" "$kind") || status=$?
    [ "$status" -ne 1 ] || fail "$name: the launch failed"
    [ "$status" -eq 0 ] || odd+=("$name: $line")
    echo "$name $(echo "$line" | awk '{print $2, $6, $9}')" >>"$results"
    printf '  %-22s %s\n' "$name" "$line"
}

# One untimed round first: the first start of a process pays for cold libraries and fonts.
echo "Warming up..."
for name in "${cases[@]}"; do run_case "$name" >/dev/null; done
: >"$results"

# Interleaved, so that the machine's noise falls on every case alike.
for ((round = 1; round <= runs; round++)); do
    echo "Round $round of $runs"
    for name in "${cases[@]}"; do run_case "$name"; done
done

# --- The table -------------------------------------------------------------------------------

# CASE FIELD: the median of that case's runs.
median() {
    awk -v name="$1" -v field="$2" '$1 == name {print $field}' "$results" | sort -g \
        | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# CASE FIELD: the best of that case's runs, the one least slowed by the rest of the machine.
best() {
    awk -v name="$1" -v field="$2" '$1 == name {print $field}' "$results" | sort -g | head -n 1
}

floor_ms=$(median floor 2)
echo
echo "Medians of $runs runs (Xvfb 1600x1000, window 900x600, font 18):"
echo
printf '%-22s %10s %12s %9s %11s %12s %9s %17s\n' case "caption ms" "1st paint ms" "peak MiB" \
    "paint/empty" "paint/placed" "peak/book" "(peak-empty)/book"
# NAME PREFIX: a case's row, its ratios against the empty window's of the same program.
print_row() {
    local name=$1 prefix=$2 size
    case "${name#before:}" in
    empty | empty-placed) size=0 ;;
    plain4-top) size=4.4 ;;
    utf16-50-end) size=50 ;;
    cp1251-40-end) size=40 ;;
    gb18030-54-end) size=54 ;;
    novel50-middle) size=50 ;;
    *) size=100 ;;
    esac
    awk -v name="$name" -v caption="$(median "$name" 2)" -v paint="$(median "$name" 3)" \
        -v peak="$(median "$name" 4)" -v size="$size" -v ep="$(median "${prefix}empty" 3)" \
        -v pp="$(median "${prefix}empty-placed" 3)" -v epk="$(median "${prefix}empty" 4)" \
        'BEGIN {
            per = size > 0 ? sprintf("%.2f", peak / size) : "-"
            over = size > 0 ? sprintf("%.2f", (peak - epk) / size) : "-"
            printf "%-22s %10.1f %12.1f %9.1f %10.2fx %11.2fx %9s %17s\n", name, caption, paint,
                peak, paint / ep, paint / pp, per, over
        }'
}
for name in "${launches[@]}"; do print_row "$name" ""; done
echo
echo "The best of the $runs runs:"
printf '%-22s %12s %11s %12s\n' case "1st paint ms" "paint/empty" "paint/placed"
for name in "${launches[@]}"; do
    awk -v name="$name" -v paint="$(best "$name" 3)" -v ep="$(best empty 3)" \
        -v pp="$(best empty-placed 3)" \
        'BEGIN { printf "%-22s %12.1f %10.2fx %11.2fx\n", name, paint, paint / ep, paint / pp }'
done
if [ -n "$before_program" ]; then
    echo
    echo "The program of $before_arg, in the same runs:"
    for name in "${launches[@]}"; do print_row "before:$name" before:; done
    echo
    printf '%-22s %16s %14s\n' case "1st paint ratio" "peak ratio"
    for name in "${launches[@]}"; do
        awk -v name="$name" -v paint="$(median "$name" 3)" -v before="$(median "before:$name" 3)" \
            -v peak="$(median "$name" 4)" -v beforepeak="$(median "before:$name" 4)" \
            'BEGIN { printf "%-22s %15.2fx %13.2fx\n", name " / before", paint / before, peak / beforepeak }'
    done
fi
awk -v floor="$floor_ms" -v paint="$(median plain100-end 3)" -v ready="$(median ready 2)" \
    'BEGIN {
        printf "\nfloor (Plain100.txt read whole and decoded): %.1f ms\n", floor
        printf "plain100-end first paint / floor: %.2fx\n", paint / floor
        printf "Plain100.txt read and searched through whole, as Find does: %.1f ms, %.2fx the floor\n", ready, ready / floor
    }'
if [ "${#odd[@]}" -gt 0 ]; then
    echo
    echo "Runs that did not end cleanly on close:"
    printf '  %s\n' "${odd[@]}"
fi
