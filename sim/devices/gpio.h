// General-purpose I/O port: mode, output type, speed and pull registers,
// the output data register with its atomic set/reset register, the
// configuration lock and the alternate function selection.
//
// The board drives pins from outside through set_external() and hears the
// port through two observers. A pin's level is, in this order: the output
// driver's (general-purpose output, push-pull, or open-drain driving 0),
// the external driver's, the pull resistor's, or else the level the pin last
// had from outside (0 if never driven), as its capacitance holds it. A pin
// in alternate function mode is driven by the peripheral of its AF number
// when that peripheral drives it (drive_alternate(); open-drain drives only
// 0), else it reads like an input. Analog pins have no pull and read 0 in IDR.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

class Gpio : public Device {
 public:
  static constexpr uint32_t kModer = 0x00, kOtyper = 0x04, kOspeedr = 0x08, kPupdr = 0x0C,
                            kIdr = 0x10, kOdr = 0x14, kBsrr = 0x18, kLckr = 0x1C, kAfrl = 0x20,
                            kAfrh = 0x24;
  static constexpr int kPins = 16;
  // MODER codes.
  static constexpr unsigned kInput = 0, kOutput = 1, kAlternate = 2, kAnalog = 3;

  // name is "GPIOA" and so on; port is its letter: 'A'..'E' or 'H'. Ports
  // A and B come out of reset with their debug pins configured.
  Gpio(Soc& soc, const char* name, char port);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  char port() const { return port_; }
  // Drives a pin from outside the chip, or releases it (nullopt).
  void set_external(int pin, std::optional<bool> level);

  // AF number when the pin is in alternate function mode, else -1.
  int alternate_function(int pin) const;
  unsigned mode(int pin) const { return (bank_.at(kModer) >> (2 * pin)) & 3; }
  // Level on the pin.
  bool level(int pin) const;

  // A peripheral's output for alternate function `af` of a pin: it reaches
  // the pin while the pin is in AF mode with that number. nullopt: the
  // peripheral does not drive it (its output is disabled).
  void drive_alternate(int pin, int af, std::optional<bool> level);

  // A pin the chip drives (general-purpose output, or alternate function
  // driven by its peripheral) changed level; a pin that stops being driven
  // reports false.
  std::function<void(int pin, bool level)> on_output_change;
  // The pin's bit in IDR changed (EXTI listens to this).
  std::function<void(int pin, bool level)> on_input_change;
  // The IDR bit of a pin in alternate function mode `af` changed: the
  // peripheral's input (a timer's capture input or break input).
  std::function<void(int pin, int af, bool level)> on_alternate_input;
  // MODER, OTYPER or AFR changed: peripherals re-check their pin routing.
  std::function<void()> on_config_change;

 private:
  void write_bsrr(uint32_t before, uint32_t written);
  void write_lckr(uint32_t before, uint32_t written);
  uint32_t read_lckr(uint32_t stored);
  // Configuration registers: fields of locked pins keep their value.
  template <uint32_t kOffset, unsigned kBitsPerPin, int kFirstPin>
  void write_lockable(uint32_t before, uint32_t written);

  uint32_t compute_idr() const;
  uint32_t compute_outputs() const;
  // Brings IDR up to date and tells the observers what changed.
  void refresh();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 10;
  using Table = std::array<RegSpec<Gpio>, kRegs>;
  static const Table& table(char port);

  RegBank<Gpio, kRegs> bank_;
  const char port_;
  // Lock sequence: 0 idle, 1 and 2 after the first and second write, 3 after
  // the third write, waiting for the read that completes it.
  int lock_step_ = 0;
  uint32_t lock_key_ = 0;  // LCK[15:0] written during the sequence
  uint32_t locked_ = 0;    // pins whose configuration is frozen
  bool lock_active_ = false;
  // Outside the chip; kept across resets.
  uint32_t ext_driven_ = 0, ext_level_ = 0, floating_level_ = 0;
  // Peripheral outputs by AF number: the pins driven, and their levels.
  std::array<uint16_t, 16> af_driven_{}, af_level_{};
  // What the observers were last told.
  uint32_t seen_idr_ = 0, seen_outputs_ = 0;
  std::set<std::string> reported_;
};

}  // namespace f411
