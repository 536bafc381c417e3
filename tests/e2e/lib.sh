# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end helpers: a private X server with a window manager, the real program in a scratch
# folder, and a few ways to look at its window as a person would. Source this file; call
# e2e_start first. Everything started here is stopped on exit.

set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -s "$E2E_TMP/app.log" ]; then
        echo "--- program output:" >&2
        cat "$E2E_TMP/app.log" >&2
    fi
    exit 1
}

# Waits until a command succeeds, up to a number of tenths of a second.
e2e_wait_for() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Whether the process runs; an ended child that is not yet waited for has ended.
e2e_is_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# Starts Xvfb on a free display and openbox on it, and exports DISPLAY.
e2e_start() {
    # Xvfb picks a free display itself and writes its number, so parallel runs never collide.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for 100 test -s "$E2E_TMP/display" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
    e2e_wait_for 100 xdpyinfo || e2e_fail "Xvfb does not answer"
    local attempt
    for attempt in 1 2 3; do
        openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        local openbox=$!
        E2E_PIDS+=("$openbox")
        # The list of supported hints comes last in openbox's start-up; a window mapped before
        # the window manager is ready would stay unframed. An openbox that could not open the
        # display yet has ended at once: the next attempt need not wait for it.
        local tenths=0
        while ((tenths++ < 100)) && e2e_is_running "$openbox"; do
            if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; then
                break 2
            fi
            sleep 0.1
        done
        [ "$attempt" -lt 3 ] || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log" "$E2E_TMP/xvfb.log")"
    done
    sleep 0.5
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export HOME="$E2E_TMP/home"
    mkdir -p "$HOME"
}

# Copies the program into a folder of its own, so that what it writes beside itself stays there.
# Prints the copy's path.
e2e_install_copy() {
    local binary=$1
    local folder="$E2E_TMP/bin"
    mkdir -p "$folder"
    cp "$binary" "$folder/tomelark"
    echo "$folder/tomelark"
}

# Starts the program in the background; its pid goes to E2E_APP_PID.
e2e_launch() {
    "$@" >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=("$E2E_APP_PID")
}

# The id of the program's main window, once it is mapped.
e2e_main_window() {
    local id
    e2e_wait_for 300 sh -c "xdotool search --all --onlyvisible --pid $E2E_APP_PID --name '^Tomelark' >/dev/null" \
        || e2e_fail "no Tomelark window appeared"
    id=$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tomelark' | head -n 1)
    echo "$id"
}

e2e_title() {
    xdotool getwindowname "$1"
}

# "LEFT TOP": the outer corner of the window's frame on the screen.
e2e_frame_position() {
    local id=$1 x y extents left top
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3)
    echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}

# "WIDTH HEIGHT" of the window without its frame (menu bar included).
e2e_client_size() {
    local id=$1
    xwininfo -id "$id" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

# Whether the window's whole frame, title bar and borders included, lies on the 1600 x 1000 screen.
e2e_frame_on_screen() {
    local id=$1 left top width height frame right bottom
    read -r left top <<<"$(e2e_frame_position "$id")"
    read -r width height <<<"$(e2e_client_size "$id")"
    frame=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    right=$((left + width + $(echo "$frame" | cut -d, -f1) + $(echo "$frame" | cut -d, -f2)))
    bottom=$((top + height + $(echo "$frame" | cut -d, -f3) + $(echo "$frame" | cut -d, -f4)))
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1600 ] && [ "$bottom" -le 1000 ]
}

# Whether the window manager shows the window maximized.
e2e_maximized() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}

# Clicks at a point given relative to the window's client area.
e2e_click() {
    local id=$1 x=$2 y=$3 repeat=${4:-1}
    xdotool mousemove --window "$id" "$x" "$y" click --repeat "$repeat" --delay 80 1
}

# Opens a book as a person would: Alt+F, the folder typed into the chooser, then a double-click
# on the first name of the list; waits for the caption that names the book.
# Writes Genesis.txt into the folder: three CR LF lines, in which "the earth" first begins on
# the third line, at 30 + 24 + 4 = 58 as the settings file counts, and once more 15 further on.
e2e_write_genesis() {
    printf 'Genesis 1:1 In the beginning\r\nGod created the heaven\r\nand the earth. And the earth\r\n' \
        >"$1/Genesis.txt"
}

# Starts the program with the arguments and waits until its main window has the caption; the
# window's id is then in E2E_WINDOW.
e2e_launch_showing() {
    local caption=$1
    shift
    e2e_launch "$@"
    E2E_WINDOW=$(e2e_main_window)
    e2e_wait_for 50 sh -c "xdotool getwindowname $E2E_WINDOW | grep -qxF '$caption'" \
        || e2e_fail "caption: '$(e2e_title "$E2E_WINDOW")', not '$caption'"
}

e2e_open_book() {
    local id=$1 folder=$2 name=$3
    xdotool windowactivate --sync "$id"
    xdotool key --window "$id" alt+f
    e2e_wait_for 50 xdotool search --onlyvisible --name 'Select Directory' || e2e_fail "no folder chooser"
    xdotool type --delay 20 "$folder"
    xdotool key Return
    e2e_wait_for 50 sh -c '! xdotool search --onlyvisible --name "Select Directory"' || e2e_fail "chooser stays"
    e2e_wait_for 50 sh -c "[ \$(xdotool getactivewindow) = $id ]" || e2e_fail "window not active again"
    sleep 0.3
    e2e_click "$id" 40 35 2
    e2e_wait_for 30 sh -c "xdotool getwindowname $id | grep -qx 'Tomelark : $name'" \
        || e2e_fail "caption after double-click: '$(e2e_title "$id")'"
}

# Asks the window manager to close the window, then waits for the program to end; fails when it
# does not end, or ends with an error.
# Finds the text with the Find prompt, as a person does: Alt+N in the window, the text typed,
# Enter; returns once the prompt is gone.
e2e_find() {
    local id=$1 text=$2
    xdotool windowactivate --sync "$id"
    xdotool key alt+n
    e2e_wait_for 50 xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Find$' \
        || e2e_fail "no Find prompt"
    xdotool type --delay 20 "$text"
    xdotool key Return
    e2e_wait_for 50 sh -c "! xdotool search --all --onlyvisible --pid $E2E_APP_PID --name '^Find\$'" \
        || e2e_fail "the Find prompt stays"
}

e2e_close_and_wait() {
    local id=$1 status=0
    wmctrl -i -c "$id"
    # Generous: after xdotool has typed characters outside the keyboard map, the program first
    # works through one keymap change for each of them, which on a busy machine takes seconds.
    e2e_wait_for 300 sh -c "! kill -0 $E2E_APP_PID" || e2e_fail "the program did not end on close"
    wait "$E2E_APP_PID" || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
}

# The colour of one pixel of the window, as #RRGGBB, at a point relative to its client area.
e2e_pixel() {
    local id=$1 x=$2 y=$3
    import -silent -window "$id" -crop "1x1+$x+$y" +repage -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'
}

e2e_pixel_is() {
    [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ]
}

e2e_pixel_is_not() {
    ! e2e_pixel_is "$@"
}

e2e_expect_equal() {
    [ "$1" = "$2" ] || e2e_fail "$3: expected '$2', got '$1'"
}
