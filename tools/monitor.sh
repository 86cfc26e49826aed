#!/bin/sh
# The board's serial console (USART2, 115200 8N1), both ways: what the board
# sends shows on the terminal, keys typed go to the board's RX line one by
# one as they are pressed (Enter sends CR, as picocom does). Ctrl-C ends it.
#   tools/monitor.sh        the ST-LINK's virtual COM port, $MONITOR_PORT or /dev/ttyACM0
#   tools/monitor.sh --sim  $ELF (default build/fw/firmware.elf) in f411sim, paced to
#                           the wall clock, through the simulator's pseudo-terminal;
#                           the core waits at reset until the monitor is attached
# Run from the repository root. With input that is not a terminal (a pipe)
# its bytes go to the board and the board's output shows until Ctrl-C.
set -eu

BUILD=${BUILD:-build}
SIM=$BUILD/host/f411sim
ELF=${ELF:-$BUILD/fw/firmware.elf}

die() {
  echo "monitor: $*" >&2
  exit 1
}

sim=""
writer=""
reader=""
keyboard=""
# Ends what the monitor started (some may have ended already) and gives the
# keyboard its settings back.
cleanup() {
  set +e
  for p in $reader $writer $sim; do kill "$p" 2>/dev/null; done
  [ -z "$keyboard" ] || stty "$keyboard" 2>/dev/null
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
trap 'exit 141' PIPE

# 115200 baud, 8 data bits, 1 stop bit, no parity; bytes passed through as
# they come, both ways (the firmware ends its lines with "\n\r").
attach() {
  port=$1
  [ -r "$port" ] && [ -w "$port" ] || die "no permission to open $port (join the dialout group)"
  stty -F "$port" 115200 cs8 -cstopb -parenb raw -echo 2>/dev/null ||
    die "$port is no serial port: stty cannot set it to 115200 8N1"
  echo "monitor: $port at 115200 8N1, keys go to the board, Ctrl-C ends" >&2
  if [ -t 0 ]; then
    # Each key at once and unechoed (the board echoes what it wants to);
    # Ctrl-C still ends the monitor.
    keyboard=$(stty -g)
    stty -icanon -echo -icrnl min 1 time 0
  fi
  # Keys go to the board (an explicit redirection: a background job's input
  # would be /dev/null) until the input ends; the board's output shows until
  # Ctrl-C or until the port closes. Both run in the background so that the
  # shell's wait, unlike a command in the foreground, lets a signal's trap
  # run at once.
  exec 3<&0
  cat <&3 >"$port" &
  writer=$!
  exec 3<&-
  cat "$port" &
  reader=$!
  wait "$reader" || true
  reader=""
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
    # cleanup ends it with the monitor. --pty-wait holds its core at reset
    # until the monitor opens the terminal: the greeting is not lost.
    "$SIM" "$ELF" --pty --pty-wait --quiet --realtime 2>"$err" &
    sim=$!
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
    sed -n '2,10s/^# \{0,1\}//p' "$0"
    ;;
  *)
    die "unknown argument '$1' (use --sim or nothing)"
    ;;
esac
