#!/bin/sh
# Installs the Debian packages the project needs; quiet when all are present.
# gdb-multiarch serves the tests and make debug, gnuplot-nox make plot. OpenOCD
# (make flash) and clang (make fuzz) are installed by their scripts on demand.
set -eu

PACKAGES="gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib
libunicorn-dev flatbuffers-compiler libflatbuffers-dev libelf-dev libcli11-dev
nlohmann-json3-dev libdw-dev libgtest-dev cmake ninja-build g++ make gdb-multiarch gnuplot-nox"

# One dpkg-query for all of them: the packages it reports installed.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null |
  sed -n 's/^\([^ ]*\) install ok installed$/\1/p')
missing=""
for p in $PACKAGES; do
  case " $(echo $installed) " in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
echo "setup: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
