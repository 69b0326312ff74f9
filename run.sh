#!/usr/bin/env bash
# Sets up this machine, builds both programs and runs one of them, or the test suite.
#   ./run.sh game     install what is missing, build, play glutto in its data directory
#   ./run.sh editor   the same, then start the level editor
#   ./run.sh test     the same set-up, then the whole test suite, headless
#   ./run.sh soak [--seconds N] [--seed N] [--game-ms N] [--editor-actions N]
#                    the long soak of both programs, on a fresh seed it prints, with its figures
#   ./run.sh fuzz [seconds]                  every fuzz target, built with clang, for a while
#   ./run.sh bench                           handler benchmarks, step timing and program figures
#   ./run.sh mutants [count [seed]]          how many small faults put into the code the suite catches
#   ./run.sh package                         builds glutto_<version>_<arch>.deb here and checks it
# Set BUILD_DIR to build elsewhere; SANITIZE=1 builds with AddressSanitizer and UBSan.
set -euo pipefail

cd "$(dirname "$0")"
what="${1:-game}"
build_dir="${BUILD_DIR:-build}"

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libfontconfig-dev libgtest-dev libbenchmark-dev
    libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont libpulse-dev pulseaudio-utils
    fonts-dejavu-core fonts-comfortaa
    xvfb xdotool x11-utils x11-xserver-utils strace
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
    # Said every time, so that SANITIZE=0 turns the sanitizers off again in a folder that had
    # them on.
    if [[ "${SANITIZE:-0}" == 1 ]]; then
        options+=(-DGLUTTO_SANITIZE=ON)
    else
        options+=(-DGLUTTO_SANITIZE=OFF)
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
    # Both programs take their data directory from the directory they start in. They play in
    # a copy of the built data, as the launchers do in the player's own folder, so what they
    # save never changes the files the tests read; files a new build adds are copied in.
    local build
    build=$(cd "$build_dir" && pwd)
    mkdir -p "$build/play"
    cp -R -n "$build/data/." "$build/play/"
    cd "$build/play"
    exec "$build/$program"
}

fuzz() {
    local seconds="${1:-30}"
    packages+=(clang-14 libfuzzer-14-dev)
    install_missing_packages
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUTTO_TESTS=OFF \
        -DGLUTTO_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    cmake --build build-fuzz
    local work
    work=$(mktemp -d)
    for target in items map config level track; do
        mkdir -p "$work/$target"
        echo "fuzz_$target for $seconds s"
        # Leaks are looked for, but for the one a third-party library leaves at exit.
        if ! (cd "$work" && LSAN_OPTIONS="suppressions=$OLDPWD/tests/fuzz/lsan.supp:print_suppressions=0" \
            "$OLDPWD/build-fuzz/tests/fuzz/fuzz_$target" \
            -max_total_time="$seconds" -timeout=60 -print_final_stats=1 "$work/$target" \
            "$OLDPWD/tests/fuzz/corpus/$target" > "$work/$target.log" 2>&1); then
            # The whole report: the input, the error and its stack trace.
            cat "$work/$target.log"
            echo "fuzz_$target failed"
            exit 1
        fi
        grep -E "number_of_executed_units|ERROR|SUMMARY" "$work/$target.log" || true
        if compgen -G "$work/crash-*" > /dev/null || compgen -G "$work/leak-*" > /dev/null; then
            echo "fuzz_$target found a failing input: $(ls "$work"/crash-* "$work"/leak-* 2>/dev/null)"
            exit 1
        fi
    done
    rm -rf "$work"
}

case "$what" in
    fuzz)
        fuzz "${2:-30}"
        exit 0
        ;;
    package)
        packages+=(dpkg-dev lintian appstream desktop-file-utils devscripts binutils)
        install_missing_packages
        # Installed under /usr, the launchers in /usr/games as Debian keeps games.
        cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUTTO_WERROR=ON \
            -DGLUTTO_TESTS=OFF -DGLUTTO_COMMAND_DIR=games
        cmake --build build-package
        rm -f build-package/glutto_*.deb
        (cd build-package && cpack -G DEB)
        cp build-package/glutto_*.deb .
        tests/package/check_package.sh glutto_*.deb
        exit 0
        ;;
    mutants)
        install_missing_packages
        if [[ ! -x ../shared/tools/mutants ]]; then
            echo "the mutation tool is not at ../shared/tools/mutants beside this checkout" >&2
            exit 1
        fi
        # The tool copies the working tree, so uncommitted changes are measured too.
        seed_option=()
        if [[ -n "${3:-}" ]]; then
            seed_option=(--seed "$3")
        fi
        # The test through a real sound server takes half a minute and checks the audio's
        # timing, which no mutant of the logic changes: it is left out.
        exec ../shared/tools/mutants --project . --count "${2:-100}" "${seed_option[@]}" \
            --ctest-args "--timeout 60 -E ^sound\\."
        ;;
    test | bench)
        # The sound servers the tests start privately. A desktop runs one of them already: they
        # are not installed only to play.
        packages+=(pulseaudio pipewire pipewire-pulse wireplumber dbus)
        # The window manager the full-screen test runs under, and the Wayland desktop, with
        # its XWayland, that the Wayland test runs on.
        packages+=(openbox weston xwayland qt6-wayland wmctrl)
        # What a desktop makes of a map file: its type and the programs that open it.
        packages+=(xdg-utils libfile-mimeinfo-perl desktop-file-utils shared-mime-info)
        ;;
    game | editor | soak) ;;
    *)
        echo "usage: $0 [game|editor|test|soak|fuzz|bench|mutants|package]" >&2
        exit 2
        ;;
esac

install_missing_packages
build

case "$what" in
    game) start game/glutto ;;
    editor) start editor/editor ;;
    test)
        exclude=()
        if [[ "${SANITIZE:-0}" == 1 ]]; then
            export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
            # A sanitized build runs several times slower than the program users get: its
            # timing through a real sound server says nothing of theirs.
            exclude=(-E '^sound\.')
        fi
        ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "${exclude[@]}"
        ;;
    soak)
        if [[ "${SANITIZE:-0}" == 1 ]]; then
            export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
        fi
        # A new seed every run, printed first by the soak, so a failure can be repeated with
        # --seed; the options given after "soak" override these.
        seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
        "$build_dir/tests/soak" --game-ms 1000000 --editor-actions 200000 --seed "$seed" "${@:2}"
        ;;
    bench)
        "$build_dir/bench/handler_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
        (cd "$build_dir" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
            bench/timer_spacing 200 2>&1 | grep -v -E "^CRITICAL|XDG_RUNTIME_DIR")
        "$build_dir/bench/cue_latency" 2>&1 | grep -E "latency|PASSED|FAILED"
        bench/measure_programs.sh "$build_dir"
        tests/sound/pulse_test.sh "$build_dir" bench
        ;;
esac
