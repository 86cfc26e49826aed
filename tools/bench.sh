#!/bin/sh
# Measures the simulator's speed and the firmware's flash, RAM, arena, stack,
# instructions and cycles per inference and start-up time, the float and int8
# sine models side by side (model flash, arena, cycles per Invoke, error
# against sin x) and the keyword-spotting-shaped int8 model of kws-model
# through make model-cost (flash, arena, cycles per Invoke); prints them,
# writes the summary tables to docs/figures.md and copies them into README.md
# between the figures markers.
#   tools/bench.sh   (from the repository root, after make fw host; BUILD=DIR)
set -eu

BUILD=${BUILD:-build}
HOST=$BUILD/host
FW=$BUILD/fw
TABLE=docs/figures.md
README=README.md
BEGIN_MARK='<!-- figures:begin -->'
END_MARK='<!-- figures:end -->'
RAM_TOP=$((0x20020000))  # the stack starts at the top of the 128 KB of SRAM

die() {
  echo "bench: $*" >&2
  exit 1
}

for f in "$HOST/f411sim" "$HOST/f411sim-bench" "$HOST/tflite-kit-bench" "$FW/firmware.elf" \
  "$FW/firmware_int8.elf" "$HOST/sine-model" "$HOST/model2c" "$HOST/model-accuracy" \
  "$HOST/kws-model" \
  "$FW/tests/target/bench_tick.elf" "$FW/tests/target/bench_compute.elf" \
  "$FW/tests/target/kit_arena.elf"; do
  [ -f "$f" ] || die "$f is missing (run make fw host)"
done
grep -q -x -F "$BEGIN_MARK" "$README" && grep -q -x -F "$END_MARK" "$README" ||
  die "$README lacks the lines $BEGIN_MARK and $END_MARK"
mkdir -p "$BUILD" "$(dirname "$TABLE")"

# "1234567" -> "1,234,567"
thousands() {
  echo "$1" | awk '{ s = $1; out = ""
    while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
    print s out }'
}

# Runs one f411sim-bench load (image, simulated seconds, report file[, breakpoint])
# and shows its report.
run_load() {
  "$HOST/f411sim-bench" "$1" "$2" ${4:-} >"$3" || die "f411sim-bench failed on $1"
  cat "$3"
}
speed_in() { sed -n 's/^speed: *\([0-9.]*\) x real time$/\1/p' "$1"; }

echo "== idle load: main polls a tick counter, SysTick every 1 ms at 84 MHz"
run_load "$FW/tests/target/bench_tick.elf" 20 "$BUILD/bench_idle.txt"
echo "== compute load: no idle time to skip, SysTick every 1 ms at 84 MHz"
run_load "$FW/tests/target/bench_compute.elf" 5 "$BUILD/bench_compute.txt"
echo "== the firmware: an inference and a console line every 100 ms, waiting loops skipped ahead"
run_load "$FW/firmware.elf" 5 "$BUILD/bench_fw.txt"
echo "== the firmware under a debugger: a breakpoint set (Error_Handler, never reached)"
run_load "$FW/firmware.elf" 5 "$BUILD/bench_debug.txt" Error_Handler
speed_idle=$(speed_in "$BUILD/bench_idle.txt")
speed_compute=$(speed_in "$BUILD/bench_compute.txt")
speed_fw=$(speed_in "$BUILD/bench_fw.txt")
speed_debug=$(speed_in "$BUILD/bench_debug.txt")
[ -n "$speed_idle" ] && [ -n "$speed_compute" ] && [ -n "$speed_fw" ] && [ -n "$speed_debug" ] ||
  die "f411sim-bench reported no speed"

echo "== HAL layer flash size"
arm-none-eabi-size -t "$FW/tests/target/hal/libf411_hal_test.a" |
  awk 'END { printf "all modules:  %d bytes text+data (before link-time garbage collection)\n", $1 + $2 }'
printf "linked:       %s bytes in hal_periph.elf (bring-up of clocks, GPIO, UART, I2C, TIM)\n" \
  "$(tools/linked-size.sh "$FW/tests/target/hal/hal_periph.map" libf411_hal_test.a)"

echo "== inference kit"
arm-none-eabi-size -t "$FW/platform/tflite/libtflite_micro_kit.a" |
  awk 'END { printf "kit flash:    %d bytes text+data (all modules, before link-time garbage collection)\n", $1 + $2 }'
