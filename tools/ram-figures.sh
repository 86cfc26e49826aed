#!/bin/sh
# An image's RAM as the linker laid it out and as a run used it: static RAM
# (.data and .bss, without the heap and stack reserves; the reserves added),
# then the stack and heap a run of DURATION reached in f411sim, each against
# the reserve the linker script sets (_Min_Stack_Size, _Min_Heap_Size). A use
# above its reserve is flagged "ABOVE THE RESERVE" (the build's link-time
# check then proves nothing about it).
#   tools/ram-figures.sh IMAGE.elf [DURATION]   (default 10s; the simulator is
#   $BUILD/host/f411sim or $F411SIM, its state report goes to $BUILD)
# Prints "key: value" lines:
#   static_ram: BYTES (data D, bss B; without the heap and stack reserves)
#   static_ram_with_reserves: BYTES (the linker's RAM figure: ...)
#   size_data_bss: BYTES (arm-none-eabi-size data + bss: ...)
#   stack_used: BYTES of S reserved (stack_min 0x...)[, ABOVE THE RESERVE]
#   heap_used: BYTES of H reserved (break 0x...)[, ABOVE THE RESERVE]
set -eu

BUILD=${BUILD:-build}
SIM=${F411SIM:-$BUILD/host/f411sim}
ELF=${1:-}
DURATION=${2:-10s}

die() {
  echo "ram-figures: $*" >&2
  exit 1
}

[ -n "$ELF" ] || die "usage: tools/ram-figures.sh IMAGE.elf [DURATION]"
[ -f "$ELF" ] || die "$ELF is missing (run make fw)"
[ -x "$SIM" ] || die "$SIM is missing (run make sim)"
symbols=$(arm-none-eabi-nm "$ELF" 2>/dev/null) || die "arm-none-eabi-nm cannot read $ELF"

# symbol NAME: its value as a decimal number; empty when the image has none.
symbol() {
  echo "$symbols" | awk -v s="$1" '$3 == s { print $1; exit }' | {
    read -r hex || exit 0
    printf '%d\n' "0x$hex"
  }
}
sdata=$(symbol _sdata)
edata=$(symbol _edata)
sbss=$(symbol _sbss)
ebss=$(symbol _ebss)
estack=$(symbol _estack)
heap_start=$(symbol _end)
heap_reserve=$(symbol _Min_Heap_Size)
stack_reserve=$(symbol _Min_Stack_Size)
for v in sdata edata sbss ebss estack heap_start heap_reserve stack_reserve; do
  eval "[ -n \"\$$v\" ]" || die "$ELF lacks the linker symbols of a heap and stack reserve (_sdata, _edata, _sbss, _ebss, _estack, _end, _Min_Heap_Size, _Min_Stack_Size)"
done

data=$((edata - sdata))
bss=$((ebss - sbss))
set -- $(tools/size-line.sh --numbers "$ELF")
[ $# -eq 3 ] || die "tools/size-line.sh cannot read $ELF"
static=$2 reserve_section=$3
echo "static_ram: $static (data $data, bss $bss; without the heap and stack reserves)"
echo "static_ram_with_reserves: $((static + reserve_section)) (the linker's RAM figure: heap reserve $heap_reserve, stack reserve $stack_reserve, section ._user_heap_stack $reserve_section)"
berkeley=$(arm-none-eabi-size "$ELF" | awk 'NR == 2 { print $2, $3 }')
set -- $berkeley
echo "size_data_bss: $(($1 + $2)) (arm-none-eabi-size data $1 + bss $2: its data counts the init and fini tables in flash, its bss the reserve section)"

# The state file has "stack_min": "0x2001fb80" and, under "symbols",
# "__sbrk_heap_end": 536884796 (0 until the first sbrk).
state=$BUILD/ram-figures-state.json
mkdir -p "$BUILD"
read_heap=""
[ -n "$(symbol __sbrk_heap_end)" ] && read_heap="--read __sbrk_heap_end"
"$SIM" "$ELF" --quiet --time "$DURATION" --state "$state" $read_heap >/dev/null 2>"$state.err" || {
  # A halt (the image's own end) still leaves a state report.
  [ -s "$state" ] || die "f411sim failed on $ELF: $(head -n 1 "$state.err")"
}
values=$(awk '
  function value(s,   v, i) {
    gsub(/[", ]/, "", s)
    if (s !~ /^0x/) return s + 0
    v = 0
    for (i = 3; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1
    return v
  }
  /"stack_min":/ { split($0, f, ":"); stack = value(f[2]) }
  /"__sbrk_heap_end":/ { split($0, f, ":"); heap = value(f[2]) }
  END { if (stack == "") exit 1; printf "%.0f %.0f\n", stack, heap }
' "$state") || die "no stack_min in $state"
set -- $values
stack_min=$1 heap_end=$2

flag() { [ "$1" -gt "$2" ] && echo ", ABOVE THE RESERVE" || true; }
stack_used=$((estack - stack_min))
printf "stack_used: %d of %d reserved (stack_min 0x%08x after %s)%s\n" \
  "$stack_used" "$stack_reserve" "$stack_min" "$DURATION" "$(flag "$stack_used" "$stack_reserve")"
if [ "$heap_end" -eq 0 ]; then
  heap_used=0
  heap_end=$heap_start
else
  heap_used=$((heap_end - heap_start))
fi
printf "heap_used: %d of %d reserved (break 0x%08x after %s)%s\n" \
  "$heap_used" "$heap_reserve" "$heap_end" "$DURATION" "$(flag "$heap_used" "$heap_reserve")"
