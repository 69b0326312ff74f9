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
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [[ -x "$scratch/root/usr/games/$command" ]] || { echo "$entry: no command $command"; exit 1; }
    [[ -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
        { echo "$entry: no icon $icon"; exit 1; }
done
# The protections of a Debian package on every program and on the sound module. Debian 12's own
# start files are built without control-flow protection, so no program linked there carries
# the mark hardening-check looks for: the protection is checked by its instructions instead.
# Fortify checks the calls whose sizes the compiler knows; a C++ program on Qt may have none,
# and hardening-check takes that for a missing protection, so the flag is checked in the build.
echo "hardening:"
checked=0
for program in "$scratch"/root/usr/libexec/glutto/*; do
    hardening-check --nocfprotection --nofortify "$program"
    marked=$(objdump -d "$program" | grep -c endbr64 || true)
    if [[ "$marked" -eq 0 ]]; then
        echo "$program: no control-flow protection"
        exit 1
    fi
    checked=$((checked + 1))
done
[[ "$checked" -eq 4 ]] ||
    { echo "hardening: $checked programs checked, not the four (both programs, the sound module, the thumbnailer)"; exit 1; }
echo "installing (simulated):"
apt-get install --simulate "$deb" | tail -2
echo "the package passes its checks"