printf "linked:       %s bytes in kit_arena.elf (interpreter, resolver, kernel, reporter)\n" \
  "$(tools/linked-size.sh "$FW/tests/target/kit_arena.map" libtflite_micro_kit.a)"
echo "sine model on the target (Cortex-M4 image in the simulator):"
"$HOST/f411sim" "$FW/tests/target/kit_arena.elf" --quiet >"$BUILD/bench_kit_arena.txt" 2>&1 ||
  die "kit_arena.elf failed in f411sim: $(head -n 1 "$BUILD/bench_kit_arena.txt")"
sed 's/^/  /' "$BUILD/bench_kit_arena.txt"
echo "sine model, host build (64-bit records):"
"$HOST/tflite-kit-bench"

echo "== firmware image ($FW/firmware.elf)"
sizes=$(arm-none-eabi-size "$FW/firmware.elf" | awk 'NR == 2 { print $1, $2 }')
[ -n "$sizes" ] || die "arm-none-eabi-size cannot read $FW/firmware.elf"
set -- $sizes
text=$1 data_init=$2
flash=$((text + data_init))
echo "flash:                $flash bytes (text+rodata $text, data and init tables $data_init)"
sizes=$(arm-none-eabi-size -A "$FW/firmware.elf" |
  awk '$1 == ".data" { d = $2 } $1 == ".bss" { b = $2 } END { print d + 0, b + 0 }')
set -- $sizes
ram=$(($1 + $2))
echo "static RAM:           $ram bytes (data $1, bss $2)"
# The floor: one float printed through the same streams, start-up, system
# calls and build options (tests/target/floor), nothing else.
FLOOR_ELF=$FW/tests/target/floor/floor_iostream.elf
[ -f "$FLOOR_ELF" ] || die "$FLOOR_ELF is missing (run make fw)"
floor_flash=$(arm-none-eabi-size "$FLOOR_ELF" | awk 'NR == 2 { print $1 + $2 }')
floor_ram=$(arm-none-eabi-size -A "$FLOOR_ELF" |
  awk '$1 == ".data" { d = $2 } $1 == ".bss" { b = $2 } END { print d + b }')
[ -n "$floor_flash" ] && [ -n "$floor_ram" ] || die "arm-none-eabi-size cannot read $FLOOR_ELF"
echo "flash floor:          $floor_flash bytes (floor_iostream.elf: one float through the same streams); firmware $((flash - floor_flash)) above it"
echo "static RAM floor:     $floor_ram bytes (the same image); firmware $((ram - floor_ram)) above it"
arena=$(awk -F': ' '/^arena_used_bytes/ { print $2 }' "$BUILD/bench_kit_arena.txt")
[ -n "$arena" ] || die "kit_arena.elf printed no arena_used_bytes line"
echo "arena_used_bytes:     $arena (kit_arena image: same model, kit and arena size)"

# The state file has "stack_min": "0x2001fb80" and, under "symbols",
# "__sbrk_heap_end": 536884796; either may come as hex text or as a number.
"$HOST/f411sim" "$FW/firmware.elf" --quiet --time 10s --state "$BUILD/bench_fw_state.json" \
  --read __sbrk_heap_end >/dev/null || die "firmware.elf did not run 10 s in f411sim"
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
  END { if (stack == "" || heap == "") exit 1; printf "%.0f %.0f\n", stack, heap }
' "$BUILD/bench_fw_state.json") || die "no stack_min or __sbrk_heap_end in $BUILD/bench_fw_state.json"
set -- $values
stack_min=$1 heap_end=$2
stack=$((RAM_TOP - stack_min))
printf "stack high-water:     %d bytes below the top of RAM (stack_min 0x%08x, after 10 s)\n" \
  "$stack" "$stack_min"
printf "heap break:           0x%08x after 10 s\n" "$heap_end"

"$HOST/f411sim" "$FW/firmware.elf" --quiet --time 3s \
  --profile 'tflite::MicroInterpreter::Invoke()' >"$BUILD/bench_profile.txt" 2>&1 ||
  die "firmware.elf did not run 3 s in f411sim: $(head -n 1 "$BUILD/bench_profile.txt")"
invoke_line=$(grep '^f411sim: profile tflite::MicroInterpreter::Invoke(): ' "$BUILD/bench_profile.txt") ||
  die "no Invoke() profile in $BUILD/bench_profile.txt"
