# Entry point: drives the two CMake build trees.
#   build/host  simulator, host tools and host tests (native g++)
#   build/fw    firmware and target test images (arm-none-eabi)

BUILD   ?= build
HOST    := $(BUILD)/host
# The firmware tree: Release (build/fw, -O3) or Debug (build/fw-debug, -Og
# with full debug information); the tests and the bench use build/fw.
BUILD_TYPE ?= Release
ifeq ($(BUILD_TYPE),Release)
FW      := $(BUILD)/fw
else ifeq ($(BUILD_TYPE),Debug)
FW      := $(BUILD)/fw-debug
else
$(error BUILD_TYPE is '$(BUILD_TYPE)'; it takes Release or Debug)
endif
FW_REL  := $(BUILD)/fw
FW_DBG  := $(BUILD)/fw-debug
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
# Builds are quiet: each step's output goes to a log under $(BUILD) and shows
# only when the step fails. V=1 shows everything as it comes.
export V
QUIET   := tools/quiet.sh
# Ninja: a build with nothing to do costs a few milliseconds per tree.
CMAKE_Q := -G Ninja -Wno-dev --log-level=WARNING -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
FW_CMAKE := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-none-eabi.cmake -DF411_QUANT=$(QUANT) \
  -DF411_FW_MODEL=$(MODEL_ABS) -DF411_MODEL2C=$(MODEL2C)
HOST_CMAKE := -DCMAKE_BUILD_TYPE=Release -DF411_FW_DIR=$(abspath $(FW_REL))
# The nested builds print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

# $(call configure_fw,DIR,BUILD_TYPE[,ON]): the cross tree in DIR; with ON
# its default build takes the test images too (otherwise they are built on
# request only, and the tree keeps the setting it has).
# $(call configure,DIR,ARGS): configures tree DIR with these cache arguments
# only when it has no cache yet or was last configured with other ones, so an
# up-to-date tree costs no configure step (cmake --build re-runs cmake itself
# when a CMakeLists.txt or a globbed directory changes). A tree made by another
# generator loses its cache first, as CMake refuses to switch one.
configure = args='$(strip $(CMAKE_Q) $(2))'; \
  if [ ! -f $(1)/CMakeCache.txt ] || [ "$$(cat $(1)/configure-args 2>/dev/null)" != "$$args" ]; then \
    if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then \
      rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
    fi; \
    $(QUIET) $(1)/configure.log cmake -S . -B $(1) $$args && printf '%s\n' "$$args" > $(1)/configure-args; \
  fi
configure_fw = $(call configure,$(1),-DCMAKE_BUILD_TYPE=$(2) $(FW_CMAKE) $(if $(3),-DF411_TEST_IMAGES=$(3)))
# $(call build,DIR,TARGETS): builds these targets (all when empty) of a tree.
build = $(QUIET) $(1)/build.log cmake --build $(1) -j $(JOBS) $(if $(2),--target $(2))
configure_host = $(call configure,$(HOST),$(HOST_CMAKE))
# One line per image: its flash and RAM.
size_line = tools/size-line.sh $(1)

.PHONY: all help setup fw fw-tests fw-debug host sim model model2c model-cost test bench plot \
  run monitor debug flash fuzz clean

all: fw host

help:
	@echo "make run       set up, build, run the firmware in the simulator; console on the terminal"
	@echo "make test      set up, build, run every test"
	@echo "make setup     install the Debian packages the project needs"
	@echo "make fw        cross build firmware.elf and firmware_int8.elf into $(FW_REL)"
	@echo "               (BUILD_TYPE=Debug: -Og with full debug information, into $(FW_DBG))"
	@echo "               (QUANT=int8: firmware.elf runs the int8 model)"
	@echo "               (MODEL=m.tflite: firmware.elf embeds m, one [1,1] input and output)"
	@echo "make model-cost MODEL=m.tflite  cycles of each operator of one Invoke of m on the board"
	@echo "make host      build the simulator, host tools and tests into $(HOST)"
	@echo "make sim       build only the simulator"
	@echo "make model     retrain the sine model, rewrite Core/Src/sine_model{,_int8}.cc and Core/Inc/sine_model{,_int8}.h"
	@echo "make bench     measure speed, flash, RAM, stack, heap, Invoke; print the figures"
	@echo "               (WRITE=1: also write them to docs/figures.md and README.md)"
	@echo "make plot      draw sin x, the model and the firmware's output into docs/sine.png"
	@echo "make monitor   the board's serial console, two-way (MONITOR_PORT=/dev/ttyACM0; SIM=1: the simulator's)"
	@echo "make debug     run the Debug firmware in the simulator under gdb-multiarch (GDB_PORT=3333)"
	@echo "make flash     program $(FW)/firmware.elf into the NUCLEO-F411RE with OpenOCD"
	@echo "make fuzz      build the fuzz targets with clang and run each (FUZZ_SECONDS=60)"
	@echo "make clean     remove $(BUILD)"
	@echo "V=1 shows the build's commands and progress; without it a build step shows output only when it fails"

