#!/usr/bin/env bash
# A board tried in the game from the editor, under a real window manager (openbox on Xvfb): F5
# in the editor opens the game over it on the board as it stands, unsaved change and all; the
# editor stays usable meanwhile, F5 again brings the same game to the front, and «играть» on
# the menu bar starts it as F5 does. The game closed or killed gives the editor the keys back
# with its board as it was, the editor closed closes the game, and nothing is left written:
# the map's private folder is gone and the player's config and save are as they were.
#   trial_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_desktop 1024x768
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The player's own folder: a config of a speed and grade of the player's own, and a save.
printf ' 3 \r\n 150 \r\n 2 \r\n' > "$scratch/config.qxc"
printf ' 2 \r\n' > "$scratch/save.qxs"
players_files() { md5sum "$scratch/config.qxc" "$scratch/save.qxs"; }
before=$(players_files)
trials() { find "$XDG_RUNTIME_DIR" -mindepth 1 -maxdepth 1 | wc -l; }
# The games the editor started: its own children, whatever else runs on the machine.
games() { pgrep -c -P "$editor_pid" -f -- "--trial" || true; }
active_is() { [[ "$(xdotool getactivewindow 2> /dev/null)" == "$1" ]]; }

run_program editor "$scratch" env SDL_AUDIODRIVER=dummy "$build/editor/editor" "$scratch/1.qxm"
editor_pid=${pids[-1]}
editor=$(window_titled "1.qxm — gridsmith")
focus_window "$editor"
# A key writes once it has been held for a cursor step (100 ms).
hold() { xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"; }
# The wall tool, along the top wall to the third cell, and down onto the food below it: a change
# not saved, and the level can still be played.
for key in 1 Right Right Down; do hold "$key"; done
window_titled "*1.qxm — gridsmith" > /dev/null

xdotool key F5
game=$(window_titled GLUTTO)
wait_until "active_is $game"
[[ "$(trials)" == 1 ]] || fail "the trial's map is not in one private folder of its own"
[[ "$(games)" == 1 ]] || fail "F5 started $(games) games"
read -r left top _ _ <<< "$(client "$game")"
# Play starts on the board as the editor had it: once the panels are away, the floor's green
# shows by the food of cell (3, 1), and the wall written over the food of cell (2, 1) is no
# floor.
wait_for "\"$probe\" colour $((left + 320)) $((top + 212))" 008000
wait_for "\"$probe\" colour $((left + 3 * 25 + 3)) $((top + 25 + 3))" 008000
[[ "$("$probe" colour $((left + 2 * 25 + 3)) $((top + 25 + 3)))" != 008000 ]] ||
    fail "the game plays the map as saved, not the board as the editor has it"

# The editor goes on working while the game runs, and F5 there brings the same game back.
focus_window "$editor"
hold Up
window_titled "*1.qxm — gridsmith" > /dev/null
xdotool key F5
wait_until "active_is $game"
[[ "$(games)" == 1 ]] || fail "F5 with a trial running started another game"

# The game closed by its window's close (Alt+F4 in openbox): the editor has the keys again,
# its board still unsaved, and the trial left nothing.
xdotool key alt+F4
wait_until "! xdotool search --name '^GLUTTO$' > /dev/null"
wait_until "active_is $editor"
wait_for trials 0
[[ "$(title_of "$editor")" == "*1.qxm — gridsmith" ]] || fail "the editor's title is $(title_of "$editor")"

# «играть» on the menu bar, clicked with the pointer, starts the game as F5 does; killed, the
# game leaves nothing either.
read -r editor_left editor_top _ _ <<< "$(client "$editor")"
xdotool mousemove $((editor_left + 142)) $((editor_top + 9)) click 1
game=$(window_titled GLUTTO)
pkill -KILL -P "$editor_pid" -f -- "--trial"
wait_for trials 0
wait_for games 0

# The editor closed while a trial runs closes the game as its close box would.
focus_window "$editor"
xdotool key F5
game=$(window_titled GLUTTO)
focus_window "$editor"
for _ in $(seq 10); do
    [[ "$(title_of "$editor")" == "1.qxm — gridsmith" ]] && break
    xdotool key ctrl+z
    sleep 0.2
done
[[ "$(title_of "$editor")" == "1.qxm — gridsmith" ]] || fail "undo did not bring the saved board back"
xdotool key alt+F4
wait_until "! kill -0 $editor_pid"
wait_for games 0
wait_for trials 0
[[ "$(players_files)" == "$before" ]] || fail "the trial changed the player's config or save"
echo "F5 played the unsaved board over the editor, raised it again, and left nothing behind"
