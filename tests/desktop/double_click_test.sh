#!/usr/bin/env bash
# A real pointer's double click on «выбор карты» (two clicks 150 ms apart, through the X
# server, under openbox): the chooser opens and the second click, which comes while the panels
# slide, changes nothing: they slide away as after one click, and the board's cleared green
# shows where «старт» was (had the second click turned them, the menu would be back under the
# chooser, and «старт» there would start a level that never moves while the chooser waits
# behind the game). Once the chooser is closed, «старт» and the arrows play: the board changes
# as the player walks.
#   double_click_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_game_on_desktop
# «выбор карты» near its lower edge, where the second click still finds it as the bottom panel
# slides down, and «старт» on the top panel, in the window's own pixels.
xdotool mousemove $((left + 320)) $((top + 350)) click --repeat 2 --delay 150 1
chooser=$(window_titled "save load")
sleep 1.5  # the slide, had the second click turned it, would be over
[[ "$("$probe" colour $((left + 320)) $((top + 212)))" == 008000 ]] ||
    fail "the second click of a double click on «выбор карты» brought the menu back"
xdotool windowactivate --sync "$chooser" key --clearmodifiers Escape
wait_until "! xdotool search --onlyvisible --name '^save load$'"
sleep 1.5
xdotool mousemove $((left + 320)) $((top + 212)) click 1
sleep 1.5
"$probe" window "$game" "$scratch/before.png"
for key in Right Down Left Up; do
    xdotool key "$key"
    sleep 0.4
done
changed=$("$probe" differs "$game" "$scratch/before.png")
[[ "$changed" -gt 0 ]] || fail "after the double click, the chooser closed and «старт», the arrows moved nothing"
echo "the board changed in $changed pixels as the player walked"
