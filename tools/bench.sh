#!/bin/sh
# Measures the simulator's speed and the firmware's flash, RAM, arena, stack,
# instructions and cycles per inference and start-up time, the float and int8
# sine models side by side (model flash, arena, cycles per Invoke, error
# against sin x) and the keyword-spotting-shaped int8 model of kws-model
# through make model-cost (flash, arena, cycles per Invoke); prints them and
# writes the summary tables to $BUILD/figures.md. With WRITE=1 the tables go
# to docs/figures.md and into README.md between the figures markers instead;
# otherwise the source tree is left as it was.
#   tools/bench.sh   (from the repository root, after make fw-tests host; BUILD=DIR)
set -eu

BUILD=${BUILD:-build}
HOST=$BUILD/host
FW=$BUILD/fw
WRITE=${WRITE:-}
if [ -n "$WRITE" ]; then
  TABLE=docs/figures.md
else
  TABLE=$BUILD/figures.md
fi
README=README.md
BEGIN_MARK='<!-- figures:begin -->'
END_MARK='<!-- figures:end -->'

die() {
  echo "bench: $*" >&2
  exit 1
}

for f in "$HOST/f411sim" "$HOST/f411sim-bench" "$HOST/tflite-kit-bench" "$FW/firmware.elf" \
  "$FW/firmware_int8.elf" "$HOST/sine-model" "$HOST/model2c" "$HOST/model-accuracy" \
  "$HOST/kws-model" \
  "$FW/tests/target/bench_tick.elf" "$FW/tests/target/bench_compute.elf" \
  "$FW/tests/target/bench/bench_multitask.elf" \
  "$FW/tests/target/kit_arena.elf"; do
  [ -f "$f" ] || die "$f is missing (run make fw host)"
done
[ -z "$WRITE" ] || { grep -q -x -F "$BEGIN_MARK" "$README" && grep -q -x -F "$END_MARK" "$README"; } ||
  die "$README lacks the lines $BEGIN_MARK and $END_MARK"
mkdir -p "$BUILD" "$(dirname "$TABLE")"

# "1234567" -> "1,234,567"
thousands() {
  echo "$1" | awk '{ s = $1; out = ""
    while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
    print s out }'
}

# Runs one f411sim-bench load (image, simulated seconds, report file[, breakpoint
# or --raw]) and shows its report.
run_load() {
  case "${4:-}" in
  --raw) "$HOST/f411sim-bench" --raw "$1" "$2" >"$3" || die "f411sim-bench failed on $1" ;;
  *) "$HOST/f411sim-bench" "$1" "$2" ${4:-} >"$3" || die "f411sim-bench failed on $1" ;;
  esac
  cat "$3"
}
speed_in() { sed -n 's/^speed: *\([0-9.]*\) x real time$/\1/p' "$1"; }

