#!/usr/bin/env bash
# The close box and «выход» end the game at once, whatever its sound server does: while the
# sound module still loads, while the server is frozen (SIGSTOP) after the game opened its
# device, and when the game started with the server already frozen. Each quit may take at most
# twice the time of a game's with SDL's null driver, quit in the same run, and 300 ms more; the
# close box writes the config every time (and «выход» never does).
# SOUND_SERVER chooses PulseAudio (the default) or PipeWire.
#   quit_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
source "$(dirname "$0")/../sound/pulse_server.sh"
start_x_server 1024x768
start_window_manager openbox
trap 'status=$?; thaw; stop_server; stop_x_server "$status"' EXIT
start_server quit > /dev/null
freeze() { local server; for server in "${server_pids[@]}"; do kill -STOP "$server"; done; }
thaw() { local server; for server in "${server_pids[@]}"; do kill -CONT "$server" 2> /dev/null || true; done; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A process has ended once it is gone or a zombie: its windows, files and memory are released,
# and only its exit status waits for this shell, its parent, to collect it (which a busy
# machine may leave for half a second).
ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2> /dev/null || true)
    [[ -z "$state" || "$state" == Z ]]
}

# Starts the game with the audio driver $2 in a folder of its own, runs the command $3 once its
# window shows, quits by $4 (the close box, Alt+F4 under openbox, or «выход») and prints the
# ms until the process is gone.
quit_time() {
    local name="$1" driver="$2" before="$3" way="$4" folder="$scratch/$1" pid id start
    mkdir -p "$folder"
    cp -r "$build/data/." "$folder/"
    run_program "$name" "$folder" env SDL_AUDIODRIVER="$driver" "$build/game/glutto"
    pid=${pids[-1]}
    id=$(window_titled GLUTTO)
    eval "$before"
    rm "$folder/config.qxc"
    focus_window "$id"
    start=$(now_ms)
    if [[ "$way" == close ]]; then
        xdotool key alt+F4
    else
        xdotool mousemove --window "$id" 96 324 click 1  # «выход»
    fi
    until ended "$pid"; do
        if (($(now_ms) - start >= 10000)); then
            echo "$name: the game did not end" >&2
            explain_programs "$pid" >&2
            kill -9 "$pid"  # started in this subshell: the test's end would not know it
            exit 2
        fi
        sleep 0.005
    done
    local written=no
    [[ -f "$folder/config.qxc" ]] && written=yes
    if [[ "$written" != "$([[ "$way" == close ]] && echo yes || echo no)" ]]; then
        echo "$name: quit by $way, the config written: $written" >&2
        exit 1
    fi
    echo $(($(now_ms) - start))
}
# Waits until the game is a client of the sound server: its device is open.
client_of_server() {
    for _ in $(seq 200); do
        [[ -n "$(pactl list short clients 2> /dev/null | grep -v pactl)" ]] && return
        sleep 0.05
    done
    echo "the game never became a client of the sound server" >&2
    exit 1
}

# quit_time, made once more with a new game when the game did not end at all. Seen once in ten
# suite runs beside a busy process per core: the game sat in its event loop, its window active
# and focused, and openbox did nothing with Alt+F4 until the window was activated again. A game
# that does not end when told ends neither time.
measured() {
    local took status=0
    took=$(quit_time "$@") || status=$?
    if ((status == 2)); then
        echo "$1: once more, with a new game" >&2
        took=$(quit_time "$1-again" "${@:2}")
    elif ((status != 0)); then
        exit "$status"
    fi
    echo "$took"
}

reference=$(measured reference dummy "sleep 1" close)
echo "the null driver's game quits in $reference ms"
loading=$(measured loading pulseaudio "sleep 0.1" close)
frozen=$(measured frozen pulseaudio "client_of_server; freeze" close)
thaw
freeze
started_frozen=$(measured started-frozen pulseaudio "sleep 1" exit)
thaw
# The reference tells how busy the machine is: a quit may take twice its time and 300 ms more.
# A quit that waits for the sound (a second and a half, or for ever) takes far longer.
allowed=$((2 * reference + 300))
status=0
for result in "loading:$loading" "frozen:$frozen" "started-frozen:$started_frozen"; do
    echo "${result%%:*}: quits in ${result#*:} ms (at most $allowed)"
    ((${result#*:} <= allowed)) || status=1
done
exit $status
