// Simulator speed: simulated seconds per wall-clock second for an image, with
// the instructions and HCLK cycles it ran.
//
// With --raw, the image's work also runs on the bare CPU emulator for
// reference: the image calls `bench_round` (a function that touches only
// SRAM) over and over and counts the calls in `bench_rounds`. The simulator
// runs from the first call for the simulated time; then a plain Unicorn
// engine with no hooks, loaded with the same flash and the SRAM and
// registers of that first call, runs the same number of rounds, each from
// the function's entry to its return address. The two wall times give the
// simulator's speed as a share of the engine's own.
#include <unicorn/unicorn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_map.h"
#include "simulator.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// What the bare engine starts each round from.
struct RoundStart {
  std::vector<uint8_t> flash, sram;
  uint32_t core[13] = {};  // r0-r12
  uint32_t fp[32] = {};    // s0-s31
  uint32_t fpscr = 0, sp = 0, entry = 0, return_address = 0;
};

// Core register numbers of Simulator::core_register.
constexpr int kRegSp = 13, kRegLr = 14, kRegFpscr = 23, kRegS0 = 32;

RoundStart capture(f411::Simulator& sim, uint32_t entry) {
  RoundStart s;
  s.entry = entry;
  s.flash.resize(f411::kFlashSize);
  s.sram.resize(f411::kSramSize);
  if (!sim.read_memory(f411::kFlashBase, s.flash.data(), f411::kFlashSize) ||
      !sim.read_memory(f411::kSramBase, s.sram.data(), f411::kSramSize))
    throw std::runtime_error("cannot read the image's memory");
  for (int r = 0; r < 13; ++r) s.core[r] = sim.core_register(r).value_or(0);
  for (int r = 0; r < 32; ++r) s.fp[r] = sim.core_register(kRegS0 + r).value_or(0);
  s.fpscr = sim.core_register(kRegFpscr).value_or(0);
  s.sp = sim.core_register(kRegSp).value_or(0);
  s.return_address = sim.core_register(kRegLr).value_or(0) & ~1u;
  return s;
}

void count_block(uc_engine*, uint64_t, uint32_t, void* user) { ++*static_cast<uint64_t*>(user); }

// Runs `rounds` rounds on a plain engine, with a block hook that only counts
// when asked; returns the wall time they took.
double run_bare(RoundStart& s, uint64_t rounds, uint64_t* blocks = nullptr) {
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc) != UC_ERR_OK)
    throw std::runtime_error("cannot open the CPU emulator");
  uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  uc_mem_map_ptr(uc, f411::kFlashAlias, f411::kFlashSize, UC_PROT_READ | UC_PROT_EXEC,
                 s.flash.data());
  uc_mem_map_ptr(uc, f411::kFlashBase, f411::kFlashSize, UC_PROT_READ | UC_PROT_EXEC,
                 s.flash.data());
  uc_mem_map_ptr(uc, f411::kSramBase, f411::kSramSize, UC_PROT_ALL, s.sram.data());
  for (int r = 0; r < 13; ++r) uc_reg_write(uc, UC_ARM_REG_R0 + r, &s.core[r]);
  for (int r = 0; r < 32; ++r) uc_reg_write(uc, UC_ARM_REG_S0 + r, &s.fp[r]);
  uc_reg_write(uc, UC_ARM_REG_FPSCR, &s.fpscr);
  if (blocks) {
    uc_hook h;
    uc_hook_add(uc, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(count_block), blocks, 1, 0);
  }
  const auto t0 = Clock::now();
  for (uint64_t n = 0; n < rounds; ++n) {
    const uint32_t lr = s.return_address | 1;
    uc_reg_write(uc, UC_ARM_REG_SP, &s.sp);
    uc_reg_write(uc, UC_ARM_REG_LR, &lr);
    const uc_err err = uc_emu_start(uc, s.entry | 1, s.return_address, 0, 0);
    uint32_t pc = 0;
    uc_reg_read(uc, UC_ARM_REG_PC, &pc);
    if (err != UC_ERR_OK || (pc & ~1u) != s.return_address) {
      uc_close(uc);
      throw std::runtime_error(std::string("the bare engine did not complete a round: ") +
                               uc_strerror(err));
    }
  }
  const double wall = seconds_since(t0);
  uc_close(uc);
  return wall;
}

void count_store(uc_engine*, uc_mem_type, uint64_t, int, int64_t, void* user) {
  ++*static_cast<uint64_t*>(user);
}

