#!/usr/bin/env bash
# Runs both programs on a real X server (Xvfb) and reads the titles the window system got:
# each window's title is its caption and nothing more, with no program name added; and each
# main window carries its icon for a taskbar (_NET_WM_ICON).
#   window_titles_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch=$(mktemp -d)
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=$display
unset QT_QPA_PLATFORM
for _ in $(seq 100); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.05; done
cp -r "$build/data/." "$scratch/"

# The title a window manager shows: the window's _NET_WM_NAME.
title_of() {
    xprop -id "$1" _NET_WM_NAME 2> /dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
# Looks for a shown window whose whole title is $1 for up to $2 tries 50 ms apart; prints its
# id, or fails.
shown_titled() {
    local id
    for _ in $(seq "$2"); do
        for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
            if [[ "$(title_of "$id")" == "$1" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}
# Waits for a shown window whose whole title is $1; prints its id.
window_titled() {
    local title="$1" id
    shown_titled "$title" 600 && return
    echo "no window titled \"$title\"; the shown windows are:" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
        echo "  \"$(title_of "$id")\"" >&2
    done
    exit 1
}
# Fails unless window $1 ($2 its title) carries an icon of 16 by 16 pixels or more.
has_icon() {
    local icon
    icon=$(xprop -id "$1" _NET_WM_ICON 2> /dev/null || true)
    if [[ "$icon" != *"Icon (16 x 16)"* ]]; then
        echo "the window \"$2\" carries no icon"
        exit 1
    fi
}
# Clicks at x, y of the window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Clicks at x, y of a window until a window titled $4 shows, a click a few seconds: on a busy
# machine a click that comes while a window is still being mapped may be lost. Prints its id.
click_for() {
    for _ in 1 2 3 4 5; do
        click "$1" "$2" "$3"
        shown_titled "$4" 60 && return
    done
    window_titled "$4"
}

(cd "$scratch" && SDL_AUDIODRIVER=dummy exec "$build/game/glutto" > /dev/null 2>&1) &
pids+=($!)
game=$(window_titled GLUTTO)
has_icon "$game" GLUTTO
options=$(click_for "$game" 552 324 "опции")  # «опции» on the bottom panel
game=$(click_for "$options" 304 104 GLUTTO)    # «назад»
click_for "$game" 320 324 "save load" > /dev/null  # «выбор карты»

(cd "$scratch" && exec "$build/editor/editor" > /dev/null 2>&1) &
pids+=($!)
editor=$(window_titled gridsmith)
has_icon "$editor" gridsmith
spray=$(click_for "$editor" 95 10 spray)  # the menu bar's third item, «spray»
xdotool windowmove "$spray" 700 0  # with no window manager it opened over the menu bar
sleep 0.2
click_for "$editor" 14 10 "save-load" > /dev/null  # its first, «file»
echo "every window's title is its caption, and the main windows carry their icons"
