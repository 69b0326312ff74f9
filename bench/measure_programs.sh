#!/usr/bin/env bash
# Measures both programs as a user runs them, with public tools only: time from the start of
# the process to its first shown window (xdotool), resident memory after start-up and the CPU
# taken while idle and while playing (/proc). Runs under Xvfb; sound goes to SDL's disk driver
# writing to /dev/null, which plays the music at its real pace, or nowhere at all.
#   bench/measure_programs.sh <build folder>
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
data="$build/data"
hz=$(getconf CLK_TCK)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -f "$log"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

log=$(mktemp)
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# Starts a program in the data directory; prints its pid and the ms until its window showed.
launch() {
    local program="$1" title="$2" audio="$3"
    local start pid
    start=$(now_ms)
    (cd "$data" && SDL_AUDIODRIVER="$audio" SDL_DISKAUDIOFILE=/dev/null exec "$build/$program" > /dev/null 2> "$log") &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" > /dev/null 2>&1; do
        kill -0 "$pid" 2> /dev/null || { echo "$program ended at start: $(cat "$log")" >&2; exit 1; }
        sleep 0.002
    done
    echo "$pid $(($(now_ms) - start))"
}

# CPU share of one core over `seconds`.
cpu_share() {
    local pid="$1" seconds="$2" before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / (hz * s)}'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

measure_start() {
    local program="$1" title="$2" times=() pid ms
    for _ in 1 2 3 4 5 6 7; do
        read -r pid ms < <(launch "$program" "$title" none)
        times+=("$ms")
        sleep 0.3
        kill "$pid"; wait "$pid" 2> /dev/null || true
    done
    printf '%s\n' "${times[@]}" | median
}

echo "first window, median of 7 starts: glutto $(measure_start game/glutto GLUTTO) ms, editor $(measure_start editor/editor gridsmith) ms"

read -r pid _ < <(launch editor/editor gridsmith none)
sleep 1
echo "editor: resident memory $(rss_mb "$pid") MB, idle CPU $(cpu_share "$pid" 10)%"
kill "$pid"; wait "$pid" 2> /dev/null || true

read -r pid _ < <(launch game/glutto GLUTTO none)
sleep 1
echo "glutto without sound: resident memory $(rss_mb "$pid") MB, idle in the menu $(cpu_share "$pid" 10)% CPU"
kill "$pid"; wait "$pid" 2> /dev/null || true

read -r pid _ < <(launch game/glutto GLUTTO disk)
sleep 1
echo "glutto with music: resident memory $(rss_mb "$pid") MB, idle in the menu $(cpu_share "$pid" 10)% CPU"
# Start the level and walk: the start button, then a turn every second.
window=$(xdotool search --onlyvisible --name '^GLUTTO$' | head -1)
xdotool mousemove --window "$window" 320 210 click 1
sleep 1.5
( for key in Right Down Left Up Right Down Left Up Right Down; do xdotool key "$key"; sleep 1; done ) &
keys=$!
echo "glutto playing with music: $(cpu_share "$pid" 10)% CPU, resident memory $(rss_mb "$pid") MB"
wait "$keys"
kill "$pid"; wait "$pid" 2> /dev/null || true