setup:
	@tools/setup-debian.sh

# With MODEL, model2c checks the model's input and output first (one line
# when they do not fit main.cc); the fw tree then writes it as C++.
fw: setup $(if $(MODEL),model2c)
	@$(if $(MODEL),$(MODEL2C) $(MODEL_ABS) --name sine_model --source /dev/null --header /dev/null \
	  --expect-input $(FW_MODEL_IO) --expect-output $(FW_MODEL_IO) >/dev/null)
	@$(call configure_fw,$(FW),$(BUILD_TYPE))
	@$(call build,$(FW),firmware firmware_int8)
	@$(call size_line,$(FW)/firmware.elf)
	@$(call size_line,$(FW)/firmware_int8.elf)
	@tools/compile-commands.sh $(HOST) $(FW)

# The Release tree with every test image, for the tests and the bench.
fw-tests: setup $(if $(MODEL),model2c)
	@$(call configure_fw,$(FW_REL),Release,ON)
	@$(call build,$(FW_REL))
	@tools/compile-commands.sh $(HOST) $(FW_REL)

# The Debug firmware alone, for make debug.
fw-debug: setup
	@$(call configure_fw,$(FW_DBG),Debug)
	@$(call build,$(FW_DBG),firmware)
	@$(call size_line,$(FW_DBG)/firmware.elf)

host: setup
	@$(configure_host)
	@$(call build,$(HOST))
	@tools/compile-commands.sh $(HOST) $(FW)

sim: setup
	@$(configure_host)
	@$(call build,$(HOST),f411sim)

# The host's model2c alone (make fw MODEL=..., make model-cost).
model2c: setup
	@$(configure_host)
	@$(call build,$(HOST),model2c)

# One Invoke of MODEL in the simulator: each node's operator, cycles, share
# and shapes, then the Invoke's cycles, the arena used and the model's flash.
model-cost: setup
	@$(configure_host)
	@$(call build,$(HOST),model2c f411sim)
	@$(call configure,$(FW_REL),-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-none-eabi.cmake \
	  -DF411_COST_MODEL=$(MODEL_ABS) -DF411_MODEL2C=$(MODEL2C))
	@$(call build,$(FW_REL),model_cost)
	@$(HOST)/f411sim $(FW_REL)/model_cost.elf --quiet

# Retrains the sine network, quantizes it to int8 and rewrites
# Core/Src/sine_model{,_int8}.cc, Core/Inc/sine_model{,_int8}.h.
model: setup
	@$(configure_host)
	@$(call build,$(HOST),sine-model)
	@$(HOST)/sine-model

test: fw-tests host
	@ctest --test-dir $(HOST) --output-on-failure -j $(JOBS)

# Prints the figures; WRITE=1 also writes docs/figures.md and README.md.
WRITE ?=
bench: fw-tests host
	@BUILD=$(BUILD) WRITE=$(WRITE) tools/bench.sh

plot: fw-tests host
	@BUILD=$(BUILD) tools/plot.sh

run: fw-firmware sim
	@$(HOST)/f411sim $(FW)/firmware.elf --realtime

# firmware.elf of the chosen tree alone, with its size line (run, monitor,
# flash).
.PHONY: fw-firmware
fw-firmware: setup $(if $(MODEL),model2c)
	@$(if $(MODEL),$(MODEL2C) $(MODEL_ABS) --name sine_model --source /dev/null --header /dev/null \
	  --expect-input $(FW_MODEL_IO) --expect-output $(FW_MODEL_IO) >/dev/null)
	@$(call configure_fw,$(FW),$(BUILD_TYPE))
	@$(call build,$(FW),firmware)
	@$(call size_line,$(FW)/firmware.elf)

# The board's console, two-way: the ST-LINK's serial port, or with SIM=1 the
# simulator's pseudo-terminal.
SIM ?=
monitor: $(if $(SIM),fw-firmware sim)
	@BUILD=$(BUILD) ELF=$(FW)/firmware.elf tools/monitor.sh $(if $(SIM),--sim)

debug: fw-debug sim
	@BUILD=$(BUILD) ELF=$(FW_DBG)/firmware.elf tools/debug.sh

flash: fw-firmware
	@BUILD=$(BUILD) tools/flash.sh $(FW)/firmware.elf

clean:
	rm -rf $(BUILD)

# The fuzz targets (clang, installed on demand); not part of test.
FUZZ_SECONDS ?= 60
fuzz:
	@BUILD=$(BUILD) JOBS=$(JOBS) tests/fuzz/run.sh $(FUZZ_SECONDS)
