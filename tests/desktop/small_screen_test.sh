#!/usr/bin/env bash
# On a small screen (1024 by 600, a netbook's) under a real window manager, at 100 % and at
# 125 %, where the windows' designed size is taller than the screen, both programs' windows lie
# wholly on the screen, frame and all: the game's last board rows and the editor's lower tools
# are not hidden below its edge, the windows opening scaled down to fit where they must.
#   small_screen_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_x_server 1024x600
start_window_manager openbox
cp -r "$build/data/." "$scratch/"

# Fails unless window $1 ($2 its title), with the frame the window manager gave it, lies on the
# 1024 by 600 screen; waits for the window to settle first.
on_screen() {
    local left top width height extents l r t b x y w h
    for _ in $(seq 40); do
        # The client's own area, and the frame the window manager gives it around that.
        read -r x y w h <<< "$(client "$1")"
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= //p' | tr -d ' ')
        IFS=, read -r l r t b <<< "${extents:-0,0,0,0}"
        left=$((x - l))
        top=$((y - t))
        width=$((w + l + r))
        height=$((h + t + b))
        if ((left >= 0 && top >= 0 && left + width <= 1024 && top + height <= 600)); then
            echo "\"$2\" lies on the screen: frame at $left,$top, $width by $height"
            return 0
        fi
        sleep 0.1
    done
    echo "\"$2\" hangs off the 1024 by 600 screen: frame at $left,$top, $width by $height"
    exit 1
}

for scale in 1 1.25; do
    run_program "glutto-$scale" "$scratch" env SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR="$scale" \
        "$build/game/glutto"
    on_screen "$(window_titled GLUTTO)" "GLUTTO at $scale"
    kill "${pids[-1]}"
    run_program "editor-$scale" "$scratch" env QT_SCALE_FACTOR="$scale" "$build/editor/editor"
    on_screen "$(window_titled gridsmith)" "gridsmith at $scale"
    kill "${pids[-1]}"
    # The windows of one scale are gone before the next opens.
    wait_until "! xdotool search --onlyvisible --name '^(GLUTTO|gridsmith)$'"
done
