// f411sim: runs a firmware ELF on the simulated STM32F411RE board.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "gdb_server.h"
#include "simulator.h"

namespace {

constexpr int kExitBadInput = 2;
// An output file (--state, --console-log, --itm) that could not be written
// completely: the run's results are lost, so this status replaces whatever the
// run's own end would have given (0, 1 for a halt, the semihosting code, 130/143).
constexpr int kExitOutputFailed = 2;

// SIGINT/SIGTERM end the run at its next slice boundary; the outputs are then
// written as on any other end and the status is 128 + the signal's number.
// SA_RESETHAND: a second signal ends the process at once. SIGPIPE (stdout read
// by a process that has gone, as in `f411sim ... | head`) ends the run the
// same way; it stays handled, as every later write to that pipe raises it.
volatile std::sig_atomic_t stop_signal = 0;
f411::Simulator* running_sim = nullptr;

void on_stop_signal(int signo) {
  stop_signal = signo;
  if (running_sim) running_sim->request_stop();
}

void handle_stop_signals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  for (const int signo : {SIGINT, SIGTERM, SIGPIPE}) {
    struct sigaction old;
    // A signal ignored on entry (a script's background job) stays ignored.
    if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sa.sa_flags = SA_RESTART | (signo == SIGPIPE ? 0 : SA_RESETHAND);
    sigaction(signo, &sa, nullptr);
  }
}

// A positive decimal count that fits in 64 bits; nullopt otherwise.
std::optional<uint64_t> parse_count(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value == 0) return std::nullopt;
  return value;
}

int fail(const std::string& message) {
  std::cerr << "f411sim: " << message << std::endl;
  return kExitBadInput;
}

