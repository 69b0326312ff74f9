#!/usr/bin/env bash
# The level maker on a folder it cannot write into: it names the file and why, and ends with
# status 1, where an unreported error would end it with an abort.
#   make_levels_test.sh <make_levels> <a level drawing>
set -uo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/not a folder"
said=$("$1" "$scratch/not a folder" "$2" 2>&1)
status=$?
[[ "$status" -eq 1 ]] || { echo "make_levels ended with status $status: $said"; exit 1; }
[[ "$said" == "make_levels: "*"$scratch/not a folder/"*".qxm"* ]] ||
    { echo "make_levels did not name the file: $said"; exit 1; }
echo "make_levels reports a file it cannot write"
