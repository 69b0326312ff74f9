#!/usr/bin/env bash
# Measures both programs as a user runs them, in a session bus of their own, with public tools
# only, side by side with a bare Qt window of the game's size that this script builds itself
# (and the same window with a line of text):
# - the time from the start of the process to its first shown window (xdotool), the median
#   and the slowest of 15 starts after a first one, the programs and the bare window taking
#   turns on one display (the bare window's own time varies by a third from run to run on a
#   shared machine);
#   glutto once with no audio and once through a private PulseAudio server;
# - resident memory, the start-up's peak and CPU (/proc): the editor idle, glutto idle in the menu, and glutto
#   playing a level with music for 60 s, its tracks cut short so that the music changes track
#   at least twice meanwhile;
# - where glutto's start goes: the steps it tells on its "glutto.startup" logging category,
#   the median of 7 starts through the sound server, each from the one before;
# - the CPU glutto takes playing on a 3840 x 2160 screen under openbox, in its window at the
#   designed size and then full screen, the stage drawn 4.32 times as large.
# - the thumbnailer's start, drawing and exit, for a 256-pixel picture of the first level,
#   beside a bare QtGui program that writes a PNG of that size: the median of 41 runs each,
#   taking turns.
#   bench/measure_programs.sh <build folder> [starts|memory|steps|scaled|thumbnail]    all parts when none is named
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build}" && pwd)"
part="${2:-all}"
hz=$(getconf CLK_TCK)
scratch=$(mktemp -d)
chmod 755 "$scratch"
server_pid=""
xvfb=""
large_xvfb=""
window_manager=""
bus=""
cleanup() {
    stop_server
    [[ -n "$window_manager" ]] && kill "$window_manager" 2> /dev/null || true
    [[ -n "$large_xvfb" ]] && kill "$large_xvfb" 2> /dev/null || true
    [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null || true
    [[ -n "$bus" ]] && kill "$bus" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
log="$scratch/log"
# The size and place the programs keep between runs go to a folder of the run's own.
export XDG_CONFIG_HOME="$scratch/config"

# shellcheck source=../tests/sound/pulse_server.sh
source "$here/../tests/sound/pulse_server.sh"

bare="$scratch/bare_window"
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$bare" "$here/bare_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)

display=:$((90 + RANDOM % 100))
# Never reset: a server resets when its last client leaves, as every measured program does,
# and the next start would wait for the reset or be refused during it.
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done
# A session bus of its own, as a desktop session has: the toolkit talks to it at start-up.
start_session_bus "$scratch/bus"
bus=$bus_pid
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
start_server bench > /dev/null

# The data the programs run in: a copy, so nothing the tests read changes.
data="$scratch/data"
cp -r "$build/data" "$data"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# The most the process has held at once so far (VmHWM): at start-up, the start-up's peak.
peak_mb() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# Starts a program in the data directory; prints its pid and the ms until its window showed.
#   launch <program> <window title> <SDL audio driver: pulseaudio, disk or none> [argument...]
launch() {
    local program="$1" title="$2" audio="$3"
    shift 3
    local start pid
    start=$(now_ms)
    (cd "$data" && SDL_AUDIODRIVER="$audio" SDL_DISKAUDIOFILE=/dev/null exec "$program" "$@" > /dev/null 2> "$log") &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" > /dev/null 2>&1; do
        kill -0 "$pid" 2> /dev/null || { echo "$program ended at start: $(cat "$log")" >&2; exit 1; }
        sleep 0.002
    done
    echo "$pid $(($(now_ms) - start))"
}

stop() { kill "$1"; wait "$1" 2> /dev/null || true; }

# CPU share of one core over `seconds`.
cpu_share() {
    local pid="$1" seconds="$2" before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / (hz * s)}'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
slowest() { sort -n | tail -1; }

measure_starts() {
# Fifteen rounds; in each, every program starts once, shows its window and is stopped. Each
# round begins one program further on, so that no program always follows the same one: in a
# fixed order, glutto through the sound server, always started right after glutto without
# audio, took 1.42 times the bare window against 1.30 for the other.
# A first round before the fifteen is told apart: each program's first start reads its files,
# libraries and fonts from the disk, where every later one finds them in memory.
declare -A starts first
# The bare window with a line of text tells what the toolkit's fonts cost any window with text,
# which the plain one never loads.
runs=("bare|$bare|bare|none" "bare, a line of text|$bare|bare text|none|text"
      "editor|$build/editor/editor|gridsmith|none"
      "glutto, no audio|$build/game/glutto|GLUTTO|none"
      "glutto, sound server|$build/game/glutto|GLUTTO|pulseaudio")
for round in $(seq -1 14); do
    for turn in "${!runs[@]}"; do
        IFS='|' read -r name program title audio argument <<< "${runs[$(((round + 1 + turn) % ${#runs[@]}))]}"
        read -r pid ms < <(launch "$program" "$title" "$audio" ${argument:+"$argument"})
        if ((round < 0)); then
            first[$name]=$ms
        else
            starts[$name]+="$ms "
        fi
        sleep 0.3
        stop "$pid"
    done
done
bare_median=$(tr ' ' '\n' <<< "${starts[bare]}" | grep . | median)
echo "first window, a first start, then 15 starts taking turns on one display:"
printf '  %-22s %8s %8s %8s %8s %8s\n' program first median slowest ratio slowest/median
for run in "${runs[@]}"; do
    IFS='|' read -r name _ <<< "$run"
    times=$(tr ' ' '\n' <<< "${starts[$name]}" | grep .)
    m=$(median <<< "$times")
    s=$(slowest <<< "$times")
    printf '  %-22s %6s ms %6s ms %6s ms %8s %14s\n' "$name" "${first[$name]}" "$m" "$s" \
        "$(awk -v a="$m" -v b="$bare_median" 'BEGIN {printf "%.2f", a / b}')" \
        "$(awk -v a="$s" -v b="$m" 'BEGIN {printf "%.2f", a / b}')"
done
}

measure_memory() {
read -r pid _ < <(launch "$build/editor/editor" gridsmith none)
sleep 1
echo "editor: resident memory $(rss_mb "$pid") MB, idle CPU $(cpu_share "$pid" 10)%"
stop "$pid"

# Without a device: no driver that opens, SDL's null driver, and a server that never was.
for audio in none dummy never; do
    if [[ "$audio" == never ]]; then
        read -r pid _ < <(PULSE_SERVER="unix:$scratch/no-server" launch "$build/game/glutto" GLUTTO pulseaudio)
    else
        read -r pid _ < <(launch "$build/game/glutto" GLUTTO "$audio")
    fi
    sleep 2
    echo "glutto without sound ($audio): start-up's peak $(peak_mb "$pid") MB, resident memory $(rss_mb "$pid") MB, idle in the menu $(cpu_share "$pid" 10)% CPU"
    stop "$pid"
done

# Tracks of the same instruments, a few bars long: the intro and the first verse of each song.
songs="$scratch/songs"
mkdir -p "$songs"
for song in "$here"/../tools/music/*.txt; do
    sed -E 's/^song .*/song intro verse/' "$song" > "$songs/$(basename "$song")"
done
"$build/tools/make_music" "$data/music" "$songs"/*.txt > "$scratch/tracks"
echo "short tracks: $(awk '{printf "%s%s %s s", sep, $1, $2; sep = ", "}' "$scratch/tracks")"

read -r pid _ < <(launch "$build/game/glutto" GLUTTO pulseaudio)
sleep 1
echo "glutto with music: start-up's peak $(peak_mb "$pid") MB, resident memory $(rss_mb "$pid") MB, idle in the menu $(cpu_share "$pid" 10)% CPU"
# Start the level and walk: the start button, then a turn every second, for 60 s.
window=$(xdotool search --onlyvisible --name '^GLUTTO$' | head -1)
xdotool mousemove --window "$window" 320 210 click 1
sleep 1.5
( for _ in $(seq 15); do for key in Right Down Left Up; do xdotool key "$key"; sleep 1; done; done ) &
keys=$!
peak=0
before=$(cpu_ticks "$pid")
for _ in $(seq 60); do
    sleep 1
    peak=$(awk -v a="$peak" -v b="$(rss_mb "$pid")" 'BEGIN {print (b > a ? b : a)}')
done
after=$(cpu_ticks "$pid")
wait "$keys"
echo "glutto playing with music for 60 s: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / (hz * 60)}')% CPU," \
    "resident memory $(rss_mb "$pid") MB at the end, at most $peak MB"
stop "$pid"
}

measure_steps() {
    local steps="$scratch/steps"
    : > "$steps"
    for _ in 1 2 3 4 5 6 7; do
        read -r pid ms < <(QT_LOGGING_RULES="glutto.startup=true" launch "$build/game/glutto" GLUTTO pulseaudio)
        for _ in $(seq 100); do grep -q "sound module" "$log" && break; sleep 0.05; done
        stop "$pid"
        sed -n 's/^glutto.startup: \(.*\): \([0-9]*\) ms$/\1|\2/p' "$log" >> "$steps"
        echo "window shown (xdotool)|$ms" >> "$steps"
    done
    echo "where glutto's start goes, median of 7 starts (ms since main, each step from the one before):"
    local previous=0 name
    for name in "main" "application and display" "fonts" "window made" "pictures and config" \
        "shown" "first frame" "strip captions" "sound module" "game controllers"; do
        local at
        at=$(awk -F'|' -v n="$name" '$1 == n {print $2}' "$steps" | median)
        printf '  %-26s %5s ms  (+%s)\n' "$name" "$at" $((at - previous))
        previous=$at
    done
    echo "  from the process's start to its window on the screen: median $(awk -F'|' '$1 == "window shown (xdotool)" {print $2}' "$steps" | median) ms"
}

# Glutto's CPU share over rounds of play: in each, «старт» clicked where the stage shows it,
# the player walked for 4 s, a turn every 250 ms, then Esc; a level lost (its message box
# waiting) is answered. Only the walking is counted.
#   playing_cpu PID WINDOW ROUNDS
playing_cpu() {
    local pid="$1" window="$2" rounds="$3" ticks=0 keys
    read -r width height < <(xdotool getwindowgeometry "$window" | awk -F'[ x]+' '/Geometry/ {print $3, $4}')
    # The stage's «старт», at (320, 210) of its 657 x 500, where the window shows it.
    read -r x y < <(awk -v w="$width" -v h="$height" 'BEGIN {
        s = (w / 657 < h / 500) ? w / 657 : h / 500
        printf "%d %d", (w - 657 * s) / 2 + 320 * s, (h - 500 * s) / 2 + 210 * s }')
    for _ in $(seq "$rounds"); do
        xdotool mousemove --window "$window" "$x" "$y" click 1
        sleep 1.5
        ( for _ in $(seq 4); do
            for key in Right Down Left Up; do xdotool key "$key"; sleep 0.25; done
        done ) &
        keys=$!
        local before after
        before=$(cpu_ticks "$pid")
        sleep 4
        after=$(cpu_ticks "$pid")
        wait "$keys"
        ticks=$((ticks + after - before))
        if (($(xdotool search --onlyvisible --name '^GLUTTO$' | wc -l) > 1)); then
            xdotool key Return
        else
            xdotool key Escape
        fi
        sleep 1.5
    done
    awk -v t="$ticks" -v hz="$hz" -v s=$((4 * rounds)) 'BEGIN {printf "%.2f", 100 * t / (hz * s)}'
}

measure_scaled_play() {
    local ready="$scratch/large-display" number=""
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3> "$ready" > /dev/null 2>&1 &
    large_xvfb=$!
    for _ in $(seq 200); do
        number=$(head -n 1 "$ready" 2> /dev/null || true)
        [[ -n "$number" ]] && DISPLAY=":$number" xdpyinfo > /dev/null 2>&1 && break
        sleep 0.05
    done
    local small_display="$DISPLAY"
    export DISPLAY=":$number"
    openbox > /dev/null 2>&1 &
    window_manager=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.05
    done
    local pid window scale1 full geometry
    read -r pid _ < <(launch "$build/game/glutto" GLUTTO none)
    window=$(xdotool search --onlyvisible --name '^GLUTTO$' | head -1)
    sleep 1
    scale1=$(playing_cpu "$pid" "$window" 5)
    xdotool windowactivate --sync "$window" key F11
    sleep 2
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
    full=$(playing_cpu "$pid" "$window" 5)
    stop "$pid"
    export DISPLAY="$small_display"
    echo "glutto playing on a 3840 x 2160 screen, no audio, 5 rounds of 4 s walking each:"
    echo "  in its window at the designed size: ${scale1}% CPU"
    echo "  full screen ($geometry): ${full}% CPU, $(awk -v a="$full" -v b="$scale1" 'BEGIN {printf "%.2f", a / b}') times as much"
}

measure_thumbnail() {
    local own="$scratch/thumbnail.times" bare="$scratch/bare-png.times"
    : > "$own"
    : > "$bare"
    for _ in $(seq 41); do
        local start
        start=$(date +%s%N)
        env -u DISPLAY "$build/game/glutto-thumbnailer" -s 256 "$build/data/1.qxm" "$scratch/t.png"
        echo $((($(date +%s%N) - start) / 1000)) >> "$own"
        start=$(date +%s%N)
        env -u DISPLAY "$build/tests/bare_png" 256 "$scratch/b.png" 2> /dev/null
        echo $((($(date +%s%N) - start) / 1000)) >> "$bare"
    done
    local mine theirs
    mine=$(median < "$own")
    theirs=$(median < "$bare")
    echo "the thumbnailer, 256 pixels of level 1, start to exit (median of 41):"
    echo "  glutto-thumbnailer: ${mine} µs; a bare QtGui program writing a PNG: ${theirs} µs;" \
        "$(awk -v a="$mine" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}') times as long"
}

case "$part" in
    starts) measure_starts ;;
    memory) measure_memory ;;
    steps) measure_steps ;;
    scaled) measure_scaled_play ;;
    thumbnail) measure_thumbnail ;;
    *)
        measure_starts
        measure_memory
        measure_steps
        measure_scaled_play
        measure_thumbnail
        ;;
esac
