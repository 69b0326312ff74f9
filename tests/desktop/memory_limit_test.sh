#!/usr/bin/env bash
# Under a limit on address space (ulimit -v), through a PulseAudio server that shares memory
# with its clients as a desktop's does: from the game's least (180 MiB) up it plays, with its
# sound; under that it says at once, in a message box and on the terminal, that it has not
# enough memory, and ends with status 1 once the box is closed. It never hangs, crashes or
# ends without a word.
#   memory_limit_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
source "$(dirname "$0")/../sound/pulse_server.sh"
start_x_server 1024x768
trap 'status=$?; stop_server; stop_x_server $status' EXIT
cp -r "$build/data/." "$scratch/"
PULSE_SHM=1 start_server memory > /dev/null
export SDL_AUDIODRIVER=pulseaudio
status=0

# Whether the game, $1, has a stream of its own on the sound server.
plays_sound() {
    pactl list sink-inputs 2> /dev/null | grep -q "application.process.id = \"$1\""
}

# Starts the game under a limit of $1 MiB as $2 and prints what became of it.
outcome_under() {
    run_program "$2" "$scratch" bash -c "ulimit -v $(($1 * 1024)) && exec '$build/game/glutto'"
    local pid=${pids[-1]} outcome=""
    for _ in $(seq 300); do
        if ! kill -0 "$pid" 2> /dev/null; then
            outcome="ended without a word"
            break
        fi
        if shown_titled GLUTTO 1 > /dev/null; then
            # The window is up; it must still be there, playing with its sound, a moment
            # later: the sound system starts once the first frame is shown.
            for _ in $(seq 100); do
                plays_sound "$pid" && break
                sleep 0.05
            done
            sleep 1
            if ! kill -0 "$pid" 2> /dev/null; then
                outcome="ended after its window"
            elif plays_sound "$pid"; then
                outcome="plays with sound"
            else
                outcome="plays without sound"
            fi
            break
        fi
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    echo "${outcome:-no window and no message}"
}

for limit in 180 200 250 300 600; do
    outcome=$(outcome_under "$limit" "limit-$limit")
    echo "under $limit MiB: $outcome"
    [[ "$outcome" == "plays with sound" ]] || status=1
done

# Too little: the message box, and the same words on the terminal; closed, the game ends.
run_program too-little "$scratch" bash -c "ulimit -v $((120 * 1024)) && exec '$build/game/glutto'"
pid=${pids[-1]}
# The box, of the game's own process, takes the keyboard as it shows: Return presses its OK.
for _ in $(seq 600); do
    [[ -n "$(xdotool search --onlyvisible --pid "$pid" --name '^GLUTTO$' 2> /dev/null)" ]] && break
    sleep 0.05
done
sleep 0.5
xdotool key Return
ended=""
for _ in $(seq 200); do
    kill -0 "$pid" 2> /dev/null || { ended=yes; break; }
    sleep 0.05
done
code=0
wait "$pid" || code=$?
said=$(cat "$scratch/output/too-little")
echo "under 120 MiB: ${ended:+ended with status $code}, said: $said"
[[ -n "$ended" && "$code" -eq 1 ]] || status=1
[[ "$said" == *"Игре не хватает памяти: ей позволено 120 МиБ адресного пространства"* ]] || status=1
exit $status
