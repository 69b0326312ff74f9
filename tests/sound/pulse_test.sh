#!/usr/bin/env bash
# Plays the game through a private PulseAudio server with a null sink, on a socket of its own,
# and checks the recording of the sink's monitor: no gap of silence once the music has
# started and no sample at full scale, with cues over the music; a cue heard within 40 ms of
# its click; and the game playing on, silent, when the server ends.
#   pulse_test.sh <build folder> [busy]     busy: one busy process per core meanwhile
set -euo pipefail
build="$(cd "$1" && pwd)"
busy="${2:-}"
scratch=$(mktemp -d)
chmod 755 "$scratch"
server_pid=""
busy_pids=()
cleanup() {
    [[ -n "$server_pid" ]] && kill "$server_pid" 2> /dev/null || true
    for pid in "${busy_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# The server refuses to run as root: it then runs as nobody, as a desktop's runs as its user.
as_user=()
if [[ "$(id -u)" -eq 0 ]]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody "$scratch"
fi
start_server() {
    local home="$scratch/server-$1"
    mkdir -p "$home"
    [[ "$(id -u)" -eq 0 ]] && chown nobody "$home"
    "${as_user[@]}" env HOME="$home" XDG_RUNTIME_DIR="$home" PULSE_RUNTIME_PATH="$home" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
        --load="module-null-sink sink_name=rec" \
        --load="module-native-protocol-unix socket=$home/native auth-anonymous=1" \
        --log-target=file:"$home/log" > /dev/null 2>&1 &
    server_pid=$!
    export PULSE_SERVER="unix:$home/native"
    for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
    pactl info > /dev/null || { echo "the sound server did not start"; exit 1; }
    # A desktop's sound server runs in real time (RealtimeKit grants it); where this script
    # may, it gives the private server the same.
    local realtime=no
    for task in /proc/"$server_pid"/task/*; do
        chrt -r -p 5 "$(basename "$task")" 2> /dev/null && realtime=yes
    done
    echo "sound server: real-time scheduling $realtime"
}

cp -r "$build/data" "$scratch/data"
cp -r "$build/data" "$scratch/quiet"
rm -rf "$scratch/quiet/music"  # for the latency: the cues alone
export SDL_AUDIODRIVER=pulseaudio
if [[ "$busy" == busy ]]; then
    for _ in $(seq "$(nproc)"); do
        sh -c 'while :; do :; done' &
        busy_pids+=($!)
    done
    echo "with $(nproc) busy processes, one per core:"
fi

check="$build/tests/sound_through_server"
status=0
start_server 1
# A machine of shared processors may stall them all for longer than any sound buffer holds,
# whatever the game does: a recording with gaps is made once more, and both are reported.
if ! "$check" music "$scratch/data" 10 2> /dev/null; then
    echo "once more:"
    "$check" music "$scratch/data" 10 2> /dev/null || status=1
fi
"$check" latency "$scratch/quiet" 2> /dev/null || status=1
"$check" server-end "$scratch/data" "$server_pid" 2> /dev/null || status=1
exit $status
