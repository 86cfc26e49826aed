#!/bin/sh
# Debugs the firmware in the simulator: f411sim serves the GDB remote protocol
# on 127.0.0.1:$GDB_PORT (default 3333) with the core held at reset, and
# gdb-multiarch connects to it. Ending gdb ends the simulator.
#   tools/debug.sh   (from the repository root; GDB_PORT=N to pick the port,
#                    ELF=IMAGE for another image than build/fw/firmware.elf)
set -eu

BUILD=${BUILD:-build}
SIM=$BUILD/host/f411sim
ELF=${ELF:-$BUILD/fw/firmware.elf}
PORT=${GDB_PORT:-3333}
WAIT_TENTHS=50  # how long the simulator may take to open its port

die() {
  echo "debug: $*" >&2
  exit 1
}

command -v gdb-multiarch >/dev/null 2>&1 || die "gdb-multiarch not installed (run make setup)"
case $PORT in
  "" | *[!0-9]* | 0*) die "GDB_PORT must be a port number from 1 to 65535, not '$PORT'" ;;
esac
[ "$PORT" -ge 1 ] && [ "$PORT" -le 65535 ] ||
  die "GDB_PORT must be a port number from 1 to 65535, not '$PORT'"
[ -f "$ELF" ] || die "$ELF is missing (run make fw)"
[ -x "$SIM" ] || die "$SIM is missing (run make sim)"

# True while some socket listens on TCP port $PORT. Read from the kernel's
# socket tables rather than by connecting: a trial connection would be the
# debug server's first client.
listening() {
  hex=$(printf '%04X' "$PORT")
  awk -v port="$hex" '
    FNR > 1 { n = split($2, a, ":"); if (toupper(a[n]) == port && $4 == "0A") found = 1 }
    END { exit !found }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

[ -r /proc/net/tcp ] || die "cannot read /proc/net/tcp to see when the simulator listens"
listening && die "port $PORT is already in use (set GDB_PORT=...)"

mkdir -p "$BUILD"
err=$BUILD/debug-sim.err
# In a session of its own the simulator gets none of the terminal's signals:
# Ctrl-C stays gdb's key for stopping the core. The trap ends the simulator
# with this script. (setsid does not fork here: a background job of a shell
# without job control leads no process group, so $! is the simulator.)
setsid "$SIM" "$ELF" --gdb "$PORT" --realtime 2>"$err" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

tenths=0
until listening; do
  kill -0 "$sim" 2>/dev/null || die "f411sim stopped before serving GDB: $(grep . "$err" | head -n 1)"
  tenths=$((tenths + 1))
  [ "$tenths" -le "$WAIT_TENTHS" ] || die "f411sim did not open port $PORT within 5 s"
  sleep 0.1
done

# Ctrl-C within gdb reaches this shell too: it must not end the script.
trap : INT
status=0
gdb-multiarch -q "$ELF" -ex "target remote :$PORT" || status=$?
exit "$status"
