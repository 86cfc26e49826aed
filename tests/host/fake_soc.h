// A board for device unit tests: simulated time moves only when the test
// says so, and every request of a device is recorded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "device.h"

namespace f411test {

class FakeSoc : public f411::Soc {
 public:
  struct ConsoleByte {
    uint64_t time_ps;
    uint8_t byte;
  };

  uint64_t now_ps() const override { return now_; }
  uint64_t cycles() const override { return cycle_count; }
  const f411::ClockTree& clocks() const override { return clocks_; }
  void pend_exception(int number) override { pended.push_back(number); }
  void set_clocks(const f411::ClockTree& clocks) override {
    clocks_ = clocks;
    ++clock_changes;
    for (f411::Device* d : devices_) d->clocks_changed();
  }
  void reschedule() override { ++reschedules; }
  void console_byte(uint8_t byte) override { console.push_back({now_, byte}); }
  void report(const std::string& message) override { reports.push_back(message); }
  void firmware_fault(const std::string& message) override { faults.push_back(message); }

  // Devices that hear clocks_changed() and whose events run_to() runs.
  void attach(f411::Device& device) { devices_.push_back(&device); }

  // Advances to t, running every device event at exactly its own time.
  void run_to(uint64_t t) {
    for (;;) {
      f411::Device* due = nullptr;
      uint64_t next = f411::kNever;
      for (f411::Device* d : devices_)
        if (d->next_event_ps() < next) {
          next = d->next_event_ps();
          due = d;
        }
      if (!due || next > t) break;
      if (next > now_) now_ = next;
      due->run_until(now_);
      if (due->next_event_ps() <= now_)
        throw std::logic_error(std::string(due->name()) + " did not move its deadline");
    }
    if (t > now_) now_ = t;
  }
  void advance(uint64_t ps) { run_to(now_ + ps); }
  // Moves time without running events, as a board that looks at deadlines
  // only between blocks of instructions.
  void jump_to(uint64_t t) { now_ = t; }

  // Executed HCLK cycles, as the test sets them (devices derive counters from it).
  uint64_t cycle_count = 0;
  std::vector<int> pended;
  std::vector<ConsoleByte> console;
  std::vector<std::string> reports;
  std::vector<std::string> faults;
  int clock_changes = 0;
  int reschedules = 0;

 private:
  uint64_t now_ = 0;
  f411::ClockTree clocks_;
  std::vector<f411::Device*> devices_;
};

}  // namespace f411test
