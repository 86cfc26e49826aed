// Device model interface of the board simulator.
//
// A device is a state struct with reset, read and write, in the manner of
// QEMU's hw/ models. Time-driven behaviour is expressed as one deadline per
// device: the board asks next_event_ps() and calls run_until() once simulated
// time reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace f411 {

constexpr uint64_t kNever = UINT64_MAX;
constexpr uint64_t kPsPerNs = 1000;
constexpr uint64_t kPsPerUs = 1000 * kPsPerNs;
constexpr uint64_t kPsPerMs = 1000 * kPsPerUs;
constexpr uint64_t kPsPerS = 1000 * kPsPerMs;

// Frequencies of the clock tree, as programmed by the firmware through RCC.
struct ClockTree {
  uint32_t sysclk_hz = 16000000;
  uint32_t hclk_hz = 16000000;
  uint32_t pclk1_hz = 16000000;
  uint32_t pclk2_hz = 16000000;
  uint32_t apb1_timer_hz = 16000000;
  uint32_t apb2_timer_hz = 16000000;
};

// What a device may ask of the board it sits on.
class Soc {
 public:
  virtual ~Soc() = default;
  // Current simulated time in picoseconds.
  virtual uint64_t now_ps() const = 0;
  // Executed HCLK cycles since reset.
  virtual uint64_t cycles() const = 0;
  virtual const ClockTree& clocks() const = 0;
  // Sets an exception pending: core exceptions by number (2 NMI, 14 PendSV,
  // 15 SysTick), device interrupts as 16 + IRQn.
  virtual void pend_exception(int number) = 0;
  // RCC calls this after the clock tree has changed.
  virtual void set_clocks(const ClockTree& clocks) = 0;
  // A device's next_event_ps() moved.
  virtual void reschedule() = 0;
  // A byte left the console's transmit line (its stop bit ended now).
  virtual void console_byte(uint8_t byte) = 0;
  // One diagnostic line on stderr, prefixed with the program name.
  virtual void report(const std::string& message) = 0;
  // A firmware fault that is recorded in the state report (also reported).
  virtual void firmware_fault(const std::string& message) = 0;
  // A bus master's access (the DMA controllers): 1, 2 or 4 bytes at addr in
  // SRAM, flash (read only) or a peripheral window, through the bus matrix
  // rather than the core. False when nothing there answers the access.
  virtual bool dma_read(uint32_t /*addr*/, unsigned /*size*/, uint32_t& /*v*/) { return false; }
  virtual bool dma_write(uint32_t /*addr*/, unsigned /*size*/, uint32_t /*v*/) { return false; }
};

using RegisterDump = std::vector<std::pair<std::string, uint32_t>>;

class Device {
 public:
  Device(Soc& soc, const char* name) : soc_(soc), name_(name) {}
  virtual ~Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const char* name() const { return name_; }

  virtual void reset() = 0;
  // Accesses at a byte offset inside the device's window; size is 1, 2 or 4.
  virtual uint32_t read(uint32_t offset, unsigned size) = 0;
  virtual void write(uint32_t offset, uint32_t value, unsigned size) = 0;

  // True when reading this offset has a side effect, or returns a value that
  // changes with every cycle rather than at the device's events. A loop that
  // reads such a register is not idle.
  virtual bool read_is_volatile(uint32_t /*offset*/) const { return false; }

  // Earliest time at which the device changes state on its own.
  virtual uint64_t next_event_ps() const { return kNever; }
  // Processes everything due at or before now.
  virtual void run_until(uint64_t /*now_ps*/) {}
  // The clock tree changed (device clocks derive from it).
  virtual void clocks_changed() {}

  // Every register as "DEVICE.REGISTER" and its current value.
  virtual void dump(RegisterDump& out) const = 0;

 protected:
  Soc& soc_;

 private:
  const char* name_;
};

}  // namespace f411

namespace f411 {
// Time at which a future HCLK cycle count is reached at the present clock.
inline uint64_t cycle_time_ps(const Soc& soc, uint64_t cycle) {
  const uint64_t now_c = soc.cycles();
  if (cycle <= now_c) return soc.now_ps();
  const unsigned __int128 d = static_cast<unsigned __int128>(cycle - now_c) * kPsPerS;
  const uint32_t hz = soc.clocks().hclk_hz;
  return soc.now_ps() + static_cast<uint64_t>((d + hz - 1) / hz);
}
}  // namespace f411
