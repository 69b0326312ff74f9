# Sourced by the scripts that play through a private PulseAudio server: start_server <name>
# starts one on a socket of its own under $scratch with two null sinks, "rec", the default,
# for the game and "plain" for a plain client beside it, sets server_pid and PULSE_SERVER, and
# gives it real-time scheduling where this script may, as RealtimeKit gives
# a desktop's server. The server refuses to run as root: it then runs as nobody, as a
# desktop's runs as its user.
as_user=()
if [[ "$(id -u)" -eq 0 ]]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody "$scratch"
fi
start_server() {
    local home="$scratch/server-$1"
    mkdir -p "$home"
    [[ "$(id -u)" -eq 0 ]] && chown nobody "$home"
    "${as_user[@]}" env HOME="$home" XDG_RUNTIME_DIR="$home" PULSE_RUNTIME_PATH="$home" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
        --load="module-null-sink sink_name=rec" --load="module-null-sink sink_name=plain" \
        --load="module-native-protocol-unix socket=$home/native auth-anonymous=1" \
        --log-target=file:"$home/log" > /dev/null 2>&1 &
    server_pid=$!
    export PULSE_SERVER="unix:$home/native"
    for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
    pactl info > /dev/null || { echo "the sound server did not start"; exit 1; }
    pactl set-default-sink rec
    local realtime=no
    for task in /proc/"$server_pid"/task/*; do
        chrt -r -p 5 "$(basename "$task")" 2> /dev/null && realtime=yes
    done
    echo "sound server: real-time scheduling $realtime"
}
