// Register layouts for the debugger: where each register of a device sits
// and its fields (RegField, regbank.h), so that `monitor reg` prints a
// register decoded and a watchpoint on a peripheral address names the
// register it hit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "regbank.h"

namespace f411 {

struct RegisterLayout {
  const char* name;  // as in the reference manual: "CR", "MODER"
  uint32_t offset;   // from the device's base address
  std::vector<RegField> fields;
  // One bit per interrupt line or pin (NVIC ISER, EXTI IMR, ...): printed as
  // the list of bits that are set.
  bool bit_vector = false;
};

// The layout of a register of a device instance ("GPIOA", "MODER");
// nullptr when none is described.
const RegisterLayout* register_layout(const std::string& device, const std::string& reg);
// Base address of a device instance ("GPIOA": 0x40020000; SCB, NVIC and
// SysTick: the System Control Space, their offsets being within it).
std::optional<uint32_t> device_base(const std::string& device);
// "DEVICE.REG" of a register address; nullopt when no described register
// is there.
std::optional<std::string> register_at(uint32_t address);
// "RCC.CR = 0x03036783 (at 0x40023800)" and one line per field.
std::vector<std::string> describe_register(const std::string& device, const std::string& reg,
                                           uint32_t value);

}  // namespace f411