// Stores to SRAM that one round makes (a memory hook on a separate engine).
uint64_t stores_per_round(RoundStart s) {
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc) != UC_ERR_OK)
    throw std::runtime_error("cannot open the CPU emulator");
  uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  uc_mem_map_ptr(uc, f411::kFlashBase, f411::kFlashSize, UC_PROT_READ | UC_PROT_EXEC,
                 s.flash.data());
  uc_mem_map_ptr(uc, f411::kSramBase, f411::kSramSize, UC_PROT_ALL, s.sram.data());
  for (int r = 0; r < 13; ++r) uc_reg_write(uc, UC_ARM_REG_R0 + r, &s.core[r]);
  for (int r = 0; r < 32; ++r) uc_reg_write(uc, UC_ARM_REG_S0 + r, &s.fp[r]);
  uc_reg_write(uc, UC_ARM_REG_FPSCR, &s.fpscr);
  uint64_t stores = 0;
  uc_hook h;
  uc_hook_add(uc, &h, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(count_store), &stores, 1, 0);
  const uint32_t lr = s.return_address | 1;
  uc_reg_write(uc, UC_ARM_REG_SP, &s.sp);
  uc_reg_write(uc, UC_ARM_REG_LR, &lr);
  const uc_err err = uc_emu_start(uc, s.entry | 1, s.return_address, 0, 0);
  uc_close(uc);
  if (err != UC_ERR_OK) throw std::runtime_error("the store count round did not complete");
  return stores;
}

// Wall time per pass of a three-instruction loop in flash around one access
// to SRAM (`access`: a 16-bit STR or LDR r1, [r0]) on a plain engine.
double access_loop_ns(uint16_t access) {
  constexpr uint32_t kPasses = 4'000'000;
  std::vector<uint8_t> flash(1024, 0), sram(1024, 0);
  const uint16_t code[] = {access, 0x3A01 /* subs r2, #1 */, 0xD1FC /* bne */, 0xBF00};
  std::memcpy(flash.data(), code, sizeof code);
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc) != UC_ERR_OK)
    throw std::runtime_error("cannot open the CPU emulator");
  uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  uc_mem_map_ptr(uc, f411::kFlashBase, flash.size(), UC_PROT_READ | UC_PROT_EXEC, flash.data());
  uc_mem_map_ptr(uc, f411::kSramBase, sram.size(), UC_PROT_ALL, sram.data());
  const uint32_t r0 = f411::kSramBase, r2 = kPasses;
  uc_reg_write(uc, UC_ARM_REG_R0, &r0);
  uc_reg_write(uc, UC_ARM_REG_R2, &r2);
  const auto t0 = Clock::now();
  const uc_err err = uc_emu_start(uc, f411::kFlashBase | 1, f411::kFlashBase + 6, 0, 0);
  const double wall = seconds_since(t0);
  uc_close(uc);
  if (err != UC_ERR_OK) throw std::runtime_error("the access loop did not complete");
  return wall / kPasses * 1e9;
}

