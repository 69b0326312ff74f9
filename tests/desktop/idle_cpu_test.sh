#!/usr/bin/env bash
# The game waiting in its menu costs next to nothing, whatever the machine's sound: no audio
# driver that opens, SDL's null driver, a sound server that never was, and one that went away
# while the game played through it. All four games and a bare Qt window run side by side on
# one X server over the same seconds; each game may take at most a tenth of a core more than
# the bare window. A thread that spins takes a whole core. A fifth game plays its music into
# a device that is open (SDL's file driver, at the pace of a sound card): the music's synthesis
# costs it a little, and it may take at most a quarter of a core more than the bare window.
#   idle_cpu_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
source "$(dirname "$0")/../sound/pulse_server.sh"
start_x_server 1024x768
trap 'status=$?; stop_server; stop_x_server "$status"' EXIT
hz=$(getconf CLK_TCK)
seconds=5

# Each program runs in a data folder of its own.
#   run <name> <program> [environment...]
declare -A pid_of
run() {
    local name="$1" program="$2"
    shift 2
    mkdir -p "$scratch/$name"
    cp -r "$build/data/." "$scratch/$name/"
    run_program "$name" "$scratch/$name" env "$@" "$program"
    pid_of[$name]=${pids[-1]}
}
report() {
    echo "$1"
    exit 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_server gone > /dev/null
run gone "$build/game/glutto" SDL_AUDIODRIVER=pulseaudio
window_titled GLUTTO > /dev/null
# The game is a client of the server once the sound module has opened its device.
for _ in $(seq 200); do
    [[ -n "$(pactl list short clients 2> /dev/null | grep -v pactl)" ]] && break
    sleep 0.05
done
[[ -n "$(pactl list short clients 2> /dev/null | grep -v pactl)" ]] ||
    report "the game never became a client of the sound server"
stop_server

run none "$build/game/glutto" SDL_AUDIODRIVER=nosuchdriver
run dummy "$build/game/glutto" SDL_AUDIODRIVER=dummy
run never "$build/game/glutto" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$scratch/no-server"
run playing "$build/game/glutto" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
run bare "$build/tests/bare_window"
# All five games' windows are shown.
shown_games() { xdotool search --onlyvisible --name '^GLUTTO$' 2> /dev/null | wc -l; }
for _ in $(seq 600); do (($(shown_games) >= 5)) && break; sleep 0.05; done
(($(shown_games) >= 5)) || report "only $(shown_games) of the five games showed a window"
window_titled bare > /dev/null
# The sound module is made after the first frame: the games settle before they are measured.
sleep 2

names=(bare none dummy never gone playing)
declare -A before
for name in "${names[@]}"; do
    kill -0 "${pid_of[$name]}" 2> /dev/null || report "$name ended before it was measured"
    before[$name]=$(cpu_ticks "${pid_of[$name]}")
done
sleep "$seconds"
declare -A used
for name in "${names[@]}"; do
    used[$name]=$(($(cpu_ticks "${pid_of[$name]}") - before[$name]))
done
allowed=$((used[bare] + hz * seconds / 10))
for name in "${names[@]}"; do
    echo "$name: ${used[$name]} ticks of CPU in $seconds s (at $hz ticks a second)"
done
for name in none dummy never gone; do
    ((used[$name] <= allowed)) ||
        report "the game with sound \"$name\" took ${used[$name]} ticks, over the $allowed allowed"
done
playing_allowed=$((used[bare] + hz * seconds / 4))
((used[playing] <= playing_allowed)) ||
    report "the game playing its music took ${used[playing]} ticks, over the $playing_allowed allowed"
echo "no soundless game took more than a tenth of a core over the bare window's ${used[bare]} ticks, nor the playing one more than a quarter of a core"
