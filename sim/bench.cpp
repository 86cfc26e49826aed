// Simulator speed: simulated seconds per wall-clock second for an image, with
// the instructions and HCLK cycles it ran.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: f411sim-bench IMAGE.elf [SIMULATED_SECONDS [BREAKPOINT_SYMBOL]]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  // A breakpoint that is never reached: the cost of running under a debugger.
  const std::string breakpoint = argc > 3 ? argv[3] : "";
  if (!(seconds > 0)) {
    std::fprintf(stderr, "f411sim-bench: simulated seconds must be positive\n");
    return 2;
  }
  try {
    f411::Simulator sim(argv[1]);
    if (!breakpoint.empty()) {
      const auto at = sim.symbol(breakpoint);
      if (!at) {
        std::fprintf(stderr, "f411sim-bench: no symbol '%s' in %s\n", breakpoint.c_str(), argv[1]);
        return 2;
      }
      sim.add_breakpoint(*at);
    }
    f411::RunLimits limits;
    limits.time_ps = static_cast<uint64_t>(seconds * 1e12);
    const auto t0 = std::chrono::steady_clock::now();
    const f411::RunResult r = sim.run(limits);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double simulated = static_cast<double>(sim.time_ns()) / 1e9;
    std::printf("image:        %s\n", argv[1]);
    if (!breakpoint.empty()) std::printf("breakpoint:   %s (not reached)\n", breakpoint.c_str());
    std::printf("simulated:    %.3f s at HCLK %.1f MHz\n", simulated, sim.hclk_hz() / 1e6);
    std::printf("instructions: %llu (%.1f M per simulated second)\n",
                static_cast<unsigned long long>(sim.instructions()),
                static_cast<double>(sim.instructions()) / simulated / 1e6);
    std::printf("cycles:       %llu (%.1f M per simulated second)\n",
                static_cast<unsigned long long>(sim.cycles()),
                static_cast<double>(sim.cycles()) / simulated / 1e6);
    std::printf("wall:         %.3f s\n", wall);
    std::printf("speed:        %.1f x real time\n", simulated / wall);
    if (r.reason != f411::StopReason::kTimeLimit) {
      std::fprintf(stderr, "f411sim-bench: run ended before the time limit\n");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "f411sim-bench: %s\n", e.what());
    return 2;
  }
  return 0;
}
