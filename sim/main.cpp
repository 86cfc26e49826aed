// f411sim: runs a firmware ELF on the simulated STM32F411RE board.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gdb_server.h"
#include "simulator.h"

namespace {

// The status of everything refused before the core runs. fail() prints the one line and returns
// this, so main can write `return fail(...)` at each check. The option helpers above main
// (parse_count, parse_uart_files, unescape, schedule_pin) only report a problem to their caller;
// none of them ends the program.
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
// Null until main is about to call run(). A signal that arrives earlier, such as during the
// --pty-wait wait, therefore only leaves its number in stop_signal.
f411::Simulator* running_sim = nullptr;

// Runs in signal context, so it only stores the number and asks the simulator to stop. All
// printing and file writing stays in main, which looks at stop_signal after the run.
void on_stop_signal(int signo) {
  stop_signal = signo;
  if (running_sim) running_sim->request_stop();
}

// May be called twice in one process: before the pseudo-terminal's path is printed when --pty-wait
// is given, and again before run(). The second call just installs the same handlers again.
void handle_stop_signals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  for (const int signo : {SIGINT, SIGTERM, SIGPIPE}) {
    struct sigaction old;
    // A signal ignored on entry (a script's background job) stays ignored.
    if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    // SA_RESTART lets a blocking call that the signal interrupted carry on where the system
    // supports it, rather than fail with EINTR. The flags are set anew for each signal because
    // SIGPIPE must not get SA_RESETHAND: with the default action back in place, the next write to
    // the broken pipe would kill the process before the output files are closed.
    sa.sa_flags = SA_RESTART | (signo == SIGPIPE ? 0 : SA_RESETHAND);
    sigaction(signo, &sa, nullptr);
  }
}

// A positive decimal count that fits in 64 bits; nullopt otherwise.
std::optional<uint64_t> parse_count(const std::string& text) {
  // 2^64 - 1 has 20 digits, so longer text is refused outright, even when it is padded with zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. For
    // 18446744073709551615 the last digit is 5 and value equals (UINT64_MAX - 5) / 10 exactly, so
    // it passes; with a last digit of 6 the quotient is one lower and the text is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value == 0) return std::nullopt;
  return value;
}

// The FILES of --uart NAME=file:OUT[,IN]: the output path, and IN's bytes to
// send. An empty string on success, else the problem in one line.
std::string parse_uart_files(const std::string& name, const std::string& files,
                             std::string& out_path, std::optional<std::string>& input) {
  // The first comma separates the names, so OUT cannot contain a comma while IN can. With no
  // comma, substr(0, npos) takes the whole text as OUT, and `input` is left unset so that the
  // caller sends nothing. An empty IN file is different: it sets `input` to an empty string.
  const auto comma = files.find(',');
  out_path = files.substr(0, comma);
  if (out_path.empty()) return "--uart " + name + ": empty output file name";
  if (comma == std::string::npos) return "";
  const std::string in_path = files.substr(comma + 1);
  std::ifstream in(in_path, std::ios::binary);
  if (in_path.empty() || !in) return "--uart " + name + ": cannot read '" + in_path + "'";
  input.emplace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return "";
}

// The status is returned for the checks before the run. After the run, main ignores the returned
// value and sets output_failed instead, so that the remaining outputs are still written.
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
    // Steps from the backslash to the character it escapes. A backslash that ends the text has
    // none, and the whole text is malformed.
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x': {
        // Exactly two hex digits are required: substr gives fewer at the end of the text, and the
        // isxdigit tests keep out what stoi would accept or stop at, such as a sign or a space.
        // For \x41 the pushed byte is 65.
        const std::string hex = text.substr(i + 1, 2);
        if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1])))
          return std::nullopt;
        out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        // Moves to the second digit; the loop's own ++i then goes past it.
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The two spellings of a pin's schedule: --drive's PIN=AT:LEVEL,... and
// --pin's PIN=LEVEL@AT,...
enum class PinSyntax { kAtColonLevel, kLevelAtTime };

