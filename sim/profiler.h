// Profiling: calls of chosen functions and the instructions and HCLK cycles
// of each call, callees included and interrupt handlers excluded, seen block
// by block.
#pragma once

#include <unicorn/unicorn.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator.h"

namespace f411 {

class Profiler {
 public:
  // Profiles the function that starts at `start`.
  void add(const std::string& name, uint32_t start) { functions_.push_back({name, start, {}, {}}); }
  bool active() const { return !functions_.empty(); }
  // A block ran with an exception active: its instructions and cycles.
  void count_handler(uint32_t instructions, uint64_t cycles) {
    handler_.instructions += instructions;
    handler_.cycles += cycles;
  }
  // A block at `addr` is entered; the totals count everything before it.
  // Reads SP and LR through the emulator at calls and returns.
  void step(uc_engine* uc, uint32_t addr, uint64_t instructions_before, uint64_t cycles_before,
            bool in_handler);
  // Calls and min / median / max instructions and cycles per call, per function.
  std::vector<Simulator::ProfileEntry> summary() const;

 private:
  struct Counts {
    uint64_t instructions = 0, cycles = 0;
  };
  struct ProfiledFunction {
    std::string name;
    uint32_t start = 0;
    std::vector<uint64_t> instructions, cycles;  // per completed call
  };
  struct ProfileFrame {
    std::size_t function;
    uint32_t return_addr, sp;
    Counts start, start_handler;
    bool in_handler;
  };
  std::vector<ProfiledFunction> functions_;
  std::vector<ProfileFrame> stack_;
  Counts handler_;  // spent with an exception active
};

}  // namespace f411
