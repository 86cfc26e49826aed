// Helpers shared by the host tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "simulator.h"

namespace f411test {

// Path of a target test image in the firmware build tree.
std::string image(const std::string& name);

struct CommandResult {
  int exit_code = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

// Runs a shell command line, its output kept apart from its errors.
CommandResult run_command(const std::string& command);
// Runs build/host/f411sim with these arguments (shell-quoted by the caller).
CommandResult run_f411sim(const std::string& args);

// f411sim with these arguments (which include --gdb 0) in the background,
// killed with this process at the latest; its port read from the first line
// of its stderr ("f411sim: gdb server on 127.0.0.1:PORT, ...").
class GdbServerProcess {
 public:
  explicit GdbServerProcess(const std::string& args);
  ~GdbServerProcess();
  GdbServerProcess(const GdbServerProcess&) = delete;
  GdbServerProcess& operator=(const GdbServerProcess&) = delete;
  int port() const { return port_; }
  const std::string& first_line() const { return first_line_; }
  // Waits for the simulator to end; its exit code (-1 when killed by a
  // signal) and the rest of its stderr.
  int wait(std::string& rest);

 private:
  int pid_ = -1;
  std::FILE* err_ = nullptr;
  int port_ = 0;
  bool reaped_ = false;
  std::string first_line_;
};

std::string read_file(const std::string& path);

// A fresh empty temporary directory for this test.
std::string temp_dir();

std::vector<std::string> lines_of(const std::string& text);

// The --state report of a run (an empty file fails the test).
nlohmann::json read_state(const std::string& path);
// Addresses and register values in the state report: "0x%08x" strings (a
// plain number is accepted, as --read values are numbers).
uint32_t word(const nlohmann::json& v);
// A register of the state report, which must be a "0x%08x" string.
uint32_t reg(const nlohmann::json& state, const std::string& name);

struct ConsoleByte {
  uint64_t time_ns;
  uint8_t byte;
};
// --console-log lines: "T_NS 0xHH".
std::vector<ConsoleByte> read_console_log(const std::string& path);

// ---- the simulator as a library ----
std::unique_ptr<f411::Simulator> load(const std::string& image_name);
f411::RunLimits until(uint64_t time_ps);
// Address of a symbol of the image (throws when there is none).
uint32_t address_of(const f411::Simulator& sim, const std::string& name);
// Word `index` of the 32-bit variable or array an image exports.
uint32_t variable(const f411::Simulator& sim, const std::string& name, uint32_t index = 0);
// A modelled register by its state-report name (throws when unknown).
uint32_t reg(const f411::Simulator& sim, const std::string& name);
// The run ended by the image's semihosting exit with this code.
void expect_exit(const f411::Simulator& sim, const f411::RunResult& r, int code);

}  // namespace f411test
