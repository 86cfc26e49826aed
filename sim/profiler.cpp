// Profiling: a call starts when a block begins at a profiled function and
// ends when a block begins at its return address with SP back at the
// caller's level. Instructions spent in interrupt handlers during a call are
// subtracted, unless the call itself runs in a handler.

#include "profiler.h"

#include <algorithm>

namespace f411 {

void Profiler::step(uc_engine* uc, uint32_t addr, uint32_t instructions, uint64_t cycles,
                    bool in_handler) {
  auto reg = [uc](int r) {
    uint32_t v = 0;
    uc_reg_read(uc, r, &v);
    return v;
  };
  const uint64_t before = cycles - instructions;  // this block is not part of a call ending here
  while (!stack_.empty() && addr == stack_.back().return_addr) {
    const ProfileFrame& f = stack_.back();
    if (reg(UC_ARM_REG_SP) < f.sp) break;  // a deeper, recursive call returning
    uint64_t n = before - f.start_cycles;
    if (!f.in_handler) n -= handler_cycles_ - f.start_handler_cycles;
    functions_[f.function].calls.push_back(n);
    stack_.pop_back();
  }
  for (std::size_t i = 0; i < functions_.size(); ++i) {
    if (functions_[i].start != addr) continue;
    stack_.push_back(
        {i, reg(UC_ARM_REG_LR) & ~1u, reg(UC_ARM_REG_SP), before, handler_cycles_, in_handler});
  }
}

std::vector<Simulator::ProfileEntry> Profiler::summary() const {
  using ProfileEntry = Simulator::ProfileEntry;
  std::vector<ProfileEntry> out;
  for (const auto& f : functions_) {
    ProfileEntry e;
    e.function = f.name;
    e.calls = f.calls.size();
    if (!f.calls.empty()) {
      std::vector<uint64_t> v = f.calls;
      std::sort(v.begin(), v.end());
      e.min = v.front();
      e.max = v.back();
      e.median = v[v.size() / 2];
    }
    out.push_back(e);
  }
  return out;
}

}  // namespace f411
