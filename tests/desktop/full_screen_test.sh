#!/usr/bin/env bash
# The game full screen under a real window manager (openbox on Xvfb), read from the screen's
# pixels: F11 shows the whole stage scaled to the largest size that fits a 1920 by 1200 screen
# (2.4 times, its height filled), centred on the board's green, with the pictures drawn for the
# next density up and made smaller;
# a click starts play there, keys reach the game, the board is drawn in whole pixels, the
# chooser opens over the game and comes back over it after a click on the board, and F11
# again gives the window back at its place and size, as it was, pixel for pixel.
#   full_screen_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_desktop 1920x1200
run_program glutto "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"

geometry() { xdotool getwindowgeometry "$1" | sed -n 's/^ *\(Position\|Geometry\): \([0-9,x]*\).*/\2/p' | tr '\n' ' '; }
game=$(window_titled GLUTTO)
xdotool windowmove "$game" 120 90
sleep 0.5
before=$(geometry "$game")
"$probe" window "$game" "$scratch/windowed.png"

xdotool key F11
# 657 by 500 at 2.4 times its size, centred: from (171, 0), 1577 by 1200, on green left and right.
wait_for "'$probe' box 008000" "171 0 1577 1200"
# The title panel's picture is the one drawn for three times the density made smaller, not each
# pixel stretched: many of its 2 by 2 blocks are of more than one colour.
mixed=$("$probe" blocks 171 0 1577 576 2)
[ "$mixed" -gt 1000 ] || fail "the title panel is its small picture doubled ($mixed mixed blocks)"
start_button=$("$probe" colour 939 509)

# «старт», at (320, 212) of the window, clicked at its place on the screen: the panels slide
# away and the board shows.
xdotool mousemove 939 509 click 1
# The pointer moved aside, so the button shows unhovered when the menu is back.
xdotool mousemove 50 600
wait_until "[[ \$('$probe' colour 939 509) != '$start_button' ]]"
# Esc, a key, brings the menu back.
xdotool key Escape
wait_for "'$probe' colour 939 509" "$start_button"

# «выбор карты», at (320, 324) of the window: the chooser opens centred over the full-screen
# game and above it, the board behind it. A click on the board brings the game over the
# chooser; «меню», at (624, 16), puts the chooser away with the map selection and gives the
# menu back, where «выбор карты» brings the chooser back on top. The menu's buttons wait for
# the panels to rest: a click while the bottom panel still slides in does nothing, and the user
# clicks again.
click_map_selection() {
    wait_until "xdotool mousemove 939 778 click 1 mousemove 50 600; sleep 0.3; xdotool search --onlyvisible --name '^save load$'"
}
click_map_selection
window_titled "save load" > /dev/null
wait_until "[[ \$('$probe' colour 960 600) != 008000 ]]"
# The panels slide away meanwhile, and a click on a panel still sliding is the panel's: the
# board is clicked once the top one has gone from (320, 5) of the window.
wait_for "'$probe' colour 939 12" "008000"
chooser_centre=$("$probe" colour 960 600)
xdotool mousemove 179 12 click 1
wait_for "'$probe' colour 960 600" "008000"
xdotool mousemove 1669 38 click 1 mousemove 50 600
wait_until "! xdotool search --onlyvisible --name '^save load$'"
wait_for "'$probe' colour 939 509" "$start_button"
click_map_selection
wait_for "'$probe' colour 960 600" "$chooser_centre"
wait_for "'$probe' colour 939 12" "008000"
xdotool mousemove 1669 38 click 1 mousemove 50 600
wait_for "'$probe' colour 939 509" "$start_button"

xdotool key F11
# The window manager gives the window back its place and size in its own time.
wait_for "geometry $game" "$before"
after=$(geometry "$game")
# As it was, pixel for pixel: its pictures read again for the window's own density.
wait_for "'$probe' differs $game '$scratch/windowed.png'" "0"
echo "full screen at 2.4 times the size, centred, its height filled; a click and a key worked; the window came back at $after, as it was"
