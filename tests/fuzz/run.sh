#!/bin/sh
# Builds the kit's libFuzzer target with Debian's clang and runs it.
#   tests/fuzz/run.sh [SECONDS]   (default 60; from the repository root)
set -eu
SECONDS_TO_RUN="${1:-60}"
OUT="${FUZZ_BUILD:-build/fuzz}"

if ! command -v clang++ >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "fuzz: installing clang"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

mkdir -p "$OUT/include/tensorflow/lite/schema" "$OUT/flatc" "$OUT/seeds" "$OUT/corpus"
flatc --cpp -o "$OUT/flatc" platform/tflite/schema/tflite_schema.fbs
cp "$OUT/flatc/tflite_schema_generated.h" "$OUT/include/tensorflow/lite/schema/schema_generated.h"

# Seeds: the embedded model's bytes, and the builder's networks through every
# operator of the kit.
perl -ne 'print map { chr hex } /0x([0-9a-fA-F]{2})/g' Core/Src/sine_model.cc > "$OUT/seeds/sine_model.tflite"
clang++ -std=c++17 -O1 -Itools/model_builder -I"$OUT/include" \
  tests/fuzz/fuzz_seeds.cpp tools/model_builder/model_builder.cpp -o "$OUT/fuzz_seeds"
"$OUT/fuzz_seeds" "$OUT/seeds"

clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -ffp-contract=off -Iplatform/tflite -I"$OUT/include" \
  tests/fuzz/fuzz_model.cpp \
  platform/tflite/tensorflow/lite/c/common.cc \
  platform/tflite/tensorflow/lite/core/api/error_reporter.cc \
  platform/tflite/tensorflow/lite/micro/micro_error_reporter.cc \
  platform/tflite/tensorflow/lite/micro/micro_interpreter.cc \
  platform/tflite/tensorflow/lite/micro/kernels/*.cc \
  -o "$OUT/fuzz_model"

"$OUT/fuzz_model" -max_total_time="$SECONDS_TO_RUN" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$OUT/" \
  "$OUT/corpus" "$OUT/seeds"