// Schedules every step of one pin's schedule on the board; the one-line
// error (naming the option and the argument) when it is malformed or names
// no pin of the board.
std::optional<std::string> schedule_pin(f411::Simulator& sim, const std::string& option,
                                        const std::string& arg, PinSyntax syntax) {
  // Both syntaxes share this one parser; the flag decides the separator, which side of it holds
  // the time, and the example shown in the usage text.
  const bool at_first = syntax == PinSyntax::kAtColonLevel;
  const std::string usage = option + ": malformed '" + arg + "' (use " +
                            (at_first ? "PIN=AT:LEVEL,..., e.g. PA0=1ms:1,2ms:0"
                                      : "PIN=LEVEL@AT,..., e.g. PA0=1@10ms,0@20ms") +
                            ")";
  const auto eq = arg.find('=');
  if (eq == std::string::npos || eq + 1 == arg.size()) return usage;
  const std::string pin = arg.substr(0, eq);
  std::vector<std::pair<uint64_t, bool>> steps;
  // The bound is <= so that a trailing comma gives one more, empty step, which is refused as
  // malformed. In PA0=1ms:1,2ms:0 (15 characters) the steps start at 4 and 10; the last one finds
  // no comma, min() turns npos into 15, and pos becomes 16, which ends the loop.
  for (std::size_t pos = eq + 1; pos <= arg.size();) {
    const auto comma = std::min(arg.find(',', pos), arg.size());
    const std::string step = arg.substr(pos, comma - pos);
    const auto sep = at_first ? step.rfind(':') : step.find('@');
    if (sep == std::string::npos) return usage;
    const std::string time = at_first ? step.substr(0, sep) : step.substr(sep + 1);
    const std::string level = at_first ? step.substr(sep + 1) : step.substr(0, sep);
    const auto at = f411::parse_duration(time);
    if (!at || (level != "0" && level != "1")) return usage;
    steps.emplace_back(*at, level == "1");
    pos = comma + 1;
  }
  // Scheduling starts only after the whole argument has parsed, so a malformed step late in the
  // list leaves nothing of this argument on the board.
  for (const auto& [at, level] : steps)
    if (!sim.drive_pin(pin, at, level))
      return option + ": no pin '" + pin +
             "' on the board (the LQFP64 bonds PA0-PA15, PB0-PB15, PC0-PC15, PD2, PH0-PH1)";
  return std::nullopt;
}

}  // namespace

