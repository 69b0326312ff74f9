#!/usr/bin/env bash
# Plays the game through a private sound server with null sinks, on a socket of its own, and
# checks the recordings of the sinks' monitors against a plain client recorded beside it: the
# music and a cue reach the server, no sample is at full scale, the game has no more gaps than
# `paplay` at its latency in the same seconds, its cues come about as soon as the plain
# client's sound, the game plays on, silent, when the server ends, and a cue is heard from a
# new server on the same socket. Each round runs through PulseAudio, then through PipeWire
# with its PulseAudio service.
#   pulse_test.sh <build folder>          the suite's checks, on the machine as it is
#   pulse_test.sh <build folder> bench    every figure, side by side with the plain client's,
#                                         with no load, with one busy process per core and
#                                         with a disk writer beside it
set -euo pipefail
build="$(cd "$1" && pwd)"
mode="${2:-suite}"
scratch=$(mktemp -d)
chmod 755 "$scratch"
load_pids=()
stop_load() {
    for pid in "${load_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    load_pids=()
}

source "$(dirname "$0")/pulse_server.sh"
cleanup() {
    stop_server
    stop_load
    rm -rf "$scratch"
}
trap cleanup EXIT

cp -r "$build/data" "$scratch/data"
cp -r "$build/data" "$scratch/quiet"
rm -rf "$scratch/quiet/music"  # for the latency: the cues alone
# For the track changes: tracks of the same instruments, the intro and the first verse of each.
cp -r "$build/data" "$scratch/short"
mkdir -p "$scratch/songs"
for song in "$(dirname "$0")"/../../tools/music/*.txt; do
    sed -E 's/^song .*/song intro verse/' "$song" > "$scratch/songs/$(basename "$song")"
done
"$build/tools/make_music" "$scratch/short/music" "$scratch/songs"/*.txt > /dev/null
export SDL_AUDIODRIVER=pulseaudio
check="$build/tests/sound_through_server"

# A check that fails is made once more, as a stall of shared processors may fall on the game's
# stream and not the plain client's, or lose the plain client's own sound; both are reported.
twice() {
    "$check" "$@" 2> /dev/null && return
    echo "once more:"
    "$check" "$@" 2> /dev/null
}

# The suite's round: the recordings' gaps and the cue latency beside the plain client's, the
# game through a server that ends, and through one that comes back.
suite() {
    local status=0
    start_server 1
    twice music "$scratch/data" 10 || status=1
    twice latency "$scratch/quiet" || status=1
    "$check" server-end "$scratch/data" "$server_pid" 2> /dev/null || status=1
    stop_server
    # The server restarts: the game ends the one it plays through, and a new one comes up on
    # the same socket.
    start_server 1
    rm -f "$scratch/restarted"
    "$check" server-back "$scratch/quiet" "$server_pid" "$scratch/restarted" 2> /dev/null &
    local check_pid=$!
    while kill -0 "$server_pid" 2> /dev/null; do sleep 0.1; done
    stop_server
    start_server 1 > /dev/null
    touch "$scratch/restarted"
    wait "$check_pid" || status=1
    stop_server
    return $status
}

# One round of figures under a load: gaps and cue latency beside the plain client's, and the
# silences between short tracks.
figures() {
    local status=0
    start_server "$1"
    BENCH_ONLY=1 "$check" music "$scratch/data" 20 2> /dev/null || status=1
    BENCH_ONLY=1 "$check" latency "$scratch/quiet" 2> /dev/null || status=1
    BENCH_ONLY=1 "$check" tracks "$scratch/short" 40 2> /dev/null || status=1
    stop_server
    return $status
}

bench() {
    local status=0
    echo "== no load"
    figures idle || status=1
    echo "== one busy process per core ($(nproc))"
    for _ in $(seq "$(nproc)"); do
        sh -c 'while :; do :; done' &
        load_pids+=($!)
    done
    figures busy || status=1
    stop_load
    echo "== a disk writer beside it"
    sh -c "while :; do dd if=/dev/zero of='$scratch/written' bs=1M count=512 conv=fsync 2> /dev/null; done" &
    load_pids+=($!)
    figures disk || status=1
    stop_load
    return $status
}

status=0
for sound_server in pulseaudio pipewire; do
    if [[ "$mode" == bench ]]; then
        bench || status=1
    else
        suite || status=1
    fi
done
exit $status