# "...: N calls, instructions per call min A median B max C; cycles per call min D median E max F"
echo "Invoke():             ${invoke_line#*Invoke(): }"
invoke=$(echo "$invoke_line" | sed -n 's/.*instructions per call min [0-9]* median \([0-9]*\) .*/\1/p')
invoke_cycles=$(echo "$invoke_line" | sed -n 's/.*cycles per call min [0-9]* median \([0-9]*\) .*/\1/p')
[ -n "$invoke" ] && [ -n "$invoke_cycles" ] ||
  die "the Invoke() profile lacks a median: $invoke_line"
invoke_us=$(awk -v c="$invoke_cycles" 'BEGIN { printf "%.1f", c / 84 }')
echo "Invoke() median:      $invoke_cycles cycles = $invoke_us us at HCLK 84 MHz"
# The Invoke floor: the model's multiply-adds (FULLY_CONNECTED: input
# elements x units), from model2c's operator lines for the committed model.
FLOOR_DIR=$BUILD/bench_floor
mkdir -p "$FLOOR_DIR"
"$HOST/sine-model" --source "$FLOOR_DIR/sine_model.cc" --header "$FLOOR_DIR/sine_model.h" \
  --tflite "$FLOOR_DIR/float.tflite" --int8-source "$FLOOR_DIR/sine_model_int8.cc" \
  --int8-header "$FLOOR_DIR/sine_model_int8.h" >"$FLOOR_DIR/sine-model.txt" 2>&1 ||
  die "sine-model failed: $(tail -n 1 "$FLOOR_DIR/sine-model.txt")"
"$HOST/model2c" "$FLOOR_DIR/float.tflite" --name sine_model --source "$FLOOR_DIR/array.cc" \
  --header "$FLOOR_DIR/array.h" >"$FLOOR_DIR/model2c.txt" 2>&1 ||
  die "model2c refused the float model: $(head -n 1 "$FLOOR_DIR/model2c.txt")"
