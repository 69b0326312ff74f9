#!/usr/bin/env bash
# A save reaches the disk as a database's does: the new file is synced before it is renamed
# over the old one, and the folder is synced after the rename, so that a power loss keeps the
# old file or the new one. Watched with strace on the suite's own save of a file.
#   save_syncs_test.sh BOARD_CORE_TESTS
set -euo pipefail
tests="$1"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A sanitized build's leak check cannot run under strace: it is not what this test checks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -e trace=openat,fsync,rename -o "$log" "$tests" \
    --gtest_filter=TextFiles.WritingReplacesTheWholeFile > /dev/null
# The steps of each save, in order: the temporary opened, synced, renamed onto save.qxs, then
# its folder opened and synced.
awk '
    /openat\(.*\.glutto-save-.*O_CREAT/ { fd = $NF; temp = 1; next }
    temp == 1 && $0 ~ "fsync\\(" fd "\\)" && / = 0$/ { temp = 2; next }
    temp == 2 && /rename\(.*\.glutto-save-.*, .*\/save\.qxs"\) = 0$/ { temp = 3; next }
    temp == 3 && /openat\(.*O_DIRECTORY\)/ && !/O_NONBLOCK/ { dir = $NF; temp = 4; next }
    temp == 4 && $0 ~ "fsync\\(" dir "\\)" && / = 0$/ { saves++; temp = 0; next }
    END {
        if (saves < 3) {
            printf "only %d of the 3 saves synced their file before the rename and their folder after it\n", saves
            exit 1
        }
        printf "%d saves synced their file and their folder\n", saves
    }
' "$log" || { grep -E "glutto-save|fsync|O_DIRECTORY" "$log" | head -40; exit 1; }
