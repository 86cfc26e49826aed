// Profiling: calls of chosen functions and the instructions of each call,
// callees included and interrupt handlers excluded, seen block by block.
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
  void add(const std::string& name, uint32_t start) { functions_.push_back({name, start, {}}); }
  bool active() const { return !functions_.empty(); }
  // A block of `instructions` ran with an exception active.
  void count_handler(uint32_t instructions) { handler_cycles_ += instructions; }
  // A block at `addr` of `instructions` was entered; `cycles` counts it
  // already. Reads SP and LR through the emulator at calls and returns.
  void step(uc_engine* uc, uint32_t addr, uint32_t instructions, uint64_t cycles, bool in_handler);
  // Calls and min / median / max instructions per call, per function.
  std::vector<Simulator::ProfileEntry> summary() const;

 private:
  struct ProfiledFunction {
    std::string name;
    uint32_t start = 0;
    std::vector<uint64_t> calls;  // instructions per completed call
  };
  struct ProfileFrame {
    std::size_t function;
    uint32_t return_addr, sp;
    uint64_t start_cycles, start_handler_cycles;
    bool in_handler;
  };
  std::vector<ProfiledFunction> functions_;
  std::vector<ProfileFrame> stack_;
  uint64_t handler_cycles_ = 0;  // cycles spent with an exception active
};

}  // namespace f411
