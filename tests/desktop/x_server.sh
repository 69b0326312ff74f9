# Sourced by the desktop tests: a private X server (Xvfb) and the windows shown on it.
#   start_x_server WIDTHxHEIGHT   starts the server and a session bus, sets DISPLAY and
#                                 DBUS_SESSION_BUS_ADDRESS, makes $scratch; on exit every
#                                 process in $pids, the server and $scratch go, and when the
#                                 test failed, the output of every program it ran is printed
#   join_session_bus              a session bus of the test's own, as start_x_server starts
#   start_window_manager NAME     starts openbox (or another) and waits until it manages windows
#   run_program NAME DIR CMD...   runs CMD in DIR in the background, its output kept as NAME
#   window_titled TITLE           waits for a shown window whose whole title is TITLE; its id
#   client ID                     the window's client area, without its frame: "x y width height"
#   start_desktop WIDTHxHEIGHT    the server and openbox, with the built data in $scratch, and
#                                 the screen reader $probe
#   fail MESSAGE                  says it, keeps the screen as the test's picture in $TMPDIR
#   wait_for COMMAND TEXT         waits up to thirty seconds (a busy machine) for COMMAND to
#                                 print TEXT, or fails
#   wait_until COMMAND            the same, for COMMAND to succeed

# shellcheck source=../support/session_bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"

start_x_server() {
    scratch=$(mktemp -d)
    pids=()
    # A fresh machine's first run: the size and place the programs keep go to a config folder
    # of the test's own, and none is there to begin with.
    export XDG_CONFIG_HOME="$scratch/config"
    trap stop_x_server EXIT
    # The server picks a display no other server holds, and writes its number once it takes
    # connections: tests running side by side each get their own, however busy the machine.
    # It never resets: by default a server resets when its last client leaves (the first
    # xdpyinfo, a game that ended), and a client connecting meanwhile is refused (measured: 17
    # of 600 connections beside a busy process per core, two clients overlapping; none with
    # -noreset). Qt then ends the program with «could not connect to display».
    local ready="$scratch/display" number=""
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3> "$ready" > /dev/null 2>&1 &
    xvfb=$!
    # The number is whole once its line ends: a read in the middle of the write would give
    # another server's display (":1" of ":12").
    for _ in $(seq 600); do
        if [[ "$(tail -c 1 "$ready" 2> /dev/null | od -An -c | tr -d ' ')" == '\n' ]]; then
            number=$(head -n 1 "$ready")
            break
        fi
        sleep 0.05
    done
    [ -n "$number" ] || { echo "the X server did not start"; exit 1; }
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM
    # A client connects once the server answers one: a program that cannot connect ends at
    # once, and on a busy machine the first connections may come before the server serves.
    local answers=""
    for _ in $(seq 200); do
        xdpyinfo > /dev/null 2>&1 && answers=yes && break
        sleep 0.05
    done
    [ -n "$answers" ] || { echo "the X server on :$number does not answer"; exit 1; }
    join_session_bus
}

# The programs find the session's bus as on a desktop. With none, the bus library would start
# one through a helper process forked from the program, and a program built with the address
# sanitizer was seen to hang there, its window never made.
join_session_bus() {
    start_session_bus "$scratch/bus" || exit 1
    pids+=("$bus_pid")
    export DBUS_SESSION_BUS_ADDRESS="$bus_address"
}