echo "== idle load: main polls a tick counter, SysTick every 1 ms at 84 MHz"
run_load "$FW/tests/target/bench_tick.elf" 20 "$BUILD/bench_idle.txt"
echo "== compute load: no idle time to skip, SysTick every 1 ms at 84 MHz; the same rounds on the bare engine"
run_load "$FW/tests/target/bench_compute.elf" 5 "$BUILD/bench_compute.txt" --raw
echo "== multitasking load: SysTick 1 kHz, PendSV switching 2 tasks and an idle loop polling a flag"
run_load "$FW/tests/target/bench/bench_multitask.elf" 5 "$BUILD/bench_multitask.txt"
echo "== the firmware: an inference and a console line every 100 ms, waiting loops skipped ahead"
# (30 s: the first 100 ms, translating the code, would weigh on a shorter run)
run_load "$FW/firmware.elf" 30 "$BUILD/bench_fw.txt"
echo "== the firmware under a debugger: a breakpoint set (Error_Handler, never reached)"
run_load "$FW/firmware.elf" 5 "$BUILD/bench_debug.txt" Error_Handler
speed_idle=$(speed_in "$BUILD/bench_idle.txt")
speed_compute=$(speed_in "$BUILD/bench_compute.txt")
speed_fw=$(speed_in "$BUILD/bench_fw.txt")
speed_debug=$(speed_in "$BUILD/bench_debug.txt")
speed_multitask=$(speed_in "$BUILD/bench_multitask.txt")
vs_engine=$(sed -n 's/^vs engine: *\([0-9.]*\) x the bare engine.s speed$/\1/p' "$BUILD/bench_compute.txt")
# "engine store: S ns per pass ..., L ns loading; N stores in the rounds: P % of the bare
# engine's time, X x its speed with stores as cheap as loads"
store_line=$(grep '^engine store: ' "$BUILD/bench_compute.txt") || die "f411sim-bench printed no engine store line"
store_ns=$(echo "$store_line" | sed -n 's/^engine store: *\([0-9.]*\) ns per pass.*/\1/p')
store_share=$(echo "$store_line" | sed -n 's/.*rounds: \([0-9]*\) % of.*/\1/p')
store_speedup=$(echo "$store_line" | sed -n 's/.*time, \([0-9.]*\) x its speed.*/\1/p')
[ -n "$store_ns" ] && [ -n "$store_share" ] && [ -n "$store_speedup" ] ||
  die "cannot read the engine store line: $store_line"
