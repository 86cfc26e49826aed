#!/bin/sh
# Bytes of flash that one library's objects take in a linked image, from the
# image's map file: linked-size.sh IMAGE.map LIBRARY.a
set -eu
map=$1
lib=$2
[ -f "$map" ] || { echo "linked-size: no map file '$map'" >&2; exit 2; }
awk -v lib="$lib(" '
  function hex(s,   i, c, v) {
    v = 0
    for (i = 3; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
  }
  /^Linker script and memory map/ { on = 1; next }
  !on { next }
  # A section line may wrap: the name alone, then "addr size file" below.
  index($0, lib) {
    n = split($0, f, /[ \t]+/)
    addr = ""; size = ""
    for (i = 1; i <= n; i++) if (f[i] ~ /^0x[0-9a-f]+$/) { if (addr == "") addr = f[i]; else if (size == "") size = f[i] }
    if (addr != "" && size != "" && hex(addr) >= 134217728 && hex(addr) < 134742016) total += hex(size)
  }
  END { printf "%d\n", total }
' "$map"
