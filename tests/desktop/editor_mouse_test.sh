#!/usr/bin/env bash
# The editor painted with a real mouse: X11 pointer events from xdotool through a real X server
# and window manager (openbox on Xvfb), read back from the screen's pixels. The tool's picture
# shows faintly under the pointer before a click and goes when the pointer leaves the board; a
# press shows the tool on its cell at once; one fast move past the board's edge paints every
# cell of the row up to the edge; Ctrl+Z undoes the whole stroke. The menu's windows come up
# over the editor.
#   editor_mouse_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_desktop 1280x800
run_program editor "$scratch" "$build/editor/editor"

editor=$(window_titled gridsmith)
xdotool windowmove "$editor" 100 80
sleep 0.5
read -r left top _ _ <<< "$(client "$editor")"
# The board lies below the menu bar: its first green row, in the middle of its width (the
# cursor's frame is on the first cell).
green=008000 brick=ff0000
board_top=$("$probe" below "$green" $((left + 250)) "$top")
((board_top > top && board_top < top + 60)) || fail "no board below the menu bar (found $board_top)"
# The centre of cell (x, y) on the screen; the centre of a wall's cell is brick.
cx() { echo $((left + 25 * $1 + 12)); }
cy() { echo $((board_top + 25 * $1 + 12)); }
row_of() { "$probe" row "$(cx 0)" "$(cy "$1")" 25 20; }
empty_row=$(printf "$green %.0s" $(seq 19))$green

# The wall tool, by its button beside the board.
xdotool mousemove $((left + 536)) $((board_top + 16)) click 1
sleep 0.3
# Over cell (5, 5) with no button held: the wall's brick shows faintly, the board is still empty.
xdotool mousemove "$(cx 5)" "$(cy 5)"
faint=$green
for _ in $(seq 300); do
    faint=$("$probe" colour "$(cx 5)" "$(cy 5)")
    [[ "$faint" != "$green" ]] && break
    sleep 0.1
done
[[ "$faint" != "$green" && "$faint" != "$brick" ]] || fail "no faint preview under the pointer: $faint"
# Off the board, over the tool buttons, the preview goes.
xdotool mousemove $((left + 536)) $((board_top + 150))
wait_for "'$probe' colour $(cx 5) $(cy 5)" "$green"

# A press on (2, 3) shows the wall there at once, before any move; one move to past the right
# edge paints the row from it to the edge cell; the release ends the stroke.
xdotool mousemove "$(cx 2)" "$(cy 3)" mousedown 1
wait_for "'$probe' colour $(cx 2) $(cy 3)" "$brick"
xdotool mousemove $((left + 560)) "$(cy 3)"
xdotool mouseup 1
walls="$green $green"$(printf " $brick%.0s" $(seq 18))
wait_for "row_of 3" "$walls"
# The whole stroke is one step: Ctrl+Z takes it all back.
xdotool key ctrl+z
wait_for "row_of 3" "$empty_row"
xdotool key ctrl+y
wait_for "row_of 3" "$walls"

# «file» and «spray» bring their windows up with the keys, also when a click on the editor
# has put it over them.
on_top() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'; }
hex() { printf '0x%x' "$1"; }
menu_item() { xdotool mousemove $((left + $1)) $((top + 10)) click 1; }
for item in "15 save-load" "95 spray"; do
    read -r x title <<< "$item"
    menu_item "$x"
    window=$(window_titled "$title")
    wait_for on_top "$(hex "$window")"
    xdotool mousemove $((left + 620)) $((board_top + 485)) click 1  # beside «V 1.0.5»
    wait_for on_top "$(hex "$editor")"
    menu_item "$x"
    wait_for on_top "$(hex "$window")"
    wait_for "xdotool getwindowfocus" "$window"
done
# Under a Russian layout the shortcuts are the keys they are under the Latin one beside it (a
# Russian user has both, as the toolkit expects): Ctrl+Я is
# Ctrl+Z, Ctrl+Ы Ctrl+S (the chooser, for a board with no file), Alt+А the «file» menu.
chooser_closed() {
    focus_window "$(window_titled save-load)"
    xdotool key Escape
    wait_until "! xdotool search --onlyvisible --name '^save-load\$'"
}
chooser_closed
setxkbmap -layout ru,us  # a Russian user's layouts, Russian the one in use
focus_window "$editor"
xdotool key ctrl+Cyrillic_ya
wait_for "row_of 3" "$empty_row"
xdotool key ctrl+Cyrillic_yeru
chooser_closed
focus_window "$editor"
xdotool key alt+Cyrillic_a
window_titled save-load > /dev/null
setxkbmap -layout us
echo "the preview came ($faint) and went; the press showed at once; one fast move past the edge painted (2..19, 3); undo and redo took the stroke whole; «file» and «spray» brought their windows up from behind the editor; under a Russian layout Ctrl+Я undid, Ctrl+Ы and Alt+А opened the chooser"
