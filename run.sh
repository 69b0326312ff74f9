#!/usr/bin/env bash
# Sets up this machine, builds both programs and runs one of them, or the test suite.
#   ./run.sh game     install what is missing, build, play glutto in its data directory
#   ./run.sh editor   the same, then start the level editor
#   ./run.sh test     the same set-up, then the whole test suite, headless
# Set BUILD_DIR to build elsewhere; SANITIZE=1 builds with AddressSanitizer and UBSan.
set -euo pipefail

cd "$(dirname "$0")"
what="${1:-game}"
build_dir="${BUILD_DIR:-build}"

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgtest-dev libbenchmark-dev
    libsdl2-mixer-dev timgm6mb-soundfont
    fonts-dejavu-core fonts-comfortaa
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUTTO_WERROR=ON)
    if [[ "${SANITIZE:-0}" == 1 ]]; then
        options+=(-DGLUTTO_SANITIZE=ON)
    fi
    cmake -S . -B "$build_dir" -G Ninja "${options[@]}"
    cmake --build "$build_dir"
}

start() {
    local program="$1"
    if [[ ! -x "$build_dir/$program" ]]; then
        echo "$build_dir/$program was not built" >&2
        exit 1
    fi
    # Both programs take their data directory from the directory they start in.
    cd "$build_dir/data"
    exec "../$program"
}

case "$what" in
    game | editor | test) ;;
    *)
        echo "usage: $0 [game|editor|test]" >&2
        exit 2
        ;;
esac

install_missing_packages
build

case "$what" in
    game) start game/glutto ;;
    editor) start editor/editor ;;
    test) ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" ;;
esac
