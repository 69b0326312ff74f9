# Sourced by the tests and the bench: a session bus of their own, as a desktop session has.
# The toolkit talks to it at start-up (the accessibility bridge asks it for its bus); with
# none, it would have the bus library launch one through the X server.
#   start_session_bus SOCKET   starts dbus-daemon listening on SOCKET, its process id in
#                              $bus_pid and its address in $bus_address, and waits until it
#                              takes connections
start_session_bus() {
    bus_address="unix:path=$1"
    dbus-daemon --session --nofork --address="$bus_address" > /dev/null 2>&1 &
    bus_pid=$!
    for _ in $(seq 200); do
        [[ -S "$1" ]] && return 0
        sleep 0.05
    done
    echo "the session bus did not start"
    return 1
}
