# Entry point: drives the two CMake build trees.
#   build/host  simulator, host tools and host tests (native g++)
#   build/fw    firmware and target test images (arm-none-eabi)

BUILD   ?= build
HOST    := $(BUILD)/host
FW      := $(BUILD)/fw
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_Q := -Wno-dev --log-level=WARNING

.PHONY: all setup fw host sim model test bench run clean

all: fw host

setup:
	@tools/setup-debian.sh

fw: setup
	@cmake -S . -B $(FW) $(CMAKE_Q) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-none-eabi.cmake >/dev/null
	@cmake --build $(FW) -j $(JOBS)

host: setup fw
	@cmake -S . -B $(HOST) $(CMAKE_Q) -DCMAKE_BUILD_TYPE=Release \
	  -DF411_FW_DIR=$(CURDIR)/$(FW) >/dev/null
	@cmake --build $(HOST) -j $(JOBS)

sim: setup
	@cmake -S . -B $(HOST) $(CMAKE_Q) -DCMAKE_BUILD_TYPE=Release \
	  -DF411_FW_DIR=$(CURDIR)/$(FW) >/dev/null
	@cmake --build $(HOST) -j $(JOBS) --target f411sim

# Retrains the sine network and rewrites Core/Src/sine_model.cc, Core/Inc/sine_model.h.
model: setup
	@cmake -S . -B $(HOST) $(CMAKE_Q) -DCMAKE_BUILD_TYPE=Release \
	  -DF411_FW_DIR=$(CURDIR)/$(FW) >/dev/null
	@cmake --build $(HOST) -j $(JOBS) --target sine-model
	@$(HOST)/sine-model

test: fw host
	@ctest --test-dir $(HOST) --output-on-failure -j $(JOBS)

bench: fw host
	@echo "== idle load: main polls a tick counter, SysTick every 1 ms at 84 MHz"
	@$(HOST)/f411sim-bench $(FW)/tests/target/bench_tick.elf 20
	@echo "== compute load: no idle time to skip, SysTick every 1 ms at 84 MHz"
	@$(HOST)/f411sim-bench $(FW)/tests/target/bench_compute.elf 5
	@echo "== HAL layer flash size"
	@arm-none-eabi-size -t $(FW)/tests/target/hal/libf411_hal_test.a | \
	  awk 'END { printf "all modules:  %d bytes text+data (before link-time garbage collection)\n", $$1 + $$2 }'
	@printf "linked:       %s bytes in hal_periph.elf (bring-up of clocks, GPIO, UART, I2C, TIM)\n" \
	  "$$(tools/linked-size.sh $(FW)/tests/target/hal/hal_periph.map libf411_hal_test.a)"
	@echo "== inference kit"
	@arm-none-eabi-size -t $(FW)/platform/tflite/libtflite_micro_kit.a | \
	  awk 'END { printf "kit flash:    %d bytes text+data (all modules, before link-time garbage collection)\n", $$1 + $$2 }'
	@printf "linked:       %s bytes in kit_arena.elf (interpreter, resolver, kernel, reporter)\n" \
	  "$$(tools/linked-size.sh $(FW)/tests/target/kit_arena.map libtflite_micro_kit.a)"
	@echo "sine model on the target (Cortex-M4 image in the simulator):"
	@$(HOST)/f411sim $(FW)/tests/target/kit_arena.elf --quiet 2>&1 | sed 's/^/  /'
	@echo "sine model, host build (64-bit records):"
	@$(HOST)/tflite-kit-bench
	@echo "== firmware image (build/fw/firmware.elf)"
	@arm-none-eabi-size $(FW)/firmware.elf | awk 'NR == 2 { \
	  printf "flash:                %d bytes (text+rodata %d, data and init tables %d)\n", $$1 + $$2, $$1, $$2 }'
	@arm-none-eabi-size -A $(FW)/firmware.elf | awk ' \
	  $$1 == ".data" { data = $$2 } $$1 == ".bss" { bss = $$2 } \
	  END { printf "static RAM:           %d bytes (data %d, bss %d)\n", data + bss, data, bss }'
	@printf "arena_used_bytes:     %s (kit_arena image: same model, kit and arena size)\n" \
	  "$$($(HOST)/f411sim $(FW)/tests/target/kit_arena.elf --quiet 2>&1 | awk -F': ' '/^arena_used_bytes/ { print $$2 }')"
	@$(HOST)/f411sim $(FW)/firmware.elf --quiet --time 10s --state $(BUILD)/bench_fw_state.json \
	  --read __sbrk_heap_end >/dev/null
	@python3 -c 'import json, sys; s = json.load(open(sys.argv[1])); \
	  top = 0x20020000; sm = int(str(s["stack_min"]), 0); hb = int(str(s["symbols"]["__sbrk_heap_end"]), 0); \
	  print("stack high-water:     %d bytes below the top of RAM (stack_min 0x%08x, after 10 s)" % (top - sm, sm)); \
	  print("heap break:           0x%08x after 10 s" % hb)' $(BUILD)/bench_fw_state.json
	@$(HOST)/f411sim $(FW)/firmware.elf --quiet --time 3s \
	  --profile 'tflite::MicroInterpreter::Invoke()' 2>&1 | \
	  sed -n 's/^f411sim: profile tflite::MicroInterpreter::Invoke(): /instructions per Invoke: /p'
	@$(HOST)/f411sim $(FW)/firmware.elf --quiet --time 50ms --console-log $(BUILD)/bench_fw_console.log >/dev/null
	@awk 'NR == 1 { printf "first console byte:   %.3f ms after reset\n", $$1 / 1e6 }' $(BUILD)/bench_fw_console.log

run: fw sim
	@$(HOST)/f411sim $(FW)/firmware.elf --realtime

clean:
	rm -rf $(BUILD)

# The kit's libFuzzer target (clang, installed on demand); not part of test.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@tests/fuzz/run.sh $(FUZZ_SECONDS)
