// The state report: time, core state, the symbols asked for, every device
// register, faults, the LED and profiles, as JSON; and the register dumps.

#include <nlohmann/json.hpp>

#include "board.h"

namespace f411 {

RegisterDump Simulator::Impl::all_registers() const {
  RegisterDump out;
  for (const Device* d : devices_) d->dump(out);
  return out;
}

nlohmann::json Simulator::Impl::state(const std::vector<std::string>& symbols) const {
  auto& self = const_cast<Impl&>(*this);
  nlohmann::json j;
  const uint32_t pc = observed_.halted ? observed_.halt_pc : (self.reg(UC_ARM_REG_PC) & ~1u);
  j["time_ns"] = now_ps() / kPsPerNs;
  j["instructions"] = time_.instructions;
  j["cycles"] = time_.cycles;
  j["hclk_hz"] = clocks_.hclk_hz;
  j["pc"] = hex32(pc);
  j["function"] = elf_.function_at(pc);
  j["halted"] = observed_.halted;
  j["halt_reason"] = observed_.halt_reason;
  j["primask"] = self.special(UC_ARM_REG_PRIMASK) & 1;
  j["ipsr"] = exc_.ipsr;
  j["stack_min"] = hex32(observed_.stack_min);
  nlohmann::json syms = nlohmann::json::object();
  for (const std::string& name : symbols) {
    auto it = elf_.symbols.find(name);
    uint32_t v = 0;
    if (it != elf_.symbols.end() && read_mem32(it->second.value, v))
      syms[name] = v;
    else
      syms[name] = nullptr;
  }
  j["symbols"] = syms;
  nlohmann::json regs = nlohmann::json::object();
  for (const auto& [name, value] : all_registers()) regs[name] = hex32(value);
  j["registers"] = regs;
  nlohmann::json resets = nlohmann::json::array();
  for (const ResetRecord& r : resets_)
    resets.push_back({{"cause", reset_cause_name(r.cause)}, {"time_ns", r.time_ps / kPsPerNs}});
  j["resets"] = resets;
  j["resets_total"] = resets_total_;
  j["faults_seen"] = observed_.faults_seen;
  j["led"] = board_.led();
  nlohmann::json leds = nlohmann::json::array();
  for (const auto& e : board_.led_events())
    leds.push_back({{"time_ns", e.time_ps / kPsPerNs}, {"on", e.on}});
  j["led_events"] = leds;
  if (profiler_.active()) {
    nlohmann::json prof = nlohmann::json::array();
    for (const ProfileEntry& p : profiler_.summary())
      prof.push_back({{"function", p.function},
                      {"calls", p.calls},
                      {"min", p.min},
                      {"median", p.median},
                      {"max", p.max},
                      {"cycles_min", p.cycles_min},
                      {"cycles_median", p.cycles_median},
                      {"cycles_max", p.cycles_max}});
    j["profile"] = prof;
  }
  return j;
}

// ---------------------------------------------------------------------------
// Public interface

RegisterDump Simulator::registers() const { return impl_->all_registers(); }

std::optional<uint32_t> Simulator::register_value(const std::string& name) const {
  for (const auto& [n, v] : impl_->all_registers())
    if (n == name) return v;
  return std::nullopt;
}

std::string Simulator::state_json(const std::vector<std::string>& symbols) const {
  // Names come from the ELF and the command line, so they need not be valid
  // UTF-8: invalid bytes become U+FFFD instead of aborting the report.
  return impl_->state(symbols).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace f411