# Ends the test's processes and its X server. When the test failed (its status, given or the
# last command's), the output of every program it ran is printed.
stop_x_server() {
    local status=${1:-$?}
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    if ((status != 0)); then
        for log in "$scratch"/output/*; do
            [ -e "$log" ] || continue
            echo "--- the output of $(basename "$log"):"
            cat "$log"
        done
    fi
    rm -rf "$scratch"
}

run_program() {
    local name="$1" dir="$2"
    shift 2
    mkdir -p "$scratch/output"
    (cd "$dir" && exec "$@" > "$scratch/output/$name" 2>&1) &
    pids+=($!)
}

# A window manager that is still starting loses a window mapped meanwhile: the window stays
# unmapped, and never shows. It manages windows once it has named itself on the root window
# (_NET_SUPPORTING_WM_CHECK) and taken the root's redirection, which shows as a client window
# of ours being framed: the test's windows start after that.
start_window_manager() {
    run_program "$1" "$scratch" "$1"
    local wm="${pids[-1]}"
    for _ in $(seq 600); do
        if ! kill -0 "$wm" 2> /dev/null; then
            local server=gone
            kill -0 "$xvfb" 2> /dev/null && server=running
            xdpyinfo > /dev/null 2>&1 && server="$server and answering"
            echo "the window manager $1 ended at its start; the X server is $server"
            exit 1
        fi
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" ||
        { echo "the window manager $1 did not start"; exit 1; }
}

# The title a window manager shows: the window's _NET_WM_NAME. xprop prints it as it is only
# in a UTF-8 locale; in the C locale of a bare environment it gives octal escapes.
title_of() {
    LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME 2> /dev/null |
        sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Gives window $1 the keyboard, as a click on it would, and waits until it has it: a key sent
# before that goes to no window.
focus_window() {
    for _ in $(seq 100); do
        xdotool windowactivate "$1" 2> /dev/null || true
        [[ "$(xdotool getwindowfocus 2> /dev/null)" == "$1" ]] && return 0
        sleep 0.05
    done
    echo "window $1 never got the keyboard" >&2
    return 1
}

# Looks for a shown window whose whole title is $1 for up to $2 tries 50 ms apart; prints its
# id, or fails.
shown_titled() {
    local id
    for _ in $(seq "$2"); do
        for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
            if [[ "$(title_of "$id")" == "$1" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

# Waits for a shown window whose whole title is $1; prints its id.
window_titled() {
    local title="$1" id
    shown_titled "$title" 600 && return
    echo "no window titled \"$title\"; the shown windows are:" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
        echo "  \"$(title_of "$id")\"" >&2
    done
    explain_missing_window "$title" >&2
    exit 1
}

# What may keep a window from showing: the windows of that title the server has, shown or
# not, and the state of the programs the test started (a program that hangs on its way to the
# window).
explain_missing_window() {
    local id
    # A program that could not connect says so in its output; whether the server still serves
    # tells a server gone from one that did not take the program's connection.
    if timeout 5 xdpyinfo > /dev/null 2>&1; then
        echo "the X server on $DISPLAY answers"
    elif kill -0 "$xvfb" 2> /dev/null; then
        echo "the X server on $DISPLAY runs but does not answer"
    else
        echo "the X server on $DISPLAY has ended"
    fi
    echo "windows titled \"$1\", shown or not:"
    for id in $(xdotool search --name '.' 2> /dev/null); do
        [[ "$(title_of "$id")" == "$1" ]] || continue
        echo "  $id: $(xwininfo -id "$id" 2> /dev/null | sed -n 's/^ *Map State: *//p'), \
$(xprop -id "$id" WM_STATE 2> /dev/null | tr -s '\n' ' ')"
    done
    explain_programs "${pids[@]}"
}

# The state of each of the programs $@: ended or running, its child processes, and, for the
# project's own programs, its threads' stacks when a debugger is at hand.
explain_programs() {
    local pid
    for pid in "$@"; do
        if ! kill -0 "$pid" 2> /dev/null; then
            echo "program $pid: ended"
            continue
        fi
        echo "program $pid: $(tr '\0' ' ' < "/proc/$pid/cmdline"), $(sed -n 's/^State:\t*//p' "/proc/$pid/status")"
        ps --ppid "$pid" -o pid=,stat=,args= 2> /dev/null | sed 's/^/  its process /' || true
        if command -v gdb > /dev/null && [[ "$(readlink "/proc/$pid/exe")" == "$build"/* ]]; then
            timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt 30" 2>&1 |
                grep -E '^(Thread|#)' || true
        fi
    done
}

start_desktop() {
    probe="$build/tests/screen_probe"
    start_x_server "$1"
    start_window_manager openbox
    cp -r "$build/data/." "$scratch/"
}

# The game on a desktop of 1024 by 768 with no sound, its window moved to 100, 100: sets
# $game to the window and $left and $top to where its own pixels begin, below its frame.
start_game_on_desktop() {
    start_desktop 1024x768
    run_program glutto "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"
    game=$(window_titled GLUTTO)
    xdotool windowmove --sync "$game" 100 100 || true
    sleep 0.5
    read -r left top _ _ <<< "$(client "$game")"
}

fail() {
    echo "$1"
    "$probe" save "${TMPDIR:-/tmp}/$(basename "$0" .sh).png" 2> /dev/null || true
    exit 1
}

wait_for() {
    local got=""
    for _ in $(seq 300); do
        got=$(eval "$1" 2> /dev/null || true)
        [[ "$got" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "waited for \"$2\" from $1, got \"$got\""
}

wait_until() {
    for _ in $(seq 300); do
        eval "$1" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "waited for: $1"
}

# The window's client area, without the frame the window manager gave it.
client() {
    local info
    info=$(xwininfo -id "$1")
    echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info") \
$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info") \
$(sed -n 's/^ *Width: *//p' <<< "$info") $(sed -n 's/^ *Height: *//p' <<< "$info")" | tr -s ' '
}
