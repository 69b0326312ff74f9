#!/usr/bin/env bash
# On a Wayland desktop, which runs XWayland for X11 programs, both programs show their windows
# through XWayland, where the window manager keeps them at their fixed size and where they
# stand: a private weston, headless, with its XWayland, and a session as such a desktop sets
# it (WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE=wayland). Left to itself, the toolkit would
# take Wayland as soon as it finds a compositor.
#   wayland_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
# shellcheck source=../support/session_bus.sh
source "$(dirname "$0")/../support/session_bus.sh"
scratch=$(mktemp -d)
pids=()
weston=""
finish() {
    local status=$?
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    if [[ -n "$weston" ]]; then kill "$weston" 2> /dev/null || true; fi
    if ((status != 0)); then
        for log in "$scratch"/*.log; do
            [ -e "$log" ] || continue
            echo "--- the output of $(basename "$log" .log):"
            cat "$log"
        done
    fi
    rm -rf "$scratch"
}
trap finish EXIT
cp -r "$build/data" "$scratch/data"

export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The log is there before weston runs: on a busy machine the first look may come first.
: > "$scratch/weston.log"
weston --backend=headless-backend.so --xwayland --socket=wayland-test --no-config \
    --idle-time=0 --width=1024 --height=768 > "$scratch/weston.log" 2>&1 &
weston=$!
# weston names the X display its XWayland serves once it listens on it.
display=""
for _ in $(seq 600); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$scratch/weston.log")
    [[ -n "$display" ]] && break
    kill -0 "$weston" 2> /dev/null || { echo "weston ended at its start"; exit 1; }
    sleep 0.05
done
[[ -n "$display" ]] || { echo "weston started no XWayland"; exit 1; }
export WAYLAND_DISPLAY=wayland-test DISPLAY="$display" XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
# XWayland starts with its first client: the programs connect once it answers.
for _ in $(seq 600); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo > /dev/null 2>&1 || { echo "XWayland on $display does not answer"; exit 1; }
start_session_bus "$scratch/bus" || exit 1
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS="$bus_address"

# Program $1 (its window titled $2) shows its window on XWayland's display.
shows_through_xwayland() {
    (cd "$scratch/data" && SDL_AUDIODRIVER=dummy exec "$build/$1" > "$scratch/$2.log" 2>&1) &
    pids+=($!)
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "^$2\$" > /dev/null 2>&1 && return
        kill -0 "${pids[-1]}" 2> /dev/null || { echo "$1 ended at its start"; exit 1; }
        sleep 0.05
    done
    echo "$1 showed no window \"$2\" on XWayland ($display)"
    exit 1
}

shows_through_xwayland game/glutto GLUTTO
shows_through_xwayland editor/editor gridsmith
echo "both windows through XWayland on $display"
