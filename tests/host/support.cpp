/*
 * Runs the simulator for the host tests in two ways: as a child process whose output is captured
 * and parsed, and as a library object whose symbols, memory and registers are read directly.
 * Commands write to files in a new temporary directory, which are read back once the command has
 * ended. Parsing problems are mostly recorded as gtest failures, while a missing symbol or
 * register throws. The GDB server process must print its first line before its constructor
 * returns, so a test can ask for the port at once.
 */
#include "support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace f411test {

std::string image(const std::string& name) {
  return std::string(F411_FW_DIR) + "/tests/target/" + name + ".elf";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string temp_dir() {
  // mkdtemp replaces the X characters in place, so this must be a writable array; the return
  // copies the name out before the array goes away.
  char tmpl[] = "/tmp/f411test.XXXXXX";
  const char* d = mkdtemp(tmpl);
  if (!d) throw std::runtime_error("mkdtemp failed");
  return d;
}

CommandResult run_command(const std::string& command) {
  const std::string dir = temp_dir();
  const std::string out = dir + "/stdout", err = dir + "/stderr";
  // The parentheses make the redirections cover the whole command line, even one with several
  // commands or a pipe.
  const int status = std::system(("(" + command + ") >" + out + " 2>" + err).c_str());
  CommandResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

CommandResult run_f411sim(const std::string& args) {
  return run_command(std::string(F411SIM_PATH) + " " + args);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

nlohmann::json read_state(const std::string& path) {
  const std::string text = read_file(path);
  EXPECT_FALSE(text.empty()) << "no state file " << path;
  return nlohmann::json::parse(text);
}

uint32_t word(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint32_t>();
  static const std::regex hex_re("0x[0-9a-f]{8}");
  const std::string text = v.get<std::string>();
  EXPECT_TRUE(std::regex_match(text, hex_re)) << text;
  return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

uint32_t reg(const nlohmann::json& state, const std::string& name) {
  const nlohmann::json& v = state.at("registers").at(name);
  EXPECT_TRUE(v.is_string()) << name;
  return word(v);
}

std::vector<ConsoleByte> read_console_log(const std::string& path) {
  static const std::regex line_re("([0-9]+) 0x([0-9a-f]{2})");
  std::vector<ConsoleByte> bytes;
  for (const std::string& line : lines_of(read_file(path))) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, line_re)) << "console log line: " << line;
    // A failed match leaves m empty; the line has already been recorded as a failure, and skipping
    // it keeps stoull from being given empty text.
    if (m.empty()) continue;
    bytes.push_back({std::stoull(m[1]), static_cast<uint8_t>(std::stoul(m[2], nullptr, 16))});
  }
  return bytes;
}

std::unique_ptr<f411::Simulator> load(const std::string& image_name) {
  return std::make_unique<f411::Simulator>(image(image_name));
}

f411::RunLimits until(uint64_t time_ps) {
  f411::RunLimits limits;
  limits.time_ps = time_ps;
  return limits;
}

uint32_t address_of(const f411::Simulator& sim, const std::string& name) {
  const std::optional<uint32_t> a = sim.symbol(name);
  if (!a) throw std::runtime_error("image has no symbol " + name);
  return *a;
}

uint32_t variable(const f411::Simulator& sim, const std::string& name, uint32_t index) {
  const std::optional<uint32_t> v = sim.read_word(address_of(sim, name) + 4 * index);
  if (!v) throw std::runtime_error("symbol " + name + " is outside guest memory");
  return *v;
}

uint32_t reg(const f411::Simulator& sim, const std::string& name) {
  const std::optional<uint32_t> v = sim.register_value(name);
  if (!v) throw std::runtime_error("no register " + name);
  return *v;
}

void expect_exit(const f411::Simulator& sim, const f411::RunResult& r, int code) {
  EXPECT_EQ(r.reason, f411::StopReason::kSemihostExit)
      << "semihosting output:\n"
      << sim.semihost_output() << "halt: " << sim.halt_reason();
  EXPECT_EQ(r.exit_code, code) << sim.semihost_output();
}

GdbServerProcess::GdbServerProcess(const std::string& args) {
  int err_pipe[2];
  if (pipe(err_pipe) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // The death signal setting survives the exec, so the simulator does not outlive the test
    // process.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(err_pipe[1], 2);
    close(err_pipe[0]);
    close(err_pipe[1]);
    // With exec the simulator replaces the shell and keeps its process id, so the SIGKILL sent to
    // pid_ by the destructor reaches the simulator itself.
    execl("/bin/sh", "sh", "-c", (std::string("exec ") + F411SIM_PATH + " " + args).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held a write end, reading the pipe would never reach end of file, and wait()
  // would hang.
  close(err_pipe[1]);
  err_ = fdopen(err_pipe[0], "r");
  char line[512];
  if (err_ && std::fgets(line, sizeof line, err_)) {
    first_line_ = line;
    std::smatch m;
    if (std::regex_search(first_line_, m, std::regex("127\\.0\\.0\\.1:([0-9]+)")))
      port_ = std::stoi(m[1]);
  }
}

GdbServerProcess::~GdbServerProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (err_) std::fclose(err_);
}

int GdbServerProcess::wait(std::string& rest) {
  // Drains the pipe before waitpid: a child blocked on a full pipe could not end.
  char buf[512];
  while (err_ && std::fgets(buf, sizeof buf, err_)) rest += buf;
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace f411test
