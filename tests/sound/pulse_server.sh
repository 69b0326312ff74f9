# Sourced by the scripts that play through a private sound server. start_server <name> starts
# one on a socket of its own under $scratch, with two null sinks: "rec", the default, for the
# game and "plain" for a plain client beside it. It sets server_pid (the process that serves
# the PulseAudio protocol) and PULSE_SERVER, and gives the server real-time scheduling where
# this script may, as RealtimeKit gives a desktop's server. stop_server ends it.
#
# PULSE_SHM=1 lets a PulseAudio server share memory with its clients, as a desktop's does; the
# tests' servers otherwise send the sound through their socket.
#
# SOUND_SERVER chooses the server: "pulseaudio" (the default), or "pipewire", PipeWire with
# its session manager WirePlumber and its PulseAudio service, as Debian 12's desktop runs
# them. PulseAudio refuses to run as root: it then runs as nobody, as a desktop's runs as its
# user.
sound_server="${SOUND_SERVER:-pulseaudio}"
server_pids=()
# shellcheck source=../support/session_bus.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"

start_pulseaudio() {
    local home="$1" as_user=()
    if [[ "$(id -u)" -eq 0 ]]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody "$scratch" "$home"
    fi
    "${as_user[@]}" env HOME="$home" XDG_RUNTIME_DIR="$home" PULSE_RUNTIME_PATH="$home" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
        --disable-shm="$([[ "${PULSE_SHM:-0}" == 1 ]] && echo no || echo yes)" \
        --load="module-null-sink sink_name=rec" --load="module-null-sink sink_name=plain" \
        --load="module-native-protocol-unix socket=$home/native auth-anonymous=1" \
        --log-target=file:"$home/log" > /dev/null 2>&1 &
    server_pid=$!
    server_pids=("$server_pid")
    export PULSE_SERVER="unix:$home/native"
}

start_pipewire() {
    local home="$1"
    chmod 700 "$home"
    # WirePlumber needs a session bus: one of its own, as a desktop session has.
    start_session_bus "$home/bus"
    server_pids=("$bus_pid")
    local run=(env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config"
               XDG_STATE_HOME="$home/state" DBUS_SESSION_BUS_ADDRESS="$bus_address")
    "${run[@]}" pipewire > "$home/pipewire.log" 2>&1 &
    server_pids+=($!)
    for _ in $(seq 100); do [[ -S "$home/pipewire-0" ]] && break; sleep 0.05; done
    "${run[@]}" wireplumber > "$home/wireplumber.log" 2>&1 &
    server_pids+=($!)
    "${run[@]}" pipewire-pulse > "$home/pipewire-pulse.log" 2>&1 &
    server_pid=$!
    server_pids+=("$server_pid")
    export PULSE_SERVER="unix:$home/pulse/native"
    for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
    # The PulseAudio service answers before the session manager has joined it: a sink asked
    # for too early is refused, and asked again.
    local sink
    for sink in rec plain; do
        for _ in $(seq 100); do
            pactl load-module module-null-sink sink_name="$sink" > /dev/null 2>&1 && break
            sleep 0.05
        done
        pactl list short modules 2> /dev/null | grep -q "sink_name=$sink" ||
            { echo "PipeWire did not take the sink $sink"; exit 1; }
    done
}

start_server() {
    local home="$scratch/server-$1"
    mkdir -p "$home"
    "start_$sound_server" "$home"
    for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
    pactl info > /dev/null || { echo "the sound server did not start"; exit 1; }
    pactl set-default-sink rec 2> /dev/null || true
    # The game's sink by name too, where the server keeps no default of its own.
    export PULSE_SINK=rec
    local realtime=no
    for pid in "${server_pids[@]}"; do
        for task in /proc/"$pid"/task/*; do
            chrt -r -p 5 "$(basename "$task")" 2> /dev/null && realtime=yes
        done
    done
    echo "sound server ($sound_server): real-time scheduling $realtime"
}

stop_server() {
    for pid in "${server_pids[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
    for pid in "${server_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
    server_pids=()
    server_pid=""
}