[ -n "$speed_idle" ] && [ -n "$speed_compute" ] && [ -n "$speed_fw" ] && [ -n "$speed_debug" ] &&
  [ -n "$speed_multitask" ] && [ -n "$vs_engine" ] || die "f411sim-bench reported no speed"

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
# The linker's figure: up to the end of .data's initial values, alignment
# gaps included (arm-none-eabi-size's text + data leave the gaps out).
set -- $(tools/size-line.sh --numbers "$FW/firmware.elf")
[ $# -eq 3 ] || die "tools/size-line.sh cannot read $FW/firmware.elf"
flash=$1
echo "flash:                $flash bytes as linked (arm-none-eabi-size: text+rodata $text, data and init tables $data_init)"
arena=$(awk -F': ' '/^arena_used_bytes/ { print $2 }' "$BUILD/bench_kit_arena.txt")
[ -n "$arena" ] || die "kit_arena.elf printed no arena_used_bytes line"
echo "arena_used_bytes:     $arena (kit_arena image: same model, kit and arena size)"

# RAM as linked and as used in 10 s, against the linker script's reserves.
BUILD=$BUILD tools/ram-figures.sh "$FW/firmware.elf" 10s >"$BUILD/bench_ram.txt" ||
  die "tools/ram-figures.sh failed on $FW/firmware.elf"
ram_field() { sed -n "s/^$1: //p" "$BUILD/bench_ram.txt"; }
ram_line=$(ram_field static_ram)
ram=${ram_line%% *}
ram_reserved_line=$(ram_field static_ram_with_reserves)
ram_reserved=${ram_reserved_line%% *}
stack_line=$(ram_field stack_used)
heap_line=$(ram_field heap_used)
stack=${stack_line%% *}
heap=${heap_line%% *}
[ -n "$ram" ] && [ -n "$ram_reserved" ] && [ -n "$stack" ] && [ -n "$heap" ] ||
  die "tools/ram-figures.sh printed no RAM, stack or heap figure"
stack_reserve=$(echo "$stack_line" | sed -n 's/^[0-9]* of \([0-9]*\) reserved.*/\1/p')
heap_reserve=$(echo "$heap_line" | sed -n 's/^[0-9]* of \([0-9]*\) reserved.*/\1/p')
echo "static RAM:           $ram_line"
echo "with the reserves:    $ram_reserved_line"
echo "arm-none-eabi-size:   $(ram_field size_data_bss)"
echo "stack high-water:     $stack_line"
echo "heap high-water:      $heap_line"
# The floor: one float printed through the same streams, start-up, system
# calls and build options (tests/target/floor), nothing else; measured as
# the firmware is, by the linker's placement.
FLOOR_ELF=$FW/tests/target/floor/floor_iostream.elf
[ -f "$FLOOR_ELF" ] || die "$FLOOR_ELF is missing (run make fw-tests)"
set -- $(tools/size-line.sh --numbers "$FLOOR_ELF")
[ $# -eq 3 ] || die "tools/size-line.sh cannot read $FLOOR_ELF"
floor_flash=$1 floor_ram=$2
echo "flash floor:          $floor_flash bytes (floor_iostream.elf: one float through the same streams); firmware $((flash - floor_flash)) above it"
echo "static RAM floor:     $floor_ram bytes (the same image); firmware $((ram - floor_ram)) above it"
# "N bytes (of the R-byte reserve[, ABOVE IT])" for the table.
against() {
  case $1 in
    *"ABOVE THE RESERVE"*) echo "$(thousands "$2") bytes, **above** the $(thousands "$3")-byte reserve" ;;
    *) echo "$(thousands "$2") bytes, within the $(thousands "$3")-byte reserve" ;;
  esac
}
stack_cell=$(against "$stack_line" "$stack" "$stack_reserve")
heap_cell=$(against "$heap_line" "$heap" "$heap_reserve")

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
| flash (firmware image: text, rodata, data, as linked) | $(thousands "$flash") bytes ($(kib "$flash") KB) | 225,280 bytes: half of the 440 KB the real kit's build needs; 512 KB of flash |
| static RAM (.data + .bss, without the heap and stack reserves) | $(thousands "$ram") bytes ($(kib "$ram") KB) | 128 KB of RAM; about 15 KB for the vendor build |
| RAM with the heap and stack reserves (the linker's figure) | $(thousands "$ram_reserved") bytes ($(kib "$ram_reserved") KB) | _Min_Heap_Size + _Min_Stack_Size of the linker script |
| arena_used_bytes | $(thousands "$arena") bytes | the 2,048-byte arena |
| instructions per Invoke (median) | $(thousands "$invoke") | aim ≤ 2,000; 321 multiply-adds are the floor |
| cycles per Invoke (median) | $(thousands "$invoke_cycles") | $invoke_us µs at HCLK 84 MHz |
| stack high-water (after 10 s) | $stack_cell | _Min_Stack_Size |
| heap high-water (sbrk break after 10 s) | $heap_cell | _Min_Heap_Size |
| time to first console byte | $first_byte ms ($(thousands "${first_byte_us%.*}").${first_byte_us#*.} µs) after reset | — |
| simulator speed, idle load | $speed_idle × real time | aim ≥ 5× |
| simulator speed, compute load | $speed_compute × real time, $vs_engine × the bare engine's speed on the same rounds | aim ≥ 0.8× the bare engine (Unicorn, no hooks) |
| the engine's store path, compute load | a store to SRAM $store_ns ns; $store_share % of the bare engine's time, $store_speedup× its speed were stores as cheap as loads | Unicorn 2.0.1: every store takes the code-invalidation slow path (docs/performance.md) |
| simulator speed, multitasking load | $speed_multitask × real time | aim ≥ 5×; PendSV switches between 2 tasks and an idle loop, SysTick 1 kHz |
| simulator speed, the firmware | $speed_fw × real time (simulated s per wall s) | aim ≥ 200× |
| simulator speed, firmware with a breakpoint set | $speed_debug × real time | 1× is real time; waiting loops skipped ahead as without it |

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

if [ -n "$WRITE" ]; then
  awk -v begin="$BEGIN_MARK" -v end="$END_MARK" -v table="$TABLE" '
    $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }
  ' "$README" >"$README.tmp"
  mv "$README.tmp" "$README"
  echo "== figures ($TABLE, also in $README)"
else
  echo "== figures ($TABLE; make bench WRITE=1 writes them to docs/figures.md and $README)"
fi
cat "$TABLE"
