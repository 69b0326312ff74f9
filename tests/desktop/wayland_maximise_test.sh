#!/usr/bin/env bash
# Both programs on Wayland itself (QT_QPA_PLATFORM=wayland, Debian's qt6-wayland), on a
# private weston, headless: each main window maximised, as the toolkit's own title bar does it,
# takes the compositor's size with its state and board, and comes back at its size, where a
# window of one fixed size was ended by weston's protocol error.
#   wayland_maximise_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch=$(mktemp -d)
trap 'kill "$weston" 2> /dev/null || true; rm -rf "$scratch"' EXIT
cp -r "$build/data/." "$scratch/"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-maximise --no-config --idle-time=0 \
    --width=1280 --height=992 > "$scratch/weston.log" 2>&1 &
weston=$!
for _ in $(seq 600); do
    [[ -S "$XDG_RUNTIME_DIR/wayland-maximise" ]] && break
    kill -0 "$weston" 2> /dev/null || { cat "$scratch/weston.log"; echo "weston ended at its start"; exit 1; }
    sleep 0.05
done
cd "$scratch"
status=0
# In a sanitized build the Wayland client library and the toolkit's Wayland plug-in, unloaded
# at the end, leave allocations of their own unfreed (688 bytes, in no frame of the project's):
# this test checks the windows, and leaves leaks to the rest of the suite.
WAYLAND_DISPLAY=wayland-maximise QT_QPA_PLATFORM=wayland \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$build/tests/wayland_maximise" || status=$?
[[ "$status" -eq 0 ]] || { echo "--- weston:"; cat "$scratch/weston.log"; }
exit "$status"
