#!/usr/bin/env bash
# Both programs tell where their start goes on the "glutto.startup" logging category, as the
# bench reads it: every step once, in the order the start takes them, each at a time no earlier
# than the step before.
#   startup_steps_test.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The size and place the programs keep go to a config folder of the test's own.
export XDG_CONFIG_HOME="$scratch/config"
cp -r "$build/data/." "$scratch/"

# The steps program $1 tells until its step $2, a line each: "name|ms".
steps_of() {
    local log
    log="$scratch/$(basename "$1").log"
    (cd "$scratch" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        QT_LOGGING_RULES="glutto.startup=true" exec "$1" > "$log" 2>&1) &
    local pid=$!
    for _ in $(seq 300); do
        grep -q "^glutto.startup: $2: " "$log" && break
        sleep 0.1
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    sed -n 's/^glutto.startup: \(.*\): \([0-9]*\) ms$/\1|\2/p' "$log"
}

# Program $1 tells the steps $2, $3, …, in that order and in time.
check_steps() {
    local program="$1" told names expected
    shift
    told=$(steps_of "$program" "${@: -1}")
    names=$(cut -d'|' -f1 <<< "$told" | paste -sd ',')
    expected=$(IFS=,; echo "$*")
    [[ "$names" == "$expected" ]] ||
        { echo "$(basename "$program") told the steps \"$names\", not \"$expected\""; exit 1; }
    awk -F'|' 'NR > 1 && $2 < last { exit 1 } { last = $2 }' <<< "$told" ||
        { echo "$(basename "$program") told a step earlier than the one before it: $told"; exit 1; }
    echo "$(basename "$program"): $(tr '\n' ' ' <<< "$told")"
}

check_steps "$build/game/glutto" main "application and display" fonts "window made" \
    "pictures and config" shown "first frame" "strip captions" "sound module" "game controllers"
check_steps "$build/editor/editor" main "application and display" fonts "window made" "first frame"
