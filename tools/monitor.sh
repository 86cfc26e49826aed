#!/bin/sh
# Shows the board's serial console (USART2, 115200 8N1) until Ctrl-C.
#   tools/monitor.sh        the ST-LINK's virtual COM port, $MONITOR_PORT or /dev/ttyACM0
#   tools/monitor.sh --sim  the firmware in f411sim, paced to the wall clock,
#                           through the simulator's pseudo-terminal
# Run from the repository root.
set -eu

BUILD=${BUILD:-build}
SIM=$BUILD/host/f411sim
ELF=$BUILD/fw/firmware.elf

die() {
  echo "monitor: $*" >&2
  exit 1
}

# 115200 baud, 8 data bits, 1 stop bit, no parity; bytes passed through as
# they come (the firmware ends its lines with "\n\r").
attach() {
  port=$1
  [ -r "$port" ] && [ -w "$port" ] || die "no permission to open $port (join the dialout group)"
  stty -F "$port" 115200 cs8 -cstopb -parenb raw -echo 2>/dev/null ||
    die "$port is no serial port: stty cannot set it to 115200 8N1"
  echo "monitor: $port at 115200 8N1, Ctrl-C ends" >&2
  cat "$port"
}

case ${1:-} in
  "")
    port=${MONITOR_PORT:-/dev/ttyACM0}
    [ -e "$port" ] || die "no serial port $port (connect the NUCLEO-F411RE's USB, or set MONITOR_PORT=...)"
    [ -c "$port" ] || die "$port is not a character device (set MONITOR_PORT to the board's serial port)"
    attach "$port"
    ;;
  --sim)
    [ -f "$ELF" ] || die "$ELF is missing (run make fw)"
    [ -x "$SIM" ] || die "$SIM is missing (run make sim)"
    mkdir -p "$BUILD"
    err=$BUILD/monitor-sim.err
    : >"$err"
    # In the background the simulator ignores Ctrl-C (no job control here);
    # the trap ends it with the monitor.
    "$SIM" "$ELF" --pty --quiet --realtime 2>"$err" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null || true' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    # It names its pseudo-terminal on stderr: "f411sim: USART2 on /dev/pts/N".
    port=""
    tries=0
    while [ -z "$port" ]; do
      port=$(sed -n 's/^f411sim: USART2 on \(.*\)$/\1/p' "$err")
      [ -n "$port" ] && break
      kill -0 "$sim" 2>/dev/null || die "f411sim stopped: $(grep . "$err" | head -n 1)"
      tries=$((tries + 1))
      [ "$tries" -le 50 ] || die "f411sim named no pseudo-terminal within 5 s"
      sleep 0.1
    done
    [ -c "$port" ] || die "no serial port $port (f411sim's pseudo-terminal is gone)"
    attach "$port"
    ;;
  -h | --help)
    sed -n '2,6s/^# \{0,1\}//p' "$0"
    ;;
  *)
    die "unknown argument '$1' (use --sim or nothing)"
    ;;
esac
