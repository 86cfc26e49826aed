// Nothing of the chip reads 0 silently: every peripheral window without a
// model, and the MPU, is reported once at its first access, whether its clock
// is on or not. Image: tests/target/system/unmodelled.c.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "memory_map.h"
#include "support.h"

namespace {

constexpr uint32_t kMpuType = 0xE000ED90;
constexpr unsigned kMaxTargets = 64;

struct Target {
  std::string name;
  uint32_t address;
  std::string line;  // what its first access reports
};

// Windows whose device has no registers in the dump: those without a model.
std::vector<Target> unmodelled_windows(const f411::Simulator& sim) {
  const f411::RegisterDump regs = sim.registers();
  std::vector<Target> out;
  for (const f411::PeripheralWindow& w : f411::kPeripheralWindows) {
    const std::string prefix = std::string(w.name) + ".";
    const bool modelled = std::any_of(regs.begin(), regs.end(), [&](const auto& r) {
      return r.first.compare(0, prefix.size(), prefix) == 0;
    });
    if (!modelled)
      out.push_back({w.name, w.base,
                     std::string(w.name) + " is not modelled: first read at offset 0x000; reads "
                                           "give 0, writes are ignored"});
  }
  return out;
}

TEST(Unmodelled, EachWindowWithoutAModelIsReportedOnceAtItsFirstAccess) {
  auto sim = f411test::load("system/system_unmodelled");
  std::vector<Target> targets = unmodelled_windows(*sim);
  // These stay without a model on this board; SPI, I2C and ADC have their
  // own models coming, and take whichever place they have.
  std::set<std::string> names;
  for (const Target& t : targets) names.insert(t.name);
  for (const char* must : {"I2S2ext", "I2S3ext", "SDIO", "USB_OTG_FS", "FPB", "TPIU"})
    EXPECT_EQ(names.count(must), 1u) << must << " has a model now: update this test";
  for (const char* modelled : {"RCC", "GPIOA", "TIM1", "USART1", "DMA2", "CRC", "RTC", "EXTI"})
    EXPECT_EQ(names.count(modelled), 0u) << modelled << " is modelled";
  targets.push_back({"MPU", kMpuType,
                     "MPU is not modelled: first read of MPU_TYPE; its registers read 0 (TYPE: no "
                     "regions) and ignore writes"});
  ASSERT_LT(targets.size(), kMaxTargets);

  std::vector<uint32_t> table(kMaxTargets, 0);
  for (std::size_t i = 0; i < targets.size(); ++i) table[i] = targets[i].address;
  ASSERT_TRUE(sim->write_memory(f411test::address_of(*sim, "targets"),
                                reinterpret_cast<const uint8_t*>(table.data()),
                                static_cast<uint32_t>(table.size() * 4)));
  testing::internal::CaptureStderr();
  const f411::RunResult r = sim->run(f411test::until(100 * f411::kPsPerMs));
  const std::string err = testing::internal::GetCapturedStderr();
  f411test::expect_exit(*sim, r, 0);
  EXPECT_EQ(f411test::variable(*sim, "passes"), 2u);

  // Two reads and two writes each, the first pass with the clocks off: one
  // line each, and nothing else said about them.
  const std::vector<std::string> lines = f411test::lines_of(err);
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    const auto n = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(t.line) != std::string::npos;
    });
    EXPECT_EQ(n, 1) << err;
  }
  const auto reported = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(" is not modelled") != std::string::npos;
  });
  EXPECT_EQ(static_cast<std::size_t>(reported), targets.size()) << err;
}

}  // namespace
