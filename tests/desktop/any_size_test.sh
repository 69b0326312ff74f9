#!/usr/bin/env bash
# Both programs at sizes a user gives them, under openbox, with a real pointer (xdotool), read
# from the screen's pixels: the game resized to 1314 by 1000 shows its stage twice its size,
# and a click on «старт» there starts play; maximised, the stage fills the window's height;
# full screen, a real double click on the strip gives the window back. The editor resized to
# twice its size: a click paints the cell under the pointer.
#   any_size_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_desktop 1920x1200

run_program glutto "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"
game=$(window_titled GLUTTO)
xdotool windowmove "$game" 40 40
xdotool windowsize "$game" 1314 1000
wait_until "[[ \$(client $game | cut -d' ' -f3-) == '1314 1000' ]]"
read -r x y w h <<< "$(client "$game")"
sleep 0.5
# The stage at twice its size fills the window: its corners are the panels', not the green.
[[ "$("$probe" colour $((x + 4)) $((y + 4)))" != 008000 ]] || fail "the top panel is not in the corner"
[[ "$("$probe" colour $((x + w - 4)) $((y + h - 4)))" != 008000 ]] || fail "the bottom panel is not in the corner"
# «старт» at (320, 212) of the stage, twice as far in: the panels slide away and the board shows.
start=$("$probe" colour $((x + 640)) $((y + 424)))
xdotool mousemove $((x + 640)) $((y + 424)) click 1 mousemove $((x + w - 20)) $((y + h / 2))
wait_until "[[ \$('$probe' colour $((x + 640)) $((y + 424))) != '$start' ]]"
# Esc, and the menu is back: the panels cover the board again.
xdotool key Escape
wait_for "'$probe' colour $((x + 640)) $((y + 424))" "$start"
echo "the game at 1314 by 1000: the stage twice its size, «старт» clicked at its place"

# Maximised by the window manager: the stage fills the window's height, centred on the green.
wmctrl -ir "$game" -b add,maximized_vert,maximized_horz
wait_until "xprop -id $game _NET_WM_STATE | grep -q MAXIMIZED_VERT"
sleep 1
read -r x y w h <<< "$(client "$game")"
[[ "$("$probe" colour $((x + 3)) $((y + h / 2)))" == 008000 ]] || fail "maximised, no green beside the stage"
[[ "$("$probe" colour $((x + w / 2)) $((y + 3)))" != 008000 ]] || fail "maximised, the stage does not reach the top"
[[ "$("$probe" colour $((x + w / 2)) $((y + h - 3)))" != 008000 ]] || fail "maximised, the stage does not reach the bottom"
echo "the game maximised at $w by $h: the stage fills its height"

# Full screen by F11; in play, back by a real double click on the strip below the food
# counter, at (600, 300) of the stage: 2.4 times from (171, 0) on the 1920 by 1200 screen.
xdotool key F11
wait_until "[[ \$(client $game) == '0 0 1920 1200' ]]"
sleep 0.5
xdotool key Tab Return  # «старт», ringed by Tab
sleep 1.5
xdotool mousemove $((171 + 1440)) 720 click --repeat 2 --delay 80 1
wait_until "[[ \$(client $game) != '0 0 1920 1200' ]]"
echo "full screen, and back by a double click on the strip"

run_program editor "$scratch" "$build/editor/editor"
editor=$(window_titled gridsmith)
xdotool windowmove "$editor" 40 40
read -r x y w h <<< "$(client "$editor")"
xdotool windowsize "$editor" $((2 * w)) $((2 * h))
wait_until "[[ \$(client $editor | cut -d' ' -f3) == '$((2 * w))' ]]"
read -r x y w2 h2 <<< "$(client "$editor")"
sleep 0.5
# The menu bar keeps its height; below it the client area, 676 by 500, at the scale that fits.
menu=$((h - 500))
scale=$(awk -v w="$w2" -v h="$h2" -v m="$menu" 'BEGIN { a = w / 676; b = (h - m) / 500; print a < b ? a : b }')
cell_x=$(awk -v s="$scale" -v x="$x" 'BEGIN { printf "%d", x + (5 * 25 + 12) * s }')
cell_y=$(awk -v s="$scale" -v y="$y" -v m="$menu" 'BEGIN { printf "%d", y + m + (7 * 25 + 12) * s }')
before=$("$probe" colour "$cell_x" "$cell_y")
xdotool key 1
xdotool mousemove "$cell_x" "$cell_y" click 1 mousemove $((x + w2 - 5)) $((y + h2 - 5))
wait_until "[[ \$('$probe' colour $cell_x $cell_y) != '$before' ]]"
echo "the editor at $w2 by $h2 (the board $scale times): a click painted cell (5, 7)"
