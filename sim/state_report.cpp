// The state report: time, core state, the symbols asked for, every device
// register, faults, the LED and profiles, as JSON; and the register dumps.

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "board.h"
#include "register_fields.h"

namespace f411 {

// Builds a snapshot of the simulated board on demand, with each device appending its registers to
// one shared list. The JSON report uses that list directly and looks up each requested symbol
// through the variable reader, which tries debug information first and the plain ELF symbol
// second. The variable reader takes its own register list, so a report on three symbols dumps the
// devices four times. The public methods at the end forward to these.
RegisterDump Simulator::Impl::all_registers() const {
  RegisterDump out;
  for (const Device* d : devices_) d->dump(out);
  return out;
}

nlohmann::json Simulator::Impl::state(const std::vector<std::string>& symbols) const {
  // Core register reads and the flash status go through this non-const alias, because this method
  // is const.
  auto& self = const_cast<Impl&>(*this);
  nlohmann::json j;
  // A halted core reports the recorded address unchanged. Otherwise bit 0 of the live PC is
  // cleared, so 0x08000123 gives 0x08000122 for the function lookup.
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
  // Starting from an object makes an empty request print {}; a default json value would print
  // null.
  nlohmann::json syms = nlohmann::json::object();
  for (const std::string& name : symbols) {
    std::string error;
    const std::optional<TypedValue> v = read_variable(name, error);
    // An unreadable symbol keeps its key with a null value, and its error text is dropped here.
    syms[name] = v ? v->to_json() : nlohmann::json(nullptr);
  }
  j["symbols"] = syms;
  j["fault"] = observed_.fault ? fault_json(*observed_.fault) : nlohmann::json(nullptr);
  nlohmann::json regs = nlohmann::json::object();
  // If two registers shared a name, the last would win here, while register_value returns the
  // first.
  for (const auto& [name, value] : all_registers()) regs[name] = hex32(value);
  j["registers"] = regs;
  nlohmann::json resets = nlohmann::json::array();
  for (const ResetRecord& r : resets_)
    resets.push_back({{"cause", reset_cause_name(r.cause)}, {"time_ns", r.time_ps / kPsPerNs}});
  j["resets"] = resets;
  j["resets_total"] = resets_total_;
  j["faults_seen"] = observed_.faults_seen;
  j["led"] = board_.led();
  // The NOR flash on SPI1: its status register 1 (BUSY, WEL) and chip select.
  j["spi_flash"] = {{"status", self.spi_flash_.status(now_ps())},
                    {"selected", spi_flash_.selected()}};
  nlohmann::json leds = nlohmann::json::array();
  for (const auto& e : board_.led_events())
    leds.push_back({{"time_ns", e.time_ps / kPsPerNs}, {"on", e.on}});
  j["led_events"] = leds;
  // I2C1's parts: the EEPROM in its write cycle, what the sensor reads now.
  const uint64_t now = now_ps();
  // All three values are taken at the same instant.
  j["i2c1_bus"] = {
      {"eeprom_writing", eeprom_.busy(now)},
      {"pressure_hpa", sensor_.reading(PressureSensor::Quantity::kPressure, now)},
      {"temperature_c", sensor_.reading(PressureSensor::Quantity::kTemperature, now)}};
  // Every pin of the package: its level now, and its changes.
  nlohmann::json pins = nlohmann::json::object();
  // Pins that are not bonded get no key at all, so a missing pin differs from one at level 0.
  for (const Gpio* g : {&gpioa_, &gpiob_, &gpioc_, &gpiod_, &gpioh_})
    for (int p = 0; p < Gpio::kPins; ++p)
      if (PinDriver::bonded(g->port(), p))
        pins[std::string("P") + g->port() + std::to_string(p)] = g->level(p) ? 1 : 0;
  j["pins"] = pins;
  nlohmann::json pin_events = nlohmann::json::array();
  for (const PinEvent& e : pin_events_)
    pin_events.push_back({{"time_ns", e.time_ps / kPsPerNs},
                          {"pin", std::string("P") + e.port + std::to_string(e.pin)},
                          {"level", e.level ? 1 : 0}});
  j["pin_events"] = pin_events;
  j["pin_events_total"] = pin_events_total_;
  // Without an active profiler the key is absent; an active one with no entries gives an empty
  // array.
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

// On failure this returns nullopt and sets `error`; on success it leaves `error` as it was.
std::optional<TypedValue> Simulator::Impl::read_variable(const std::string& expression,
                                                         std::string& error) const {
  // Memory as stored; device registers as their stored values, without the
  // side effects of a read (a variable pointing at a peripheral reads it).
  const RegisterDump registers = all_registers();
  // The reader holds the register list by reference, so it must not outlive this call. It may have
  // filled part of `out` when it returns false.
  const DebugInfo::Reader read = [this, &registers](uint32_t address, uint8_t* out,
                                                    uint32_t length) {
    if (const uint8_t* p = const_cast<Impl&>(*this).host_pointer(address, length)) {
      std::memcpy(out, p, length);
      return true;
    }
    for (uint32_t i = 0; i < length; ++i) {
      // Going byte by byte lets a read start inside a register or run across several.
      const auto name = register_at(address + i);
      if (!name) return false;
      auto it = std::find_if(registers.begin(), registers.end(),
                             [&](const auto& r) { return r.first == *name; });
      if (it == registers.end()) return false;
      // The low two address bits choose the byte, little-endian: for 0x11223344 at offset 2 the
      // shift is 16 and the byte is 0x22.
      out[i] = static_cast<uint8_t>(it->second >> (8 * ((address + i) & 3)));
    }
    return true;
  };
  const std::string raw_suffix = ":raw";
  // The strict comparison leaves a bare ":raw" as an ordinary name, while "count:raw" becomes the
  // raw word of "count".
  const bool raw =
      expression.size() > raw_suffix.size() &&
      expression.compare(expression.size() - raw_suffix.size(), raw_suffix.size(), raw_suffix) == 0;
  const std::string name =
      raw ? expression.substr(0, expression.size() - raw_suffix.size()) : expression;
  std::string dwarf_error;
  if (!raw) {
    if (auto object = dwarf_.resolve(name, read, dwarf_error)) {
      // Once debug information has located the object, a failed read ends the lookup and does not
      // fall back to the ELF word.
      if (auto v = dwarf_.value(*object, read)) return v;
      error = "'" + name + "' at " + hex32(object->address) + " is not readable";
      return std::nullopt;
    }
  }
  // The raw word at an ELF symbol.
  auto it = elf_.symbols.find(name);
  if (it == elf_.symbols.end()) {
    // The debug information's message is kept when there is one; a raw request never consulted it.
    error = raw || dwarf_error.empty() ? "no symbol '" + name + "'" : dwarf_error;
    return std::nullopt;
  }
  uint32_t word = 0;
  // Four bytes are read whatever the symbol's size, so a one-byte variable also brings in its
  // neighbours.
  if (!read_mem32(it->second.value, word)) {
    error = "symbol '" + name + "' at " + hex32(it->second.value) + " is not readable";
    return std::nullopt;
  }
  TypedValue v;
  // The word is shown unsigned: 0xFFFFFFFF reads 4294967295.
  v.text = std::to_string(word);
  v.scalar = word;
  return v;
}

// ---------------------------------------------------------------------------
// Public interface

std::string Simulator::source_location(uint32_t address) const {
  return impl_->where(address, false);
}

std::optional<TypedValue> Simulator::read_variable(const std::string& expression,
                                                   std::string& error) const {
  return impl_->read_variable(expression, error);
}

std::optional<FaultDiagnosis> Simulator::fault() const { return impl_->observed_.fault; }

RegisterDump Simulator::registers() const { return impl_->all_registers(); }

// Names must match exactly. Each call dumps every device, so a caller needing many values does
// better to take registers() once.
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
