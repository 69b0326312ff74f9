#!/usr/bin/env bash
# Runs both programs on a real X server (Xvfb) and reads the titles the window system got:
# each window's title is its caption and nothing more, with no program name added; and each
# main window carries its icon for a taskbar (_NET_WM_ICON) and the class its launcher names
# (StartupWMClass), so a taskbar ties the window to the launcher.
#   window_titles_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_x_server 1024x768
cp -r "$build/data/." "$scratch/"

# Fails unless window $1 ($2 its title) carries an icon of 16 by 16 pixels or more.
has_icon() {
    local icon
    icon=$(xprop -id "$1" _NET_WM_ICON 2> /dev/null || true)
    if [[ "$icon" != *"Icon (16 x 16)"* ]]; then
        echo "the window \"$2\" carries no icon"
        exit 1
    fi
}
# Fails unless window $1 ($2 its title) is tied to the launcher $3: the class of its WM_CLASS
# is the launcher's StartupWMClass, as a taskbar matches them.
has_launcher() {
    local class wanted
    class=$(xprop -id "$1" WM_CLASS 2> /dev/null | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../install/$3.desktop")
    if [[ -z "$wanted" || "$class" != "$wanted" ]]; then
        echo "the window \"$2\" has the class \"$class\"; its launcher $3 names \"$wanted\""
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

run_program glutto "$scratch" env SDL_AUDIODRIVER=dummy "$build/game/glutto"
game=$(window_titled GLUTTO)
has_icon "$game" GLUTTO
has_launcher "$game" GLUTTO io.github.glutto.Glutto
options=$(click_for "$game" 552 324 "опции")  # «опции» on the bottom panel
has_launcher "$options" "опции" io.github.glutto.Glutto
game=$(click_for "$options" 304 104 GLUTTO)    # «назад»
click_for "$game" 320 324 "save load" > /dev/null  # «выбор карты»

run_program editor "$scratch" "$build/editor/editor"
editor=$(window_titled gridsmith)
has_icon "$editor" gridsmith
has_launcher "$editor" gridsmith io.github.glutto.GluttoEditor
spray=$(click_for "$editor" 95 10 spray)  # the menu bar's third item, «spray»
xdotool windowmove "$spray" 700 0  # with no window manager it opened over the menu bar
sleep 0.2
click_for "$editor" 14 10 "save-load" > /dev/null  # its first, «file»
echo "every window's title is its caption, and the main windows carry their icons"
