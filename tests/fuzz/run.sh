#!/bin/sh
# Builds the fuzz targets with Debian's clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into $FUZZ_BUILD and runs them side by side,
# SECONDS each; prints one summary line per target (executions, coverage,
# findings). Exit status 1 when a target found a crash, leak or hang.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]   (from the repository root;
#   default 60 s each, all of fuzz_elf fuzz_guest fuzz_gdb fuzz_model)
# Corpora grow in $FUZZ_BUILD/corpus/TARGET, findings land in
# $FUZZ_BUILD/findings/TARGET, each run's log in $FUZZ_BUILD/TARGET.log.
# FUZZ_TIMEOUT (seconds, default 20): an input running longer is a hang; raise
# it on a machine busy with other work, where a process may stall for a while.
set -eu

SECONDS_TO_RUN=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-fuzz_elf fuzz_guest fuzz_gdb fuzz_model}
OUT=${FUZZ_BUILD:-build/fuzz}
FW=${BUILD:-build}/fw
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

die() {
  echo "fuzz: $*" >&2
  exit 1
}

case $SECONDS_TO_RUN in
  "" | *[!0-9]* | 0) die "FUZZ_SECONDS must be a whole number of seconds above 0, not '$SECONDS_TO_RUN'" ;;
esac
for t in $TARGETS; do
  case $t in
    fuzz_elf | fuzz_guest | fuzz_gdb | fuzz_model) ;;
    *) die "unknown target '$t' (fuzz_elf, fuzz_guest, fuzz_gdb or fuzz_model)" ;;
  esac
done

if ! command -v clang++ >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "fuzz: installing clang"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

mkdir -p "$OUT"
if ! { cmake -S tests/fuzz -B "$OUT" -Wno-dev --log-level=WARNING -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_COMPILER=clang++ && cmake --build "$OUT" -j "$JOBS"; } >"$OUT/build.log" 2>&1; then
  grep -E 'error|Error' "$OUT/build.log" | head -n 20 >&2
  die "the fuzz build failed (see $OUT/build.log)"
fi

# Seeds, rewritten on every run; the corpora keep what the fuzzers found.
SEEDS=$OUT/seeds
rm -rf "$SEEDS"
mkdir -p "$SEEDS/fuzz_elf" "$SEEDS/fuzz_guest" "$SEEDS/fuzz_gdb" "$SEEDS/fuzz_model"
perl -ne 'print map { chr hex } /0x([0-9a-fA-F]{2})/g' Core/Src/sine_model.cc \
  >"$SEEDS/fuzz_model/sine_model.tflite"
"$OUT/fuzz_seeds" "$SEEDS/fuzz_model" >/dev/null
# ELF seeds: the smaller target images; guest-code seeds: their code after
# the vector table (0x198 bytes), behind two bytes that place the handlers.
for elf in "$FW"/tests/target/exit_0.elf "$FW"/tests/target/primask.elf \
  "$FW"/tests/target/float_irq.elf "$FW"/tests/target/usart_spacing.elf \
  "$FW"/tests/target/exti_button.elf "$FW"/tests/target/tim5_count.elf; do
  [ -f "$elf" ] || continue
  name=$(basename "$elf" .elf)
  cp "$elf" "$SEEDS/fuzz_elf/$name"
  arm-none-eabi-objcopy -O binary "$elf" "$OUT/$name.bin" 2>/dev/null || continue
  { printf '\000\000'; tail -c +409 "$OUT/$name.bin" | head -c 4096; } >"$SEEDS/fuzz_guest/$name"
  rm -f "$OUT/$name.bin"
done
printf '\000\000\000\040\001\060\375\347' >"$SEEDS/fuzz_guest/loop"
sh tests/fuzz/gdb_seeds.sh "$SEEDS/fuzz_gdb"

max_len() {
  case $1 in
    fuzz_elf) echo 32768 ;;
    fuzz_guest) echo 4098 ;;
    fuzz_gdb) echo 8192 ;;
    fuzz_model) echo 8192 ;;
  esac
}

echo "fuzz: $TARGETS, $SECONDS_TO_RUN s each, in parallel (logs in $OUT)"
pids=""
for t in $TARGETS; do
  mkdir -p "$OUT/corpus/$t" "$OUT/findings/$t"
  flags=""
  [ "$t" = fuzz_gdb ] && flags="-dict=tests/fuzz/gdb.dict"
  # The board targets keep one simulator across inputs: its allocations
  # change every run, and a leak scan after each would dominate the time.
  case $t in fuzz_guest | fuzz_gdb) flags="$flags -detect_leaks=0" ;; esac
  "$OUT/$t" -max_total_time="$SECONDS_TO_RUN" -max_len="$(max_len "$t")" -timeout="${FUZZ_TIMEOUT:-20}" \
    -print_final_stats=1 -artifact_prefix="$OUT/findings/$t/" $flags \
    "$OUT/corpus/$t" "$SEEDS/$t" >"$OUT/$t.log" 2>&1 &
  pids="$pids $!"
done
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done' INT TERM
for p in $pids; do wait "$p" || true; done

status=0
for t in $TARGETS; do
  log=$OUT/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(sed -n 's/^#[0-9]*.*cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 \2 \3/p' "$log" | tail -n 1)
  set -- $cov
  findings=$(find "$OUT/findings/$t" -type f | wc -l | tr -d ' ')
  printf "%-11s %s executions (%s/s), coverage %s edges, %s features, corpus %s; findings: %s\n" \
    "$t" "${execs:-?}" "${rate:-?}" "${1:-?}" "${2:-?}" "${3:-?}" "$findings"
  if [ "$findings" -ne 0 ] || grep -q -e '^==[0-9]*==ERROR' -e 'runtime error:' "$log"; then
    status=1
    grep -m 1 -e 'SUMMARY:' -e 'runtime error:' "$log" | sed "s/^/  $t: /" || true
  fi
done
exit "$status"
