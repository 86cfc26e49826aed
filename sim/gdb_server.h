// A GDB remote-protocol server for the simulated board, as a debug probe
// offers one: gdb attaches with `target remote :PORT`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "simulator.h"

namespace f411 {

class GdbServer {
 public:
  // Listens on 127.0.0.1:port only (port 0: any free port). Throws
  // std::runtime_error with a one-line message (e.g. the port is in use).
  GdbServer(Simulator& sim, uint16_t port);
  ~GdbServer();
  GdbServer(const GdbServer&) = delete;
  GdbServer& operator=(const GdbServer&) = delete;

  uint16_t port() const { return port_; }

  enum class End {
    kDetached,  // gdb detached: the board runs on
    kKilled,    // gdb killed the target
    kExited,    // the firmware exited (semihosting) or the time limit passed
    kLost,      // the connection broke
  };
  // Waits for one debugger and serves it. The core stays where it is (at
  // reset when nothing ran) until gdb resumes it; simulated time stands
  // still while the debugger holds the core. `limits` pace the runs
  // (real time) and bound them (time).
  End serve(const RunLimits& limits);
  // The last run's result, for the exit code.
  const RunResult& last_result() const { return last_; }

 private:
  bool read_packet(std::string& packet);
  void send_packet(const std::string& payload);
  std::string handle(const std::string& packet, bool& resume, bool& step, End& end, bool& done);
  std::string resume(bool step, const RunLimits& limits, End& end, bool& done);
  std::string read_registers();
  std::string monitor(const std::string& command);

  // The breakpoint unit's instruction comparators, as a probe would find
  // them (the simulator counts the DWT's data comparators itself).
  static constexpr std::size_t kHardwareBreakpoints = 6;
  std::set<uint32_t> hardware_breakpoints_;

  Simulator& sim_;
  int listen_fd_ = -1;
  int fd_ = -1;
  uint16_t port_ = 0;
  RunResult last_;
  std::string pending_;  // bytes received but not yet parsed
};

}  // namespace f411
