#!/usr/bin/env bash
# On a Wayland desktop, which runs XWayland for X11 programs, both programs show their windows
# through XWayland, where the window manager keeps them at their size, also after full screen:
# a private weston, headless, with its XWayland, and a session as such a desktop sets it
# (WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE=wayland). Left to itself, the toolkit would take
# Wayland as soon as it finds a compositor.
#   wayland_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
scratch=$(mktemp -d)
# The size and place the programs keep go to a config folder of the test's own.
export XDG_CONFIG_HOME="$scratch/config"
pids=()
# The display's server, which the end of the test stops: weston, and its XWayland with it.
xvfb=""
trap stop_x_server EXIT
cp -r "$build/data/." "$scratch/"

export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$scratch/output"
# The log is there before weston runs: on a busy machine the first look may come first.
log="$scratch/output/weston"
: > "$log"
weston --backend=headless-backend.so --xwayland --socket=wayland-test --no-config \
    --idle-time=0 --width=1024 --height=768 > "$log" 2>&1 &
xvfb=$!
# weston names the X display its XWayland serves once it listens on it.
display=""
for _ in $(seq 600); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log")
    [[ -n "$display" ]] && break
    kill -0 "$xvfb" 2> /dev/null || { echo "weston ended at its start"; exit 1; }
    sleep 0.05
done
[[ -n "$display" ]] || { echo "weston started no XWayland"; exit 1; }
export WAYLAND_DISPLAY=wayland-test DISPLAY="$display" XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
# XWayland starts with its first client: the programs connect once it answers.
for _ in $(seq 600); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo > /dev/null 2>&1 || { echo "XWayland on $display does not answer"; exit 1; }
join_session_bus

# Each program's window must show on XWayland's display.
run_program glutto "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"
window_titled GLUTTO > /dev/null
run_program editor "$scratch" "$build/editor/editor"
window_titled gridsmith > /dev/null
echo "both windows through XWayland on $display"

# A full-screen round trip, asked of weston's window manager as F11 asks it (on weston's
# headless output no key reaches a window): the game fills the output, and comes back at its
# size. Weston puts an X11 window back 32 pixels up and left of where it stood; the place is
# printed, not checked, as the window manager, not the program, decides it.
game=$(window_titled GLUTTO)
read -r x y width height < <(client "$game")
wmctrl -i -r "$game" -b add,fullscreen
wait_for "client $game" "0 0 1024 768"
wmctrl -i -r "$game" -b remove,fullscreen
wait_until '[[ "$(client "$game" | cut -d " " -f 3,4)" == "657 500" ]]'
read -r back_x back_y _ _ < <(client "$game")
echo "full screen and back through XWayland: the game at $width x $height from ($x, $y), then from ($back_x, $back_y)"
