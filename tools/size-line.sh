#!/bin/sh
# One line with an image's flash and RAM as the linker placed them (the
# figures of its --print-memory-usage):
#   build/fw/firmware.elf: flash 268,432 B, RAM 12,748 B (+ 1,540 B heap and stack reserve)
# flash: from the start of flash to the end of the last bytes loaded there
# (the initial values of .data included, alignment gaps too); RAM: from the
# start of SRAM to the end of .bss, without the reserve section
# ._user_heap_stack, which is given apart (the linker's RAM figure is the
# sum of the two).
#   tools/size-line.sh [--numbers] IMAGE.elf
#   --numbers: "FLASH RAM RESERVE" in bytes instead
set -eu

numbers=""
if [ "${1:-}" = --numbers ]; then
  numbers=1
  shift
fi
elf=${1:-}
[ -n "$elf" ] || {
  echo "size-line: usage: tools/size-line.sh [--numbers] IMAGE.elf" >&2
  exit 2
}
[ -f "$elf" ] || {
  echo "size-line: $elf is missing" >&2
  exit 1
}
headers=$(arm-none-eabi-objdump -h "$elf" 2>/dev/null) || {
  echo "size-line: arm-none-eabi-objdump cannot read $elf" >&2
  exit 1
}
# Section lines: "Idx Name Size VMA LMA File-off Algn", flags on the next.
echo "$headers" | awk -v elf="$elf" -v numbers="$numbers" '
  function hex(s,   i, v) {
    v = 0
    for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1
    return v
  }
  function group(n,   s, out) {
    s = sprintf("%d", n); out = ""
    while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
    return s out
  }
  $1 ~ /^[0-9]+$/ && NF == 7 { name = $2; size = hex($3); vma = hex($4); lma = hex($5); next }
  name != "" {
    if ($0 ~ /ALLOC/) {
      if ($0 ~ /LOAD/ && lma >= 134217728 && lma < 134742016 && lma + size > flash_end)
        flash_end = lma + size                                      # 0x08000000 + 512 KB
      if (vma >= 536870912 && vma < 537001984) {                    # 0x20000000 + 128 KB
        if (name == "._user_heap_stack") reserve += size
        else if (vma + size > ram_end) ram_end = vma + size
      }
    }
    name = ""
  }
  END {
    flash = flash_end ? flash_end - 134217728 : 0
    ram = ram_end ? ram_end - 536870912 : 0
    if (numbers) { printf "%d %d %d\n", flash, ram, reserve; exit }
    line = sprintf("%s: flash %s B, RAM %s B", elf, group(flash), group(ram))
    if (reserve) line = line sprintf(" (+ %s B heap and stack reserve)", group(reserve))
    print line
  }'
