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
# Starts the game under a limit of $1 MiB as $2 and prints what became of it.
outcome_under() {
    run_program "$2" "$scratch" bash -c \
        "ulimit -v $(($1 * 1024)) && SDL_AUDIODRIVER=dummy exec '$build/game/glutto'"
    local pid=${pids[-1]} outcome=""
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
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    echo "${outcome:-no window and no message}"
}

for limit in 300 400 600 1000; do
    outcome=$(outcome_under "$limit" "limit-$limit")
    echo "under $limit MiB: $outcome"
    [[ "$outcome" == plays ]] || status=1
done
exit $status
