# Entry point: drives the two CMake build trees.
#   build/host  simulator, host tools and host tests (native g++)
#   build/fw    firmware and target test images (arm-none-eabi)

BUILD   ?= build
HOST    := $(BUILD)/host
FW      := $(BUILD)/fw
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
# Model of firmware.elf: float or int8 (firmware_int8.elf is built either way).
QUANT   ?= float
# A user's .tflite for make fw (in place of the sine model) and make model-cost.
MODEL   ?=
MODEL_ABS := $(if $(MODEL),$(abspath $(MODEL)))
MODEL2C := $(abspath $(HOST)/model2c)
ifneq ($(filter model-cost,$(MAKECMDGOALS)),)
ifeq ($(MODEL),)
$(error make model-cost needs the model: make model-cost MODEL=path/to/model.tflite)
endif
endif
# The one input and output main.cc handles, by QUANT.
FW_MODEL_IO := $(if $(filter int8,$(QUANT)),INT8,FLOAT32)[1,1]
CMAKE_Q := -Wno-dev --log-level=WARNING
# The nested builds print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory
HOST_ARGS := -DCMAKE_BUILD_TYPE=Release -DF411_FW_DIR=$(CURDIR)/$(FW)
FW_ARGS   := -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-none-eabi.cmake

# Configures tree $(1) with the cache arguments $(2) only when it has no cache
# yet or was last configured with other arguments: a tree that is up to date
# costs no configure step (cmake --build re-runs cmake itself when a
# CMakeLists.txt or a globbed directory changes).
configure = args='$(strip $(2))'; \
  if [ ! -f $(1)/CMakeCache.txt ] || [ "$$(cat $(1)/configure-args 2>/dev/null)" != "$$args" ]; then \
    cmake -S . -B $(1) $(CMAKE_Q) $$args >/dev/null && printf '%s\n' "$$args" > $(1)/configure-args; \
  fi

.PHONY: all help setup fw host sim model model2c model-cost test bench plot run monitor debug flash clean

all: fw host

help:
	@echo "make run       set up, build, run the firmware in the simulator; console on the terminal"
	@echo "make test      set up, build, run every test"
	@echo "make setup     install the Debian packages the project needs"
	@echo "make fw        cross build the firmware and target test images into $(FW)"
	@echo "               (QUANT=int8: firmware.elf runs the int8 model)"
	@echo "               (MODEL=m.tflite: firmware.elf embeds m, one [1,1] input and output)"
	@echo "make model-cost MODEL=m.tflite  cycles of each operator of one Invoke of m on the board"
	@echo "make host      build the simulator, host tools and tests into $(HOST)"
	@echo "make sim       build only the simulator"
	@echo "make model     retrain the sine model, rewrite Core/Src/sine_model{,_int8}.cc and Core/Inc/sine_model{,_int8}.h"
	@echo "make bench     measure speed, flash, RAM, stack, Invoke; write docs/figures.md and README figures"
	@echo "make plot      draw sin x, the model and the firmware's output into docs/sine.png"
	@echo "make monitor   show the board's serial console (MONITOR_PORT=/dev/ttyACM0; SIM=1: the simulator's)"
	@echo "make debug     run the firmware in the simulator under gdb-multiarch (GDB_PORT=3333)"
	@echo "make flash     program $(FW)/firmware.elf into the NUCLEO-F411RE with OpenOCD"
	@echo "make fuzz      fuzz the kit's model loader with libFuzzer (FUZZ_SECONDS=60)"
	@echo "make clean     remove $(BUILD)"

setup:
	@tools/setup-debian.sh

# With MODEL, model2c checks the model's input and output first (one line
# when they do not fit main.cc); the fw tree then writes it as C++.
fw: setup $(if $(MODEL),model2c)
	@$(if $(MODEL),$(MODEL2C) $(MODEL_ABS) --name sine_model --source /dev/null --header /dev/null \
	  --expect-input $(FW_MODEL_IO) --expect-output $(FW_MODEL_IO) >/dev/null)
	@$(call configure,$(FW),$(FW_ARGS) -DF411_QUANT=$(QUANT) -DF411_FW_MODEL=$(MODEL_ABS) -DF411_MODEL2C=$(MODEL2C))
	@cmake --build $(FW) -j $(JOBS)

host: setup fw
	@$(call configure,$(HOST),$(HOST_ARGS))
	@cmake --build $(HOST) -j $(JOBS)

sim: setup
	@$(call configure,$(HOST),$(HOST_ARGS))
	@cmake --build $(HOST) -j $(JOBS) --target f411sim

# The host's model2c alone (make fw MODEL=..., make model-cost).
model2c: setup
	@$(call configure,$(HOST),$(HOST_ARGS))
	@cmake --build $(HOST) -j $(JOBS) --target model2c

# One Invoke of MODEL in the simulator: each node's operator, cycles, share
# and shapes, then the Invoke's cycles, the arena used and the model's flash.
model-cost: setup
	@$(call configure,$(HOST),$(HOST_ARGS))
	@cmake --build $(HOST) -j $(JOBS) --target model2c f411sim
	@$(call configure,$(FW),$(FW_ARGS) -DF411_COST_MODEL=$(MODEL_ABS) -DF411_MODEL2C=$(MODEL2C))
	@cmake --build $(FW) -j $(JOBS) --target model_cost
	@$(HOST)/f411sim $(FW)/model_cost.elf --quiet

# Retrains the sine network, quantizes it to int8 and rewrites
# Core/Src/sine_model{,_int8}.cc, Core/Inc/sine_model{,_int8}.h.
model: setup
	@$(call configure,$(HOST),$(HOST_ARGS))
	@cmake --build $(HOST) -j $(JOBS) --target sine-model
	@$(HOST)/sine-model

test: fw host
	@ctest --test-dir $(HOST) --output-on-failure -j $(JOBS)

# Prints the figures and writes them to docs/figures.md and README.md.
bench: fw host
	@BUILD=$(BUILD) tools/bench.sh

plot: fw host
	@BUILD=$(BUILD) tools/plot.sh

run: fw sim
	@$(HOST)/f411sim $(FW)/firmware.elf --realtime

# The board's console: the ST-LINK's serial port, or with SIM=1 the simulator's.
SIM ?=
monitor: $(if $(SIM),fw sim)
	@BUILD=$(BUILD) tools/monitor.sh $(if $(SIM),--sim)

debug: fw sim
	@BUILD=$(BUILD) tools/debug.sh

flash: fw
	@BUILD=$(BUILD) tools/flash.sh

clean:
	rm -rf $(BUILD)

# The kit's libFuzzer target (clang, installed on demand); not part of test.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@tests/fuzz/run.sh $(FUZZ_SECONDS)