// Goes through fixed stages: parse the options, load the ELF, apply each option to the simulator,
// open the outputs, run (under gdb first, if asked), then close the outputs, print the reports and
// choose the status. Everything that can be refused is meant to be refused before the core
// executes, so a typing error does not cost a long run. The output streams and the lambdas that
// write to them are locals here; the lambdas capture them by reference or pointer, so the streams
// must stay alive until the last run is over.
int main(int argc, char** argv) {
  CLI::App app{"Runs a firmware ELF on a simulated STM32F411RE (NUCLEO-F411RE) board.", "f411sim"};
  std::string elf, time_text, lines_text, console_log, state_file, itm_file, spi_flash_file;
  bool quiet = false, realtime = false;
  std::vector<std::string> reads, presses, faults, profiles, uart_inputs, drives, uarts, sensors,
      analogs;
  std::vector<std::string> pin_args, pin_scripts;
  bool pty = false, pty_wait = false;
  // -1 means --gdb was not given. The range check on the option keeps a user from entering a
  // negative number, and also makes the later cast to uint16_t lossless.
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
  app.add_option(
      "--analog", analogs,
      "the voltage on an ADC input pin (PA0-PA7, PB0, PB1, PC0-PC5): PIN=VOLTS (PA0=1.65) "
      "or PIN=ramp:FROM..TO@PERIOD[,once] (PA1=ramp:0..3.3@10ms, repeating unless once) "
      "(repeatable)");
  app.add_option("--pin", pin_args,
                 "drive a pin from outside: PIN=LEVEL@AT[,LEVEL@AT...], e.g. PA0=1@10ms,0@20ms "
                 "(repeatable)");
  app.add_option("--pin-script", pin_scripts,
                 "drive pins from a file: one PIN=LEVEL@AT[,LEVEL@AT...] per line, '#' comments "
                 "(repeatable)");
  app.add_option("--uart-input", uart_inputs,
                 "send bytes to USART2 RX from AT at its format and nearest standard baud rate: "
                 "AT:TEXT (escapes \\n \\r \\xHH)");
  app.add_option("--fault", faults,
                 "make the chip misbehave: hsi-not-ready, pll-no-lock, clock-switch-stuck, "
                 "vos-not-ready (repeatable)");
  app.add_flag("--pty", pty, "also offer USART2 on a pseudo-terminal (path printed on stderr)");
  app.add_flag("--pty-wait", pty_wait,
               "with --pty: hold the core at reset until a terminal opens the pseudo-terminal");
  app.add_option("--uart", uarts,
                 "connect USART1, USART2 (the console) or USART6: NAME=pty (path printed on "
                 "stderr), NAME=stdio, or NAME=file:OUT[,IN] (transmitted bytes to OUT; IN's "
                 "bytes to RX once the receiver is on) (repeatable)");
  app.add_option("--sensor", sensors,
                 "set what the pressure sensor on I2C1 reads: pressure=HPA,temperature=C, each "
                 "optionally from a time on (pressure=1000@2s) (repeatable)");
  app.add_option("--spi-flash", spi_flash_file,
                 "start the 2 MiB NOR flash on SPI1 with FILE's bytes (the rest erased, 0xFF); "
                 "the program's writes stay in memory, FILE is not changed");
  app.add_option("--profile", profiles,
                 "count calls, instructions and cycles per call of FUNCTION (repeatable)");
  app.add_option("--gdb", gdb_port,
                 "serve the GDB remote protocol on 127.0.0.1:PORT (0: any free port); the core "
                 "waits at reset until gdb continues it")
      ->check(CLI::Range(0, 65535));
  // CallForHelp derives from ParseError in CLI11, so it has to be caught first; otherwise --help
  // would end as an error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  // Further down, an empty path means that the output was not asked for. An option given with an
  // empty name has to be refused here, or it would be dropped without a word.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--console-log", &console_log}, {"--state", &state_file}, {"--itm", &itm_file}};
  for (const auto& [option, path] : outputs)
    if (app.count(option) && path->empty()) return fail(std::string(option) + ": empty file name");

  f411::RunLimits limits;
  if (app.count("--time")) {
    // Durations are in picoseconds here, as time_ps takes them. A limit whose option is absent
    // keeps the default from RunLimits.
    auto t = f411::parse_duration(time_text);
    if (!t)
      return fail("--time: malformed duration '" + time_text + "' (use e.g. 250ms, 2.5s, 10us)");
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
  if (app.count("--spi-flash")) {
    std::string error;
    if (spi_flash_file.empty()) return fail("--spi-flash: empty file name");
    if (!sim->load_spi_flash(spi_flash_file, error)) return fail("--spi-flash: " + error);
  }
  // Only checks that each name can be read, so that a misspelt one is reported before the run. The
  // value is thrown away; the variables are read again at the end.
  for (const std::string& name : reads) {
    std::string error;
    if (!sim->read_variable(name, error)) return fail("--read: " + error + " in " + elf);
  }
  for (const std::string& p : presses) {
    // Without a colon, substr(0, npos) is the whole text: 20ms means pressed at 20 ms for the
    // default 50 ms, and 20ms:5ms gives the length itself.
    const auto colon = p.find(':');
    const auto at = f411::parse_duration(p.substr(0, colon));
    const auto len = colon == std::string::npos ? f411::parse_duration("50ms")
                                                : f411::parse_duration(p.substr(colon + 1));
    if (!at || !len)
      return fail("--press-button: malformed '" + p + "' (use AT[:FOR], e.g. 20ms:50ms)");
    sim->press_button(*at, *len);
  }
  for (const std::string& d : drives)
    if (const auto error = schedule_pin(*sim, "--drive", d, PinSyntax::kAtColonLevel))
      return fail(*error);
  for (const std::string& p : pin_args)
    if (const auto error = schedule_pin(*sim, "--pin", p, PinSyntax::kLevelAtTime))
      return fail(*error);
  for (const std::string& path : pin_scripts) {
    struct stat st {};
    // Insists on a regular file because a directory can open as a stream and then look like an
    // empty script, while a named pipe could block the open.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return fail("--pin-script: cannot read '" + path + "' (no such regular file)");
    std::ifstream in(path);
    if (!in) return fail("--pin-script: cannot read '" + path + "'");
    std::string line;
    // n counts every line, including blank ones and comments, so that the number in an error
    // matches what an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
      line = line.substr(0, line.find('#'));
      // Removes all white space, not just at the ends, so `PA0 = 1@10ms, 0@20ms` is accepted, and
      // the carriage return of a CRLF file goes too.
      line.erase(
          std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
          line.end());
      if (line.empty()) continue;
      // Passed as the option name, so that schedule_pin's errors begin with the script's path and
      // line number.
      const std::string where = "--pin-script: " + path + ":" + std::to_string(n);
      if (const auto error = schedule_pin(*sim, where, line, PinSyntax::kLevelAtTime))
        return fail(*error);
    }
  }
  for (const std::string& a : analogs) {
    const auto eq = a.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == a.size())
      return fail("--analog: malformed '" + a + "' (use PIN=VOLTS or PIN=ramp:FROM..TO@PERIOD)");
    std::string error;
    if (!sim->set_analog(a.substr(0, eq), a.substr(eq + 1), error))
      return fail("--analog: " + error);
  }
  for (const std::string& u : uart_inputs) {
    // Only the first colon separates, so the text may contain more of them: 10ms:a:b sends a:b.
    const auto colon = u.find(':');
    const auto at =
        colon == std::string::npos ? std::nullopt : f411::parse_duration(u.substr(0, colon));
    const auto bytes = colon == std::string::npos ? std::nullopt : unescape(u.substr(colon + 1));
    if (!at || !bytes)
      return fail("--uart-input: malformed '" + u + "' (use AT:TEXT, e.g. 10ms:hi\\r)");
    sim->send_console(*at, *bytes);
  }
  for (const std::string& f : faults) {
    if (!sim->inject_fault(f)) {
      std::string names;
      for (const auto& n : f411::Simulator::fault_names()) names += (names.empty() ? "" : ", ") + n;
      return fail("--fault: unknown fault '" + f + "' (known: " + names + ")");
    }
  }
  for (const std::string& sv : sensors) {
    const std::string usage =
        "--sensor: malformed '" + sv +
        "' (use QUANTITY=VALUE[@AT],..., e.g. pressure=1013.25,temperature=21.5)";
    std::size_t pos = 0;
    // As in schedule_pin, <= lets a trailing comma produce an empty item, which has no '=' and is
    // refused.
    while (pos <= sv.size()) {
      const auto comma = std::min(sv.find(',', pos), sv.size());
      const std::string item = sv.substr(pos, comma - pos);
      const auto eq = item.find('=');
      if (eq == std::string::npos) return fail(usage);
      // The search starts at the '=' so that the length below cannot go negative. In
      // pressure=1000@2s the '=' is at 8 and the '@' at 13, which leaves the 4 characters of 1000.
      const auto at_sign = item.find('@', eq);
      const std::string number =
          item.substr(eq + 1, at_sign == std::string::npos ? std::string::npos : at_sign - eq - 1);
      char* end = nullptr;
      const double value = number.empty() ? 0 : std::strtod(number.c_str(), &end);
      // strtod stops at the first character it cannot use; requiring it to reach the end of the
      // text refuses input such as 1000x. Empty text is tested first because `end` is still null
      // then.
      if (number.empty() || end != number.c_str() + number.size()) return fail(usage);
      uint64_t at = 0;
      if (at_sign != std::string::npos) {
        const auto t = f411::parse_duration(item.substr(at_sign + 1));
        if (!t) return fail(usage);
        at = *t;
      }
      std::string error;
      if (!sim->set_sensor(item.substr(0, eq), value, at, error))
        return fail("--sensor: " + error + " ('" + item + "')");
      pos = comma + 1;
    }
  }
  for (const std::string& fn : profiles) {
    if (fn.empty()) return fail("--profile: empty function name");
    if (!sim->profile(fn)) return fail("--profile: no function '" + fn + "' in " + elf);
  }
  // USART2 is the console, on stdout already: USART2=pty is --pty, stdio
  // adds stdin as its input, file:OUT[,IN] copies its bytes to OUT and sends
  // IN once the receiver is on, as the bridge's terminal sends.
  std::string console_path;
  std::ofstream console_file;
  bool usart2_given = false;
  for (const std::string& u : uarts) {
    // rfind with position 0 is a test for the prefix. This pass takes only USART2, since its
    // settings must be known before the --pty-wait check and before the pseudo-terminal is opened;
    // the other lines follow in a second pass.
    if (u.rfind("USART2=", 0) != 0) continue;
    const std::string how = u.substr(7);
    if (usart2_given) return fail("--uart: USART2 given twice");
    usart2_given = true;
    if (how == "pty") {
      if (pty) return fail("--uart USART2=pty: --pty offers it already");
      // From here on this is the same as --pty, so the block below opens the terminal for both,
      // and --pty-wait works with either spelling.
      pty = true;
    } else if (how == "stdio") {
      // Non-blocking, so that a read with nothing typed returns at once instead of stopping the
      // simulation. F_SETFL replaces the status flags, hence the F_GETFL to keep those already
      // set.
      fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
      sim->console_input_fd(STDIN_FILENO);
    } else if (how.rfind("file:", 0) == 0 && how.size() > 5) {
      std::optional<std::string> input;
      const std::string problem = parse_uart_files("USART2", how.substr(5), console_path, input);
      if (!problem.empty()) return fail(problem);
      if (input) sim->send_console_once_receiving(*input);
      console_file.open(console_path, std::ios::binary);
      if (!console_file) return fail("--uart USART2: cannot write '" + console_path + "'");
    } else {
      return fail("--uart: malformed '" + u + "' (use NAME=pty, NAME=stdio or NAME=file:OUT[,IN])");
    }
  }
  // Has to come after the loop above, which may have turned pty on.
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
  // Held by pointer because the byte handlers keep the address of each file's stream: the vector
  // may move its elements as it grows, but the UartFile objects stay where they are.
  std::vector<std::unique_ptr<UartFile>> uart_files;
  std::vector<std::string> uart_names;
  for (const std::string& u : uarts) {
    const auto eq = u.find('=');
    const std::string name = u.substr(0, eq), how = eq == std::string::npos ? "" : u.substr(eq + 1);
    if (name == "USART2") continue;  // the console, above
    if (name != "USART1" && name != "USART6")
      return fail("--uart: '" + name + "' is not USART1, USART2 or USART6");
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
        // A negative value carries no byte, so there is nothing to print.
        if (byte < 0) return;
        std::fputc(byte, stdout);
        // Flushed for each byte, so that a prompt without a line feed is seen at once.
        std::fflush(stdout);
      });
    } else if (how.rfind("file:", 0) == 0 && how.size() > 5) {
      auto file = std::make_unique<UartFile>();
      file->name = name;
      std::optional<std::string> input;
      const std::string problem = parse_uart_files(name, how.substr(5), file->path, input);
      if (!problem.empty()) return fail(problem);
      if (input) sim->uart_send(name, 0, std::vector<uint8_t>(input->begin(), input->end()));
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
  // With '-' the stream is left closed, and that is what sends the bytes to stderr in the handler
  // below and makes the final check pass over it.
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
    // Append mode tests that the file can be written without emptying it, so an earlier state
    // survives until the new one is ready. A missing file is created.
    std::ofstream probe(state_file, std::ios::app);
    if (!probe) return fail("--state: cannot write '" + state_file + "'");
  }

  sim->on_console([&](uint64_t t_ns, uint8_t byte) {
    if (console_file.is_open()) console_file.put(static_cast<char>(byte));
    if (!quiet) {
      std::fputc(byte, stdout);
      if (realtime || byte == '\n') std::fflush(stdout);
    }
    if (log.is_open()) {
      // Large enough for the longest line: 20 digits, 6 more characters and the terminating null
      // make 27.
      char line[40];
      std::snprintf(line, sizeof line, "%llu 0x%02x\n", static_cast<unsigned long long>(t_ns),
                    byte);
      log << line;
    }
  });
  // Goes to stderr, which keeps semihosting text out of the console bytes on stdout.
  sim->on_semihost([](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  });

  f411::RunResult result;
  // True once no further run is wanted: the wait for a terminal was given up, gdb killed the
  // target, or the firmware ended under gdb. While it is false, the plain run below still takes
  // place.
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
      // `ran` stays false here and for a lost connection, so run() is called on the same simulator
      // and its result replaces the one from the debugger.
      case f411::GdbServer::End::kDetached:
        std::cerr << "f411sim: gdb detached, the board runs on" << std::endl;
        break;
      case f411::GdbServer::End::kKilled:
        std::cerr << "f411sim: gdb killed the target" << std::endl;
        ran = true;
        // Overrides whatever the last stop under gdb was, so that a killed session ends with
        // status 0 even if the core had halted.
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
    // Set before the handlers are installed, so that a signal caught by them finds a simulator to
    // stop.
    running_sim = sim.get();
    handle_stop_signals();
    result = sim->run(limits);
  }
  std::fflush(stdout);
  // Every output is checked up to its close (which flushes): a full disk or
  // /dev/full must not read as success.
  bool output_failed = false;
  // A stream that was never opened was not asked for and is passed over. A write that failed
  // during the run leaves its error state set in the stream, so testing after close() catches both
  // that and a failed last flush. errno is cleared first so that an old, unrelated error is not
  // printed as the cause.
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
  check(console_file, "--uart", console_path);
  check(itm, "--itm", itm_file);
  if (!state_file.empty()) {
    errno = 0;
    // This open empties the file, and happens only now that there is a state to write. `reads`
    // goes along so that the --read variables appear in the JSON too.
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
    // A variable that cannot be read now prints its error in angle brackets; the exit status is
    // not affected.
    const std::optional<f411::TypedValue> v = sim->read_variable(name, error);
    std::cerr << "f411sim: " << name << " = " << (v ? v->format() : "<" + error + ">") << std::endl;
  }
  int status = 0;
  switch (result.reason) {
    case f411::StopReason::kHalted: {
      char where[200];
      // For example 1234567 ns becomes (1234567 + 500) / 1000 = 1235 us, printed as 1.235 ms.
      // Rounding before the split lets a carry reach the whole milliseconds.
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
    // These ends count as success and leave the status at 0, whether a limit was reached or the
    // last stop came from a debugger.
    case f411::StopReason::kTimeLimit:
    case f411::StopReason::kLineLimit:
    case f411::StopReason::kBreakpoint:
    case f411::StopReason::kWatchpoint:
    case f411::StopReason::kStep:
      break;
  }
  // The order sets the precedence: a lost output outranks a signal, and a signal outranks the
  // run's own status. A broken stdout pipe, SIGPIPE being 13, thus gives 141 when all the files
  // were written.
  if (output_failed) return kExitOutputFailed;
  if (stop_signal) return 128 + stop_signal;
  return status;
}
