# Busy loops that keep the cores loaded for the scripts that test on a loaded machine. Sourced, not run:
# start_busy_loops N starts N loops and stops them when the sourcing script ends, however it ends.
busy_loops=()
stop_busy_loops() { for pid in "${busy_loops[@]}"; do kill "$pid" 2>/dev/null || true; done; }
start_busy_loops() {
    trap stop_busy_loops EXIT
    trap 'exit 130' INT TERM
    local i
    for ((i = 0; i < $1; ++i)); do
        sh -c 'while :; do :; done' &
        busy_loops+=("$!")
    done
}
