#!/bin/sh
# Programs the firmware into a NUCLEO-F411RE through its ST-LINK with Debian's
# OpenOCD (installed on first use), verifies it and resets the board.
#   tools/flash.sh [FIRMWARE.elf]   (default build/fw/firmware.elf; from the repository root)
set -eu

ELF=${1:-${BUILD:-build}/fw/firmware.elf}
LOG=${BUILD:-build}/flash.log
NO_PROBE="flash: no ST-LINK probe found (connect the NUCLEO-F411RE's USB)"

die() {
  echo "flash: $*" >&2
  exit 1
}

[ -f "$ELF" ] || die "$ELF is missing (run make fw)"

# ST-LINK product ids: V2, V2-1 (the NUCLEO's), V2-1 without mass storage, V3.
# Without /sys/bus/usb (a container, say) libusb sees no device either.
# F411_USB_DEVICES points the search at another tree (the tests use one).
stlink_attached() {
  for dev in "${F411_USB_DEVICES:-/sys/bus/usb/devices}"/*; do
    [ -r "$dev/idVendor" ] && [ -r "$dev/idProduct" ] || continue
    [ "$(cat "$dev/idVendor")" = 0483 ] || continue
    case $(cat "$dev/idProduct") in
      3748 | 374b | 374e | 374f | 3752 | 3753) return 0 ;;
    esac
  done
  return 1
}

if ! stlink_attached; then
  echo "$NO_PROBE" >&2
  exit 1
fi

if ! command -v openocd >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "flash: installing openocd"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends openocd >/dev/null
fi

mkdir -p "$(dirname "$LOG")"
status=0
openocd -f board/st_nucleo_f4.cfg -c "program $ELF verify reset exit" >"$LOG" 2>&1 || status=$?
cat "$LOG"
if [ "$status" -ne 0 ]; then
  # A probe seen on the bus can still be unusable: held by another program or
  # without access rights (Debian's openocd package brings the udev rules).
  if grep -q -i -e "open failed" -e "no device found" -e "unable to find" -e "LIBUSB_ERROR" "$LOG"; then
    echo "flash: the ST-LINK probe is attached but cannot be opened (in use, or no access: replug it)" >&2
  else
    echo "flash: openocd failed (exit status $status), see $LOG" >&2
  fi
  exit 1
fi
echo "flash: programmed and verified $ELF"
