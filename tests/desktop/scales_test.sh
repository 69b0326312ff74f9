#!/usr/bin/env bash
# The game at the display scales desktops set (1, 1.25, 1.5 and 2 by QT_SCALE_FACTOR, and 1.25
# and 1.5 by the X resource Xft.dpi, as Xfce, KDE and Cinnamon set it), under
# a real window manager (openbox on Xvfb), read from the screen's pixels as a person sees them:
# the window is the game's size at that scale; Tab rings «старт»; Return starts level 1, and the
# player's sprite stands inside the maze on its start cell, with the wall left of it and the
# floor right of it where the board puts them; F11 shows the same at the full-screen scale,
# the largest that fits the screen, whole or not, and F11 again gives the window back where it
# was.
#   scales_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_desktop 1920x1200
# Device pixels: $1 logical pixels at the scale, rounded down.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 1e-6 }'; }
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }

# The start cell (1, 1) of level 1 at logical origin ($1, $2) and `unit` device pixels per
# logical pixel: the sprite's pixels lie within the cell and fill most of it; the wall's cell
# left of it is not the board's green, and the floor's right of it is.
check_sprite() {
    local x0="$1" y0="$2" unit="$3" box
    # A cell's edge falls between two device pixels at a fractional scale: the first pixel
    # wholly inside it.
    cell() { awk -v o="$1" -v c="$2" -v u="$unit" 'BEGIN { e = o + c * 25 * u; i = int(e);
        printf "%d", (e > i + 1e-6) ? i + 1 : i }'; }
    local left right top bottom
    left=$(cell "$x0" 1) right=$(cell "$x0" 2) top=$(cell "$y0" 1) bottom=$(cell "$y0" 2)
    read -r bx by bw bh <<< "$("$probe" box 008000 "$left" "$top" $(($(cell "$x0" 3) - 1 - left)) $((bottom - 1 - top)))"
    ((bx >= left && by >= top && bx + bw <= right + 1 && by + bh <= bottom + 1)) ||
        fail "at scale $scale: the sprite ($bx $by $bw $bh) is not inside its cell ($left $top to $right $bottom)"
    ((bw * 10 >= (right - left) * 6 && bh * 10 >= (bottom - top) * 6)) ||
        fail "at scale $scale: the sprite ($bw by $bh) does not fill its cell of $((right - left))"
    [[ "$("$probe" colour $(((left + $(cell "$x0" 0)) / 2)) $(((top + bottom) / 2)))" != 008000 ]] ||
        fail "at scale $scale: no wall left of the start cell"
    [[ "$("$probe" colour $(((right + $(cell "$x0" 3)) / 2)) $(((top + bottom) / 2)))" == 008000 ]] ||
        fail "at scale $scale: no floor right of the start cell"
}

for setting in factor:1 factor:1.25 factor:1.5 factor:2 dpi:120 dpi:144; do
    how=${setting%%:*} value=${setting#*:}
    cp "$build/data/config.qxc" "$scratch/"  # as installed, whatever the last round wrote
    if [[ "$how" == dpi ]]; then
        echo "Xft.dpi: $value" | xrdb -merge
        scale=$(awk -v d="$value" 'BEGIN { print d / 96 }')
        run_program "glutto-dpi-$value" "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"
    else
        scale=$value
        run_program "glutto-$scale" "$scratch" env SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR="$scale" \
            "$build/game/glutto"
    fi
    game=$(window_titled GLUTTO)
    xdotool windowmove "$game" 40 60
    sleep 0.5
    read -r x y w h <<< "$(client "$game")"
    near "$w" "$(px 657)" && near "$h" "$(px 500)" ||
        fail "at scale $scale: the window is $w by $h, not $(px 657) by $(px 500)"
    before="$x $y $w $h"

    # Tab rings «старт», at (192, 184) of the top panel: yellow two pixels in from its corner.
    xdotool key Tab
    wait_until "[[ \$('$probe' colour $((x + $(px 194))) $((y + $(px 186)))) == ffff00 ]]"
    # Return starts the level; the panels slide away and the board shows.
    xdotool key Return
    wait_until "[[ \$('$probe' colour $((x + $(px 500) - 2)) $((y + $(px 250)))) != 008000 ]] &&
        [[ \$('$probe' colour $((x + $(px 62))) $((y + $(px 37)))) == 008000 ]]"
    check_sprite "$x" "$y" "$scale"

    # Full screen: the stage at the largest scale that fits the screen, whole or not, centred on
    # a device pixel. In device pixels that is the same at every display scale.
    xdotool key F11
    factor=$(awk 'BEGIN { w = 1920 / 657; h = 1200 / 500; printf "%.6f", w < h ? w : h }')
    ox=$(awk -v f="$factor" 'BEGIN { printf "%d", (1920 - int(657 * f + 0.5)) / 2 }')
    oy=$(awk -v f="$factor" 'BEGIN { printf "%d", (1200 - int(500 * f + 0.5)) / 2 }')
    wait_until "[[ \$(client $game) == '0 0 1920 1200' ]]"
    sleep 0.3
    check_sprite "$ox" "$oy" "$factor"
    xdotool key F11
    wait_until "[[ \$(client $game) == '$before' ]]"
    check_sprite "$x" "$y" "$scale"
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2> /dev/null || true
    echo "at scale $scale ($how $value): the window $w by $h, the ring after Tab, the sprite on its cell in the window and at $factor times full screen, and the window back at $before"
done
