// Profiling: a call starts when a block begins at a profiled function and
// ends when a block begins at its return address with SP back at the
// caller's level. Instructions and cycles spent in interrupt handlers during
// a call are subtracted, unless the call itself runs in a handler.

#include "profiler.h"

#include <algorithm>

namespace f411 {

void Profiler::step(uc_engine* uc, uint32_t addr, uint64_t instructions_before,
                    uint64_t cycles_before, bool in_handler) {
  auto reg = [uc](int r) {
    uint32_t v = 0;
    uc_reg_read(uc, r, &v);
    return v;
  };
  while (!stack_.empty() && addr == stack_.back().return_addr) {
    const ProfileFrame& f = stack_.back();
    if (reg(UC_ARM_REG_SP) < f.sp) break;  // a deeper, recursive call returning
    uint64_t n = instructions_before - f.start.instructions;
    uint64_t c = cycles_before - f.start.cycles;
    if (!f.in_handler) {
      n -= handler_.instructions - f.start_handler.instructions;
      c -= handler_.cycles - f.start_handler.cycles;
    }
    functions_[f.function].instructions.push_back(n);
    functions_[f.function].cycles.push_back(c);
    stack_.pop_back();
  }
  for (std::size_t i = 0; i < functions_.size(); ++i) {
    if (functions_[i].start != addr) continue;
    stack_.push_back({i,
                      reg(UC_ARM_REG_LR) & ~1u,
                      reg(UC_ARM_REG_SP),
                      {instructions_before, cycles_before},
                      handler_,
                      in_handler});
  }
}

namespace {

struct Spread {
  uint64_t min = 0, median = 0, max = 0;
};

Spread spread(std::vector<uint64_t> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

std::vector<Simulator::ProfileEntry> Profiler::summary() const {
  using ProfileEntry = Simulator::ProfileEntry;
  std::vector<ProfileEntry> out;
  for (const auto& f : functions_) {
    ProfileEntry e;
    e.function = f.name;
    e.calls = f.instructions.size();
    const Spread n = spread(f.instructions), c = spread(f.cycles);
    e.min = n.min;
    e.median = n.median;
    e.max = n.max;
    e.cycles_min = c.min;
    e.cycles_median = c.median;
    e.cycles_max = c.max;
    out.push_back(e);
  }
  return out;
}

}  // namespace f411
