// A GDB remote-protocol server for the simulated board, as a debug probe
// offers one: gdb attaches with `target remote :PORT`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <tuple>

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

  // The packet size announced in qSupported; a packet whose payload is
  // longer than kMaxPacket is dropped unread and answered with an error.
  static constexpr std::size_t kPacketSize = 0x4000;
  static constexpr std::size_t kMaxPacket = 4 * kPacketSize;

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
  // One received packet: its payload, or too long to keep.
  struct Packet {
    std::string payload;
    bool oversize = false;
  };
  bool read_packet(Packet& packet);
  // Parses pending_ from its read position until a packet is complete
  // (true) or the bytes run out; a Ctrl-C between packets sets `interrupt`
  // and ends the parse there.
  bool parse(Packet& packet, bool& interrupt);
  void send_bytes(const char* data, std::size_t size);
  void send_packet(const std::string& payload);
  // Removes the debugger's breakpoints and watchpoints from the board.
  void release_stops();
  std::string handle(const std::string& packet, bool& resume, bool& step, End& end, bool& done);
  // Whether a Ctrl-C came while the core ran (packets are kept for later).
  bool interrupted();
  std::string resume(bool step, const RunLimits& limits, End& end, bool& done);
  std::string read_registers();
  std::string monitor(const std::string& command);
  // At a breakpoint on a load or store to a device register: says which.
  void report_device_access();
  // `monitor reg`: the registers named, decoded by their fields.
  std::string registers(const std::string& argument);

  // The breakpoint unit's instruction comparators, as a probe would find
  // them (the simulator counts the DWT's data comparators itself).
  static constexpr std::size_t kHardwareBreakpoints = 6;
  std::set<uint32_t> hardware_breakpoints_;
  std::set<uint32_t> software_breakpoints_;
  std::set<std::tuple<uint32_t, uint32_t, int>> watchpoints_;  // address, length, kind

  Simulator& sim_;
  int listen_fd_ = -1;
  int fd_ = -1;
  uint16_t port_ = 0;
  RunResult last_;
  // The reply to '?': why the core last stopped (SIGTRAP while held at reset).
  std::string last_stop_ = "S05";
  bool lost_ = false;  // a send failed: the connection is gone

  // Received bytes; those before read_ are parsed.
  std::string pending_;
  std::size_t read_ = 0;
  // The parser between bytes: outside a packet, in its payload, in its
  // checksum; `skipping` while the rest of an oversize packet is dropped.
  enum class Parse { kIdle, kBody, kSum1, kSum2 } state_ = Parse::kIdle;
  bool skipping_ = false;
  std::string body_;
  char sum_[2] = {0, 0};
  // Packets completed while the core ran, for the next reads.
  std::deque<Packet> queued_;
  static constexpr std::size_t kMaxQueued = 16;
};

}  // namespace f411