// Text with C escapes (\n \r \t \\ \xHH) as bytes; nullopt when malformed.
std::optional<std::string> unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      case 'x': {
        const std::string hex = text.substr(i + 1, 2);
        if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1])))
          return std::nullopt;
        out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs a firmware ELF on a simulated STM32F411RE (NUCLEO-F411RE) board.", "f411sim"};
  std::string elf, time_text, lines_text, console_log, state_file, itm_file;
  bool quiet = false, realtime = false;
  std::vector<std::string> reads, presses, faults, profiles, uart_inputs, drives, uarts;
  bool pty = false, pty_wait = false;
  int gdb_port = -1;
  app.add_option("FIRMWARE", elf, "firmware ELF, as it would be flashed")->required();
  app.add_flag("--quiet", quiet, "do not copy the console to stdout");
  app.add_option("--time", time_text, "stop after this much simulated time (250ms, 2.5s, 10us)");
  app.add_option("--lines", lines_text,
                 "stop once N (a positive integer) line feeds have left the console");
  app.add_flag("--realtime", realtime, "pace simulated time to the wall clock");
  app.add_option("--console-log", console_log, "write 'T_NS 0xHH' per console byte to FILE");
  app.add_option("--itm", itm_file,
                 "write what the firmware sends to ITM stimulus port 0 (SWO trace) to FILE "
                 "('-': stderr)");
  app.add_option("--state", state_file, "write the final state as JSON to FILE");
  app.add_option("--read", reads,
                 "print a variable by its debug type at the end (and put it in the state): C or "
                 "C++ names, fields, elements (huart2.Init.BaudRate, ns::x, main::x, a[3], "
                 "p->f); NAME:raw for the 32-bit word at symbol NAME (repeatable)");
  app.add_option("--press-button", presses, "press B1 at AT for FOR (default 50ms): AT[:FOR]");
  app.add_option("--drive", drives,
                 "drive a pin from outside: PIN=AT:LEVEL[,AT:LEVEL...], e.g. PA0=1ms:1,1.5ms:0 "
                 "(repeatable)");
  app.add_option("--uart-input", uart_inputs,
                 "send bytes to USART2 RX from AT at 115200 baud: AT:TEXT (escapes \\n \\r \\xHH)");
  app.add_option("--fault", faults,
                 "make the chip misbehave: hsi-not-ready, pll-no-lock, clock-switch-stuck, "
                 "vos-not-ready (repeatable)");
  app.add_flag("--pty", pty, "also offer USART2 on a pseudo-terminal (path printed on stderr)");
  app.add_flag("--pty-wait", pty_wait,
               "with --pty: hold the core at reset until a terminal opens the pseudo-terminal");
  app.add_option("--uart", uarts,
                 "connect USART1 or USART6: NAME=pty (path printed on stderr), NAME=stdio, or "
                 "NAME=file:OUT[,IN] (transmitted bytes to OUT; IN's bytes to RX once the "
                 "receiver is on) (repeatable)");
  app.add_option("--profile", profiles,
                 "count calls, instructions and cycles per call of FUNCTION (repeatable)");
  app.add_option("--gdb", gdb_port,
                 "serve the GDB remote protocol on 127.0.0.1:PORT (0: any free port); the core "
                 "waits at reset until gdb continues it")
      ->check(CLI::Range(0, 65535));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  const std::pair<const char*, const std::string*> outputs[] = {
      {"--console-log", &console_log}, {"--state", &state_file}, {"--itm", &itm_file}};
  for (const auto& [option, path] : outputs)
    if (app.count(option) && path->empty()) return fail(std::string(option) + ": empty file name");

  f411::RunLimits limits;
  if (app.count("--time")) {
    auto t = f411::parse_duration(time_text);
    if (!t) return fail("--time: malformed duration '" + time_text + "' (use e.g. 250ms, 2.5s, 10us)");
    limits.time_ps = *t;
  }
  if (app.count("--lines")) {
    const auto n = parse_count(lines_text);
    if (!n) return fail("--lines: '" + lines_text + "' is not a positive integer below 2^64");
    limits.lines = *n;
  }
  limits.realtime = realtime;

  std::unique_ptr<f411::Simulator> sim;
  try {
    sim = std::make_unique<f411::Simulator>(elf);
  } catch (const f411::ElfError& e) {
    return fail(e.what());
  }
  for (const std::string& name : reads) {
    std::string error;
    if (!sim->read_variable(name, error)) return fail("--read: " + error + " in " + elf);
  }
  for (const std::string& p : presses) {
    const auto colon = p.find(':');
    const auto at = f411::parse_duration(p.substr(0, colon));
    const auto len = colon == std::string::npos ? f411::parse_duration("50ms")
                                                : f411::parse_duration(p.substr(colon + 1));
    if (!at || !len) return fail("--press-button: malformed '" + p + "' (use AT[:FOR], e.g. 20ms:50ms)");
    sim->press_button(*at, *len);
  }
  for (const std::string& d : drives) {
    const std::string usage =
        "--drive: malformed '" + d + "' (use PIN=AT:LEVEL,..., e.g. PA0=1ms:1,2ms:0)";
    const auto eq = d.find('=');
    if (eq == std::string::npos || eq + 1 == d.size()) return fail(usage);
    const std::string pin = d.substr(0, eq);
    std::size_t pos = eq + 1;
    while (pos <= d.size()) {
      const auto comma = std::min(d.find(',', pos), d.size());
      const std::string step = d.substr(pos, comma - pos);
      const auto colon = step.rfind(':');
      const auto at =
          colon == std::string::npos ? std::nullopt : f411::parse_duration(step.substr(0, colon));
      const std::string level = colon == std::string::npos ? "" : step.substr(colon + 1);
      if (!at || (level != "0" && level != "1")) return fail(usage);
      if (!sim->drive_pin(pin, *at, level == "1"))
        return fail("--drive: no pin '" + pin + "' on the board (ports A, B, C, H; pins 0-15)");
      pos = comma + 1;
    }
  }
  for (const std::string& u : uart_inputs) {
    const auto colon = u.find(':');
    const auto at = colon == std::string::npos ? std::nullopt : f411::parse_duration(u.substr(0, colon));
    const auto bytes = colon == std::string::npos ? std::nullopt : unescape(u.substr(colon + 1));
    if (!at || !bytes) return fail("--uart-input: malformed '" + u + "' (use AT:TEXT, e.g. 10ms:hi\\r)");
    sim->send_console(*at, *bytes);
  }
  for (const std::string& f : faults) {
    if (!sim->inject_fault(f)) {
      std::string names;
      for (const auto& n : f411::Simulator::fault_names()) names += (names.empty() ? "" : ", ") + n;
      return fail("--fault: unknown fault '" + f + "' (known: " + names + ")");
    }
  }
  for (const std::string& fn : profiles) {
    if (fn.empty()) return fail("--profile: empty function name");
    if (!sim->profile(fn)) return fail("--profile: no function '" + fn + "' in " + elf);
  }
  if (pty_wait && !pty) return fail("--pty-wait needs --pty");
  if (pty) {
    // A terminal program may be started, and stopped, as soon as the path
    // is out: the waiting below ends on a signal from then on.
    if (pty_wait) handle_stop_signals();
    try {
      std::cerr << "f411sim: USART2 on " << sim->open_pty() << std::endl;
    } catch (const std::exception& e) {
      return fail(std::string("--pty: ") + e.what());
    }
  }

  // USART1/USART6 lines; the files are checked when closed, as the others.
  struct UartFile {
    std::string name, path;
    std::ofstream out;
  };
  std::vector<std::unique_ptr<UartFile>> uart_files;
  std::vector<std::string> uart_names;
  for (const std::string& u : uarts) {
    const auto eq = u.find('=');
    const std::string name = u.substr(0, eq), how = eq == std::string::npos ? "" : u.substr(eq + 1);
    if (name != "USART1" && name != "USART6")
      return fail("--uart: '" + name + "' is not USART1 or USART6 (USART2 is the console)");
    if (std::find(uart_names.begin(), uart_names.end(), name) != uart_names.end())
      return fail("--uart: " + name + " given twice");
    uart_names.push_back(name);
    if (how == "pty") {
      try {
        std::cerr << "f411sim: " << name << " on " << sim->open_uart_pty(name) << std::endl;
      } catch (const std::exception& e) {
        return fail("--uart " + name + ": " + e.what());
      }
    } else if (how == "stdio") {
      fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
      sim->uart_input_fd(name, STDIN_FILENO);
      sim->on_uart(name, [](uint64_t, int byte) {
        if (byte < 0) return;
        std::fputc(byte, stdout);
        std::fflush(stdout);
      });
    } else if (how.rfind("file:", 0) == 0 && how.size() > 5) {
      const std::string spec = how.substr(5);
      const auto comma = spec.find(',');
      auto file = std::make_unique<UartFile>();
      file->name = name;
      file->path = spec.substr(0, comma);
      if (file->path.empty()) return fail("--uart " + name + ": empty output file name");
      if (comma != std::string::npos) {
        const std::string in_path = spec.substr(comma + 1);
        std::ifstream in(in_path, std::ios::binary);
        if (in_path.empty() || !in)
          return fail("--uart " + name + ": cannot read '" + in_path + "'");
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        sim->uart_send(name, 0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      }
      file->out.open(file->path, std::ios::binary);
      if (!file->out) return fail("--uart " + name + ": cannot write '" + file->path + "'");
      std::ofstream* out = &file->out;
      sim->on_uart(name, [out](uint64_t, int byte) {
        if (byte >= 0) out->put(static_cast<char>(byte));
      });
      uart_files.push_back(std::move(file));
    } else {
      return fail("--uart: malformed '" + u + "' (use NAME=pty, NAME=stdio or NAME=file:OUT[,IN])");
    }
  }

  std::ofstream log;
  if (!console_log.empty()) {
    log.open(console_log);
    if (!log) return fail("--console-log: cannot write '" + console_log + "'");
  }
  std::ofstream itm;
  if (!itm_file.empty() && itm_file != "-") {
    itm.open(itm_file, std::ios::binary);
    if (!itm) return fail("--itm: cannot write '" + itm_file + "'");
  }
  if (!itm_file.empty()) {
    sim->on_itm([&](uint8_t byte) {
      if (itm.is_open()) {
        itm.put(static_cast<char>(byte));
      } else {
        std::fputc(byte, stderr);
        if (byte == '\n') std::fflush(stderr);
      }
    });
  }
  if (!state_file.empty()) {
    std::ofstream probe(state_file, std::ios::app);
    if (!probe) return fail("--state: cannot write '" + state_file + "'");
  }

  sim->on_console([&](uint64_t t_ns, uint8_t byte) {
    if (!quiet) {
      std::fputc(byte, stdout);
      if (realtime || byte == '\n') std::fflush(stdout);
    }
    if (log.is_open()) {
      char line[40];
      std::snprintf(line, sizeof line, "%llu 0x%02x\n", static_cast<unsigned long long>(t_ns),
                    byte);
      log << line;
    }
  });
  sim->on_semihost([](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  });

  f411::RunResult result;
  bool ran = false;
  // SIGINT/SIGTERM while waiting: no run, the outputs as after one.
  if (pty_wait) ran = !sim->wait_for_pty_client([] { return stop_signal != 0; });
  if (gdb_port >= 0 && !ran) {
    std::unique_ptr<f411::GdbServer> server;
    try {
      server = std::make_unique<f411::GdbServer>(*sim, static_cast<uint16_t>(gdb_port));
    } catch (const std::exception& e) {
      return fail(std::string("--gdb: ") + e.what());
    }
    std::cerr << "f411sim: gdb server on 127.0.0.1:" << server->port()
              << ", core halted at reset (target remote :" << server->port() << ")" << std::endl;
    const f411::GdbServer::End end = server->serve(limits);
    result = server->last_result();
    switch (end) {
      case f411::GdbServer::End::kDetached:
        std::cerr << "f411sim: gdb detached, the board runs on" << std::endl;
        break;
      case f411::GdbServer::End::kKilled:
        std::cerr << "f411sim: gdb killed the target" << std::endl;
        ran = true;
        result.reason = f411::StopReason::kTimeLimit;
        break;
      case f411::GdbServer::End::kLost:
        std::cerr << "f411sim: gdb connection closed, the board runs on" << std::endl;
        break;
      case f411::GdbServer::End::kExited:
        ran = true;
        break;
    }
  }
  if (!ran) {
    running_sim = sim.get();
    handle_stop_signals();
    result = sim->run(limits);
  }
  std::fflush(stdout);
  // Every output is checked up to its close (which flushes): a full disk or
  // /dev/full must not read as success.
  bool output_failed = false;
  const auto check = [&](std::ofstream& out, const char* option, const std::string& path) {
    if (!out.is_open()) return;
    errno = 0;
    out.close();
    if (out.fail()) {
      fail(std::string(option) + ": writing '" + path + "' failed" +
           (errno ? std::string(": ") + std::strerror(errno) : std::string()));
      output_failed = true;
    }
  };
  check(log, "--console-log", console_log);
  for (auto& f : uart_files) check(f->out, "--uart", f->path);
  check(itm, "--itm", itm_file);
  if (!state_file.empty()) {
    errno = 0;
    std::ofstream out(state_file);
    if (out) {
      out << sim->state_json(reads) << "\n";
      check(out, "--state", state_file);
    } else {
      fail("--state: cannot write '" + state_file + "'");
      output_failed = true;
    }
  }
  for (const auto& p : sim->profile_results()) {
    std::fprintf(stderr,
                 "f411sim: profile %s: %llu calls, instructions per call min %llu median %llu max "
                 "%llu; cycles per call min %llu median %llu max %llu\n",
                 p.function.c_str(), static_cast<unsigned long long>(p.calls),
                 static_cast<unsigned long long>(p.min), static_cast<unsigned long long>(p.median),
                 static_cast<unsigned long long>(p.max),
                 static_cast<unsigned long long>(p.cycles_min),
                 static_cast<unsigned long long>(p.cycles_median),
                 static_cast<unsigned long long>(p.cycles_max));
  }
  for (const std::string& name : reads) {
    std::string error;
    const std::optional<f411::TypedValue> v = sim->read_variable(name, error);
    std::cerr << "f411sim: " << name << " = " << (v ? v->format() : "<" + error + ">") << std::endl;
  }
  int status = 0;
  switch (result.reason) {
    case f411::StopReason::kHalted: {
      char where[200];
      const uint64_t us = (sim->time_ns() + 500) / 1000;  // rounded to the microsecond
      std::snprintf(where, sizeof where, "core halted in %s (0x%08x) at %llu.%03llu ms",
                    sim->function_at(sim->pc()).empty() ? "?" : sim->function_at(sim->pc()).c_str(),
                    sim->pc(), static_cast<unsigned long long>(us / 1000),
                    static_cast<unsigned long long>(us % 1000));
      std::cerr << "f411sim: " << where << std::endl;
      status = 1;
      break;
    }
    case f411::StopReason::kSemihostExit:
      status = result.exit_code;
      break;
    case f411::StopReason::kTimeLimit:
    case f411::StopReason::kLineLimit:
    case f411::StopReason::kBreakpoint:
    case f411::StopReason::kWatchpoint:
    case f411::StopReason::kStep:
      break;
  }
  if (output_failed) return kExitOutputFailed;
  if (stop_signal) return 128 + stop_signal;
  return status;
}
