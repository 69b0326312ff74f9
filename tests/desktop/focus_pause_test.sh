#!/usr/bin/env bash
# Play pauses as it does on Esc when another program takes the keyboard, under a real window
# manager (openbox): a window of another program activated, and the game minimised. The
# panels slide in over the board, and P on the board goes on playing, as Esc does.
#   focus_pause_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_game_on_desktop
# Where «старт» stands on the top panel: the board's green there while the panels are away.
board_shows() { [[ "$("$probe" colour $((left + 320)) $((top + 212)))" == 008000 ]]; }
playing() { wait_until board_shows; }
paused() { wait_until "! board_shows"; }

xdotool mousemove $((left + 320)) $((top + 212)) click 1  # «старт»
playing
run_program other "$scratch" xmessage -geometry +600+600 "another program"
# xmessage names its window in WM_NAME alone: it is found by its class.
other=""
for _ in $(seq 100); do
    other=$(xdotool search --onlyvisible --class Xmessage 2> /dev/null | head -1 || true)
    [[ -n "$other" ]] && break
    sleep 0.1
done
[[ -n "$other" ]] || fail "the other program's window never showed"
focus_window "$other"
paused || fail "another program took the keyboard and play went on"
focus_window "$game"
sleep 0.5
board_shows && fail "play went on by itself when the game had the keyboard back"
xdotool key p
playing || fail "P did not go on playing after the pause"
xdotool key p
paused || fail "P did not pause"
xdotool key Escape
playing
xdotool windowminimize --sync "$game"
sleep 1
xdotool windowactivate --sync "$game" 2> /dev/null || xdotool windowmap --sync "$game"
focus_window "$game"
sleep 0.5
board_shows && fail "the game minimised in play went on playing"
echo "another program's window, P and a minimise each paused play, and P went on"
