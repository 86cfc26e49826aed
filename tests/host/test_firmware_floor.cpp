// The floor image of make bench (tests/target/floor): one float through the
// firmware's streams, start-up and system calls, and nothing else. Its
// figures stand beside the firmware's only if it prints what the firmware's
// stream code prints.
#include <gtest/gtest.h>

#include <string>

#include "simulator.h"
#include "support.h"

namespace {

TEST(FirmwareFloor, PrintsItsOneFloatLikeTheFirmwareStreams) {
  f411::Simulator sim(f411test::image("floor/floor_iostream"));
  sim.run(f411test::until(50 * f411::kPsPerS / 1000));
  // setprecision(3) and fixed, then std::endl: the firmware's format.
  EXPECT_EQ(sim.console(), "0.500\n");
  // It ends in its own wait loop, past main's output, not in a fault.
  EXPECT_EQ(sim.function_at(sim.pc()), "main") << sim.halt_reason();
}

}  // namespace
