// libFuzzer target: arbitrary Thumb code on the simulated board. The input
// becomes flash behind a vector table (reset at its first byte, every other
// exception at an offset the first two bytes choose) and runs for 200 us of
// simulated time with a terminal typing and the button pressed; whatever the
// code does to the core and the peripherals, the simulator must neither
// crash nor trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "simulator.h"

namespace {
constexpr std::size_t kMaxCode = 4096;
constexpr uint64_t kUs = 1000ull * 1000;  // picoseconds
constexpr uint64_t kRunPs = 200 * kUs;    // 3,200 cycles at 16 MHz
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silence_reports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > kMaxCode + 2) return 0;
  const uint32_t handler_offset = data[0] | (data[1] << 8);
  std::vector<uint8_t> code(data + 2, data + size);
  if (code.size() % 2) code.push_back(0);
  static fuzz::Board board;
  f411::Simulator& sim = board.prepare(fuzz::flash_with_code(code, handler_offset));
  const uint64_t start = sim.time_ns() * 1000;
  sim.send_console(start + 10 * kUs, "ab");
  sim.press_button(start + 50 * kUs, 20 * kUs);
  f411::RunLimits limits;
  limits.time_ps = start + kRunPs / 2;
  sim.run(limits);
  // Continuing a run, and a run after a system reset, as a debugger would.
  limits.time_ps = start + kRunPs;
  sim.run(limits);
  sim.reset();
  limits.time_ps = start + kRunPs + kRunPs / 4;
  sim.run(limits);
  (void)sim.state_json({});
  return 0;
}