# "  1 FULLY_CONNECTED FLOAT32[1,16] FLOAT32[16,16] FLOAT32[16] -> FLOAT32[1,16]"
macs=$(awk '
  function elements(t,   s, n, i, d, e) {
    s = t; sub(/^[A-Z0-9]*\[/, "", s); sub(/\]$/, "", s)
    n = split(s, d, ","); e = 1
    for (i = 1; i <= n; i++) e *= d[i]
    return e
  }
  $2 == "FULLY_CONNECTED" { w = $4; sub(/^[A-Z0-9]*\[/, "", w); split(w, wd, ","); total += elements($3) * wd[1] }
  END { print total + 0 }
' "$FLOOR_DIR/model2c.txt")
[ "$macs" -gt 0 ] || die "no FULLY_CONNECTED operator in $FLOOR_DIR/model2c.txt"
echo "Invoke() floor:       $macs multiply-adds (the model's FULLY_CONNECTED layers); $(awk -v c="$invoke_cycles" -v m="$macs" 'BEGIN { printf "%.2f", c / m }') cycles and $(awk -v i="$invoke" -v m="$macs" 'BEGIN { printf "%.2f", i / m }') instructions per multiply-add"

"$HOST/f411sim" "$FW/firmware.elf" --quiet --time 50ms --console-log "$BUILD/bench_fw_console.log" \
  >/dev/null || die "firmware.elf did not run 50 ms in f411sim"
# The log's first line is "T_NS 0xHH": the first byte's stop bit ended T_NS ns after reset.
first_byte=$(awk 'NR == 1 { printf "%.3f", $1 / 1e6 }' "$BUILD/bench_fw_console.log")
first_byte_us=$(awk 'NR == 1 { printf "%.1f", $1 / 1e3 }' "$BUILD/bench_fw_console.log")
[ -n "$first_byte" ] || die "the firmware sent no console byte within 50 ms"
echo "first console byte:   $first_byte ms ($first_byte_us us) after reset"

# The two models side by side: the float one in firmware.elf, the int8 one in
# firmware_int8.elf.
echo "== float and int8 models"
arm-none-eabi-nm "$FW/firmware.elf" | grep -q ' sine_model$' ||
  die "$FW/firmware.elf does not hold the float model (built with QUANT=int8?); run make fw"
MODELS=$BUILD/bench_models
mkdir -p "$MODELS"
"$HOST/sine-model" --source "$MODELS/sine_model.cc" --header "$MODELS/sine_model.h" \
  --tflite "$MODELS/float.tflite" --int8-source "$MODELS/sine_model_int8.cc" \
  --int8-header "$MODELS/sine_model_int8.h" --int8-tflite "$MODELS/int8.tflite" \
  >"$MODELS/sine-model.txt" 2>&1 || die "sine-model failed: $(tail -n 1 "$MODELS/sine-model.txt")"
for f in Src/sine_model.cc Src/sine_model_int8.cc; do
  cmp -s "$MODELS/${f#Src/}" "Core/$f" || die "Core/$f differs from the generator's output; run make model"
done

# model_figures NAME ELF SYMBOL TFLITE: prints "flash arena cycles max rms".
model_figures() {
  size_hex=$(arm-none-eabi-nm -S "$2" | awk -v s="$3" '$4 == s { print $2 }')
  [ -n "$size_hex" ] || die "no $3 in $2"
  flash=$((0x$size_hex))
  "$HOST/model2c" "$4" --name "$3" --source "$MODELS/$1_array.cc" --header "$MODELS/$1_array.h" \
    >"$MODELS/$1_model2c.txt" 2>&1 || die "model2c refused $4: $(head -n 1 "$MODELS/$1_model2c.txt")"
  arena=$(sed -n 's/^arena on the board (Cortex-M4): \([0-9]*\) bytes.*/\1/p' "$MODELS/$1_model2c.txt")
  [ -n "$arena" ] || die "model2c printed no board arena for $4"
  "$HOST/f411sim" "$2" --quiet --time 3s \
    --profile 'tflite::MicroInterpreter::Invoke()' >"$MODELS/$1_profile.txt" 2>&1 ||
    die "$2 did not run 3 s in f411sim: $(head -n 1 "$MODELS/$1_profile.txt")"
  cycles=$(sed -n 's/^f411sim: profile tflite::MicroInterpreter::Invoke(): .*cycles per call min [0-9]* median \([0-9]*\) .*/\1/p' \
    "$MODELS/$1_profile.txt")
  [ -n "$cycles" ] || die "no Invoke() profile median in $MODELS/$1_profile.txt"
  "$HOST/model-accuracy" --points 10000 "$4" >"$MODELS/$1_accuracy.txt" 2>&1 ||
    die "model-accuracy failed on $4: $(head -n 1 "$MODELS/$1_accuracy.txt")"
  max=$(sed -n 's/^max_error \([0-9.]*\) .*/\1/p' "$MODELS/$1_accuracy.txt")
  rms=$(sed -n 's/^rms_error \([0-9.]*\)$/\1/p' "$MODELS/$1_accuracy.txt")
  [ -n "$max" ] && [ -n "$rms" ] || die "model-accuracy printed no error figures for $4"
  echo "$flash $arena $cycles $max $rms"
}
# (in a subshell: its die ends only that, hence the count checks)
set -- $(model_figures float "$FW/firmware.elf" sine_model "$MODELS/float.tflite")
[ $# -eq 5 ] || exit 1
f_flash=$1 f_arena=$2 f_cycles=$3 f_max=$4 f_rms=$5
set -- $(model_figures int8 "$FW/firmware_int8.elf" sine_model_int8 "$MODELS/int8.tflite")
[ $# -eq 5 ] || exit 1
q_flash=$1 q_arena=$2 q_cycles=$3 q_max=$4 q_rms=$5
printf "%-28s %12s %12s\n" "" float32 int8
printf "%-28s %12s %12s\n" "model flash (bytes)" "$f_flash" "$q_flash"
printf "%-28s %12s %12s\n" "arena on the board (bytes)" "$f_arena" "$q_arena"
printf "%-28s %12s %12s\n" "cycles per Invoke (median)" "$f_cycles" "$q_cycles"
printf "%-28s %12s %12s\n" "max |y - sin x|" "$f_max" "$q_max"
printf "%-28s %12s %12s\n" "RMS error" "$f_rms" "$q_rms"

# The KWS-shaped int8 model: written by kws-model into the build tree and run
# once on the board as make model-cost runs a user's model.
echo "== KWS-shaped int8 model (make model-cost)"
"$HOST/kws-model" --out "$MODELS/kws.tflite" >"$MODELS/kws-model.txt" 2>&1 ||
  die "kws-model failed: $(tail -n 1 "$MODELS/kws-model.txt")"
${MAKE:-make} --no-print-directory model-cost BUILD="$BUILD" MODEL="$MODELS/kws.tflite" \
  >"$MODELS/kws_cost.txt" 2>&1 ||
  die "make model-cost failed on $MODELS/kws.tflite: $(tail -n 3 "$MODELS/kws_cost.txt")"
sed -n '/^model-cost: /,$p' "$MODELS/kws_cost.txt"
# "invoke: N cycles (...)", "arena used: N bytes of M", "flash: N bytes (the model)"
k_cycles=$(sed -n 's/^invoke: \([0-9]*\) cycles.*/\1/p' "$MODELS/kws_cost.txt")
k_arena=$(sed -n 's/^arena used: \([0-9]*\) bytes.*/\1/p' "$MODELS/kws_cost.txt")
k_flash=$(sed -n 's/^flash: \([0-9]*\) bytes (the model)$/\1/p' "$MODELS/kws_cost.txt")
[ -n "$k_cycles" ] && [ -n "$k_arena" ] && [ -n "$k_flash" ] ||
  die "make model-cost printed no invoke, arena or flash line for the KWS model"
k_ms=$(awk -v c="$k_cycles" 'BEGIN { printf "%.1f", c / 84000 }')
KWS_NAME="KWS-shaped int8 model (49×10 input, CONV_2D 16×10×4 stride 2,"
KWS_NAME="$KWS_NAME 2 depthwise-separable blocks, average pool, FC 12, softmax)"

# The summary, as docs/figures.md and in the README.
kib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }
cat >"$TABLE.tmp" <<TABLE_END
| Figure | Measured | Reference |
|---|---:|---|
| flash (firmware image: text, rodata, data) | $(thousands "$flash") bytes ($(kib "$flash") KB) | 225,280 bytes: half of the 440 KB the real kit's build needs; 512 KB of flash |
| static RAM (data + bss) | $(thousands "$ram") bytes ($(kib "$ram") KB) | 128 KB of RAM; about 15 KB for the vendor build |
| arena_used_bytes | $(thousands "$arena") bytes | the 2,048-byte arena |
| instructions per Invoke (median) | $(thousands "$invoke") | aim ≤ 2,000; 321 multiply-adds are the floor |
| cycles per Invoke (median) | $(thousands "$invoke_cycles") | $invoke_us µs at HCLK 84 MHz |
| stack high-water (after 10 s) | $(thousands "$stack") bytes | 1 KB stack reserve |
| time to first console byte | $first_byte ms ($(thousands "${first_byte_us%.*}").${first_byte_us#*.} µs) after reset | — |
| simulator speed, idle load | $speed_idle × real time | aim ≥ 5× |
| simulator speed, compute load | $speed_compute × real time | aim: no slower than 2.5× (1× is real time) |
| simulator speed, the firmware | $speed_fw × real time (simulated s per wall s) | aim ≥ 50× |
| simulator speed, firmware with a breakpoint set | $speed_debug × real time | 1× is real time; no waiting loop skipped ahead |

| Sine model | float32 | int8 |
|---|---:|---:|
| model flash (the array in the image) | $(thousands "$f_flash") bytes | $(thousands "$q_flash") bytes |
| arena on the board | $(thousands "$f_arena") bytes | $(thousands "$q_arena") bytes |
| cycles per Invoke (median, firmware.elf / firmware_int8.elf) | $(thousands "$f_cycles") | $(thousands "$q_cycles") |
| max \|y − sin x\| (10,000 x over [0, 2π], kit on the host) | $f_max | $q_max |
| RMS of y − sin x | $f_rms | $q_rms |

| $KWS_NAME | Measured |
|---|---:|
| flash (the model) | $(thousands "$k_flash") bytes |
| arena (used of make model-cost's 112 KB) | $(thousands "$k_arena") bytes |
| cycles per Invoke (one Invoke, zero input) | $(thousands "$k_cycles") ($k_ms ms at 84 MHz) |
TABLE_END
mv "$TABLE.tmp" "$TABLE"

awk -v begin="$BEGIN_MARK" -v end="$END_MARK" -v table="$TABLE" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }
' "$README" >"$README.tmp"
mv "$README.tmp" "$README"

echo "== figures ($TABLE, also in $README)"
cat "$TABLE"
