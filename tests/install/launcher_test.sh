#!/bin/sh
# Installs the build into a scratch prefix and starts the installed game through its launcher
# from an unrelated directory, as a desktop would: the player's data directory is filled from
# the installed data, the game runs in it, and what the player changed survives the next start.
set -eu
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
for file in bin/glutto bin/glutto-editor libexec/glutto/glutto libexec/glutto/editor \
            share/applications/io.github.glutto.Glutto.desktop \
            share/applications/io.github.glutto.GluttoEditor.desktop \
            share/icons/hicolor/128x128/apps/glutto.png share/icons/hicolor/scalable/apps/glutto.svg \
            share/metainfo/io.github.glutto.Glutto.metainfo.xml share/man/man6/glutto.6.gz share/glutto/1.qxm share/glutto/config.qxc \
            share/glutto/graphix/wall.jpg share/glutto/sound/win.wav share/glutto/music/5.mid; do
    [ -e "$scratch/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ ! -e "$scratch/prefix/share/glutto/save.qxs" ] || { echo "a save file was installed"; exit 1; }

mkdir -p "$scratch/home" "$scratch/elsewhere"
run() {
    status=0
    (cd "$scratch/elsewhere" && HOME="$scratch/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy timeout 2 "$scratch/prefix/bin/$1" > /dev/null 2>&1) || status=$?
    # Still running when stopped: it started and waited in its menu.
    [ "${status:-0}" -eq 124 ] || { echo "$1 ended early with status ${status:-0}"; exit 1; }
}
run glutto
data="$scratch/home/.local/share/glutto"
[ -f "$data/10.qxm" ] && [ -f "$data/graphix/walld.jpg" ] || { echo "the data directory was not filled"; exit 1; }
printf ' 10 \r\n 150 \r\n 3 \r\n' > "$data/config.qxc"
run glutto-editor
grep -q 150 "$data/config.qxc" || { echo "the player's config was replaced"; exit 1; }

# Each program's own start-up ignores the signal of the file size limit, so a save past
# `ulimit -f` fails with a message instead of ending the program: SIGXFSZ (25) is in the set of
# signals the running program ignores.
for pair in glutto:glutto glutto-editor:editor; do
    program=${pair%%:*} binary=${pair#*:}
    (cd "$scratch/elsewhere" && HOME="$scratch/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy exec "$scratch/prefix/bin/$program" > /dev/null 2>&1) &
    launcher=$!
    # Once the launcher has become the program itself, its start-up sets the signal to be
    # ignored: read the set until it shows, for up to ten seconds on a busy machine.
    ignored="" ignoring=0
    for _ in $(seq 100); do
        sleep 0.1
        case "$(readlink "/proc/$launcher/exe" 2> /dev/null)" in
            */libexec/glutto/"$binary") ;;
            *) continue ;;
        esac
        ignored=$(awk '/^SigIgn:/ {print $2}' "/proc/$launcher/status" 2> /dev/null || true)
        if [ -n "$ignored" ] && [ $(( 0x$ignored >> 24 & 1 )) -eq 1 ]; then
            ignoring=1
            break
        fi
    done
    kill "$launcher" 2> /dev/null || true
    wait "$launcher" 2> /dev/null || true
    [ "$ignoring" -eq 1 ] ||
        { echo "$program does not ignore SIGXFSZ (ignored signals: $ignored)"; exit 1; }
done

# Under `ulimit -f 0` with the standard error sent to a file, the toolkit's first warning (here
# of XDG_RUNTIME_DIR unset) comes before the window: each program ignores the signal of the
# size limit from its first step, and plays on.
for binary in glutto editor; do
    status=0
    (cd "$data" && ulimit -f 0 && env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy timeout 3 "$scratch/prefix/libexec/glutto/$binary" \
        > "$scratch/out.log" 2> "$scratch/err.log") || status=$?
    [ "$status" -eq 124 ] ||
        { echo "$binary under ulimit -f 0 ended with status $status (153: killed by SIGXFSZ)"; exit 1; }
done

# Without HOME the XDG base directory still gives the folder.
status=0
(cd "$scratch/elsewhere" && env -u HOME XDG_DATA_HOME="$scratch/xdg" QT_QPA_PLATFORM=offscreen \
    SDL_AUDIODRIVER=dummy timeout 2 "$scratch/prefix/bin/glutto" > /dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] && [ -f "$scratch/xdg/glutto/1.qxm" ] ||
    { echo "without HOME the game did not start in XDG_DATA_HOME (status $status)"; exit 1; }
# A folder that cannot be made: the launcher says which, and ends.
: > "$scratch/a file"
status=0
said=$(cd "$scratch/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$scratch/a file" \
    "$scratch/prefix/bin/glutto" 2>&1 > /dev/null) || status=$?
[ "$status" -eq 1 ] || { echo "the launcher ended with $status where it could not make its folder"; exit 1; }
case "$said" in
    *"Не удаётся создать папку $scratch/a file/glutto"*) ;;
    *) echo "the launcher did not say why it could not start: $said"; exit 1 ;;
esac
# The maps named to a launcher reach the program as paths that still name them from the data
# directory: a relative one from where the launcher started (with spaces and Cyrillic), an
# absolute one and an address as they are, and an option as it is. The program is stood in for
# by one that writes down where it runs and what it got.
cp -R "$scratch/prefix" "$scratch/stand-in"
cat > "$scratch/stand-in/libexec/glutto/editor" << 'SCRIPT'
#!/bin/sh
pwd > "$GOT"
for argument in "$@"; do echo "$argument" >> "$GOT"; done
SCRIPT
chmod +x "$scratch/stand-in/libexec/glutto/editor"
(cd "$scratch/elsewhere" && HOME="$scratch/home" XDG_DATA_HOME= GOT="$scratch/got" \
    "$scratch/stand-in/bin/glutto-editor" "Мои карты/my 3.qxm" /tmp/a.qxm "file:///tmp/b%20c.qxm" \
    --help)
printf '%s\n' "$data" "$scratch/elsewhere/Мои карты/my 3.qxm" /tmp/a.qxm "file:///tmp/b%20c.qxm" \
    --help > "$scratch/wanted"
cmp -s "$scratch/got" "$scratch/wanted" ||
    { echo "the launcher gave the program:"; cat "$scratch/got"; exit 1; }
echo "installed launchers work"