int usage() {
  std::fprintf(stderr,
               "usage: f411sim-bench [--raw] IMAGE.elf [SIMULATED_SECONDS [BREAKPOINT_SYMBOL]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool raw = false;
  if (arg < argc && std::strcmp(argv[arg], "--raw") == 0) {
    raw = true;
    ++arg;
  }
  const int rest = argc - arg;
  if (rest < 1 || rest > 3 || (raw && rest > 2)) return usage();
  const char* image = argv[arg];
  const double seconds = rest > 1 ? std::atof(argv[arg + 1]) : 10.0;
  // A breakpoint that is never reached: the cost of running under a debugger.
  const std::string breakpoint = rest > 2 ? argv[arg + 2] : "";
  if (!(seconds > 0)) {
    std::fprintf(stderr, "f411sim-bench: simulated seconds must be positive\n");
    return 2;
  }
  try {
    f411::Simulator sim(image);
    auto need_symbol = [&](const std::string& name) {
      const auto at = sim.symbol(name);
      if (!at) throw std::runtime_error("no symbol '" + name + "' in " + image);
      return *at;
    };
    f411::RunLimits limits;
    RoundStart start;
    uint32_t rounds_at = 0, rounds_before = 0;
    uint64_t instructions_before = 0, cycles_before = 0, ns_before = 0;
    if (raw) {
      // Up to the first round: its state is where the bare engine starts.
      const uint32_t entry = need_symbol("bench_round") & ~1u;
      rounds_at = need_symbol("bench_rounds");
      sim.add_breakpoint(entry);
      limits.time_ps = 1'000'000'000'000ull;
      if (sim.run(limits).reason != f411::StopReason::kBreakpoint)
        throw std::runtime_error("bench_round was not called within 1 s");
      sim.remove_breakpoint(entry);
      start = capture(sim, entry);
      rounds_before = sim.read_word(rounds_at).value_or(0);
      instructions_before = sim.instructions();
      cycles_before = sim.cycles();
      ns_before = sim.time_ns();
    }
    if (!breakpoint.empty()) sim.add_breakpoint(need_symbol(breakpoint));
    limits.time_ps = ns_before * 1000 + static_cast<uint64_t>(seconds * 1e12);
    const auto t0 = Clock::now();
    const f411::RunResult r = sim.run(limits);
    const double wall = seconds_since(t0);
    const double simulated = static_cast<double>(sim.time_ns() - ns_before) / 1e9;
    const uint64_t instructions = sim.instructions() - instructions_before;
    std::printf("image:        %s\n", image);
    if (!breakpoint.empty()) std::printf("breakpoint:   %s (not reached)\n", breakpoint.c_str());
    std::printf("simulated:    %.3f s at HCLK %.1f MHz\n", simulated, sim.hclk_hz() / 1e6);
    std::printf("instructions: %llu (%.1f M per simulated second)\n",
                static_cast<unsigned long long>(instructions),
                static_cast<double>(instructions) / simulated / 1e6);
    std::printf("cycles:       %llu (%.1f M per simulated second)\n",
                static_cast<unsigned long long>(sim.cycles() - cycles_before),
                static_cast<double>(sim.cycles() - cycles_before) / simulated / 1e6);
    std::printf("wall:         %.3f s\n", wall);
    std::printf("speed:        %.1f x real time\n", simulated / wall);
    if (r.reason != f411::StopReason::kTimeLimit) {
      std::fprintf(stderr, "f411sim-bench: run ended before the time limit\n");
      return 1;
    }
    if (raw) {
      const uint64_t rounds = sim.read_word(rounds_at).value_or(0) - rounds_before;
      if (rounds == 0) throw std::runtime_error("no bench_round completed");
      const double bare = run_bare(start, rounds);
      std::printf("bare engine:  %llu rounds of bench_round in %.3f s (%.0f M instructions/s)\n",
                  static_cast<unsigned long long>(rounds), bare,
                  static_cast<double>(instructions) / bare / 1e6);
      uint64_t blocks = 0;
      const double hooked = run_bare(start, rounds, &blocks);
      std::printf(
          "bare + hook:  the same with a block hook that counts blocks: %.3f s "
          "(%.0f M blocks/s, %.2f x the bare engine)\n",
          hooked, static_cast<double>(blocks) / hooked / 1e6, bare / hooked);
      // What the engine's store path costs: Unicorn 2.0.1 keeps RAM pages
      // marked as not dirty for code, so every store to SRAM takes the
      // slow path that looks for translations to invalidate.
      const uint64_t stores = stores_per_round(start) * rounds;
      double store_ns = 1e30, load_ns = 1e30;
      for (int k = 0; k < 3; ++k) {  // the best of three: the machine may be shared
        store_ns = std::min(store_ns, access_loop_ns(0x6001 /* str r1, [r0] */));
        load_ns = std::min(load_ns, access_loop_ns(0x6801 /* ldr r1, [r0] */));
      }
      const double store_share =
          std::min(1.0, static_cast<double>(stores) * (store_ns - load_ns) * 1e-9 / bare);
      std::printf(
          "engine store: %.1f ns per pass of a loop storing to SRAM, %.1f ns loading; "
          "%llu stores in the rounds: %.0f %% of the bare engine's time, %.2f x its speed "
          "with stores as cheap as loads\n",
          store_ns, load_ns, static_cast<unsigned long long>(stores), 100 * store_share,
          1 / (1 - store_share));
      std::printf("simulator:    %.0f M instructions/s\n",
                  static_cast<double>(instructions) / wall / 1e6);
      std::printf("vs engine:    %.2f x the bare engine's speed\n", bare / wall);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "f411sim-bench: %s\n", e.what());
    return 2;
  }
  return 0;
}
