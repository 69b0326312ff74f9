#!/usr/bin/env bash
# Both programs answer --help and --version with no display at all, and refuse an option
# neither knows with the usage, on the standard error, and the exit status 2.
#   command_line_test.sh <glutto> <editor> <version>
set -euo pipefail
version="$3"
for pair in "$1 glutto" "$2 glutto-editor"; do
    read -r program name <<< "$pair"
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help)
    grep -qF "Использование: $name [КАРТА.qxm]" <<< "$help" ||
        { echo "$name --help printed: $help"; exit 1; }
    grep -qF -- "--version" <<< "$help" || { echo "$name --help names no --version"; exit 1; }
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
    [[ "$said" == "$name $version" ]] || { echo "$name --version printed: $said"; exit 1; }
    status=0
    err=$(QT_QPA_PLATFORM=offscreen "$program" --bogus 2>&1 > /dev/null) || status=$?
    [[ $status -eq 2 ]] || { echo "$name --bogus ended with $status"; exit 1; }
    grep -qF "неизвестный параметр «--bogus»" <<< "$err" &&
        grep -qF "Использование: $name" <<< "$err" ||
        { echo "$name --bogus said: $err"; exit 1; }
done
echo "both programs answered --help and --version with no display, and refused --bogus"
