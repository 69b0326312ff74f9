#!/usr/bin/env bash
# Checks a built package as Debian and the software centres would: lintian with no error or
# warning, the AppStream metadata and the desktop entries valid, and apt able to install it.
#   check_package.sh <glutto_….deb>
set -euo pipefail
deb="$(readlink -f "$1")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "lintian:"
lintian --fail-on error,warning --info "$deb"

dpkg-deb -x "$deb" "$scratch/root"
echo "AppStream metadata:"
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml
echo "desktop entries:"
desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
for entry in "$scratch"/root/usr/share/applications/*.desktop; do
    command=$(sed -n 's/^Exec=//p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [[ -x "$scratch/root/usr/games/$command" ]] || { echo "$entry: no command $command"; exit 1; }
    [[ -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
        { echo "$entry: no icon $icon"; exit 1; }
done
echo "installing (simulated):"
apt-get install --simulate "$deb" | tail -2
echo "the package passes its checks"
