#!/bin/sh
# Installs the build into a scratch prefix and asks the desktop's own tools what a map is
# there: xdg-mime names its type, application/x-glutto-map (also for a name with spaces and
# Cyrillic), both programs open it, and the type has its icon at every size and as SVG.
#   mime_test.sh <build folder>
set -eu
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications" 2> /dev/null
cp "$build/data/1.qxm" "$scratch/мой уровень.qxm"
ask() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        XDG_DATA_HOME="$scratch/none" XDG_CONFIG_HOME="$scratch/none" \
        XDG_DATA_DIRS="$prefix/share:/usr/share" xdg-mime "$@"
}
type=$(ask query filetype "$scratch/мой уровень.qxm")
[ "$type" = application/x-glutto-map ] || { echo "xdg-mime says a map is $type"; exit 1; }
cp "$build/data/config.qxc" "$scratch/config.qxc"
other=$(ask query filetype "$scratch/config.qxc")
[ "$other" != application/x-glutto-map ] || { echo "the config is taken for a map"; exit 1; }
for entry in io.github.glutto.Glutto.desktop io.github.glutto.GluttoEditor.desktop; do
    grep -q "^application/x-glutto-map=.*$entry" "$prefix/share/applications/mimeinfo.cache" ||
        { echo "$entry does not open maps"; exit 1; }
done
for side in 16 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${side}x$side/mimetypes/application-x-glutto-map.png" ] ||
        { echo "no map icon of $side pixels"; exit 1; }
done
[ -f "$prefix/share/icons/hicolor/scalable/mimetypes/application-x-glutto-map.svg" ] ||
    { echo "no scalable map icon"; exit 1; }
# The thumbnailer as a file manager runs it: its entry's command, with the size, the map and the
# picture put in, and no display.
entry="$prefix/share/thumbnailers/glutto.thumbnailer"
grep -q "^MimeType=application/x-glutto-map;$" "$entry" || { echo "no thumbnailer for maps"; exit 1; }
command=$(sed -n 's/^Exec=//p' "$entry")
set -- $command
[ -x "$1" ] || { echo "the thumbnailer entry names $1, which is not there"; exit 1; }
program="$1"
env -u DISPLAY -u WAYLAND_DISPLAY "$program" -s 128 "$scratch/мой уровень.qxm" "$scratch/thumb.png"
[ -s "$scratch/thumb.png" ] || { echo "the thumbnailer wrote no picture"; exit 1; }
echo "a map is $type, opened by both programs, with its icon and its thumbnail"
