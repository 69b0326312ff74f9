#!/usr/bin/env bash
# Under a limit on address space (ulimit -v) from 300 MiB up, the game plays, or tells in a
# message box that there is not enough memory: it never hangs, crashes or ends without a word.
#   memory_limit_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/x_server.sh"
start_x_server 1024x768
cp -r "$build/data/." "$scratch/"
status=0
for limit in 300 400 600 1000; do
    run_program "limit-$limit" "$scratch" bash -c \
        "ulimit -v $((limit * 1024)) && SDL_AUDIODRIVER=dummy exec '$build/game/glutto'"
    pid=${pids[-1]}
    outcome=""
    for _ in $(seq 300); do
        if ! kill -0 "$pid" 2> /dev/null; then
            outcome="ended without a word"
            break
        fi
        if shown_titled GLUTTO 1 > /dev/null; then
            # The window is up; it must still be there, playing, a moment later.
            sleep 1
            kill -0 "$pid" 2> /dev/null && outcome="plays" || outcome="ended after its window"
            break
        fi
    done
    : "${outcome:=no window and no message}"
    echo "under $limit MiB: $outcome"
    [[ "$outcome" == plays ]] || status=1
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
done
exit $status
