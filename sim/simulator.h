// The board simulator as a library: an STM32F411RE running a firmware ELF.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug_info.h"
#include "device.h"
#include "fault_report.h"

namespace f411 {

// Why a run ended.
enum class StopReason {
  kTimeLimit,     // --time reached
  kLineLimit,     // --lines reached
  kHalted,        // the core can make no more progress
  kSemihostExit,  // SYS_EXIT from the image
  kBreakpoint,    // the PC reached a breakpoint (not executed yet)
  kWatchpoint,    // an instruction accessed a watched range (it has completed)
  kStep,          // RunLimits::step: one instruction executed
};

struct RunLimits {
  uint64_t time_ps = kNever;  // stop at this simulated time
  uint64_t lines = 0;         // stop after this many line feeds on the console (0: no limit)
  bool realtime = false;      // pace simulated time to the wall clock
  // End each emulation run after at most this many cycles (0: only at
  // events). Results must not depend on it; tests use it to check that.
  uint64_t slice_cycles = 0;
  // Execute one instruction (or enter one exception) and stop.
  bool step = false;
};

struct RunResult {
  StopReason reason = StopReason::kTimeLimit;
  int exit_code = 0;  // semihosting exit code
};

// A loaded, unusable or missing ELF is reported with this exception; its
// message is one line naming the problem.
class ElfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Simulator {
 public:
  // Loads the ELF and resets the chip. Throws ElfError.
  explicit Simulator(const std::string& elf_path);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Runs until a limit, a halt or a semihosting exit. May be called again to
  // continue.
  RunResult run(const RunLimits& limits);
  // Ends the run under way (and any later one) at its next slice boundary,
  // as if its time limit were reached. Async-signal-safe: sets a lock-free
  // atomic flag, one for the whole process (meant for a program's signal
  // handler), so it stops every Simulator's runs.
  void request_stop();

  // Console: every byte that left USART2 is passed here as its stop bit ends
  // (time in ns). Default: collected in console() only.
  void on_console(std::function<void(uint64_t time_ns, uint8_t byte)> sink);
  const std::string& console() const;
  // Bytes written to ITM stimulus port 0 (what a probe's SWO viewer shows),
  // each as the store that sent it executes.
  void on_itm(std::function<void(uint8_t byte)> sink);
  const std::string& itm_output() const;
  // Text written through semihosting (SYS_WRITEC, SYS_WRITE0).
  const std::string& semihost_output() const;
  // Also forward semihosting text to this stream when set.
  void on_semihost(std::function<void(const std::string&)> sink);

  uint64_t time_ns() const;
  // Instructions executed and HCLK cycles elapsed since power-on (sleep
  // included in cycles).
  uint64_t instructions() const;
  uint64_t cycles() const;
  uint32_t hclk_hz() const;
  uint32_t pc() const;
  bool halted() const;
  const std::string& halt_reason() const;
  bool primask() const;
  uint32_t ipsr() const;
  uint32_t stack_min() const;
  const std::vector<std::string>& faults_seen() const;

  // Name of the function containing an address ("" when none).
  std::string function_at(uint32_t address) const;
  // Address of a symbol; nullopt when the ELF has none of that name.
  std::optional<uint32_t> symbol(const std::string& name) const;
  // 32-bit word of guest memory (flash, SRAM); nullopt outside them.
  std::optional<uint32_t> read_word(uint32_t address) const;
  // "function (file:line)" of a code address, from the debug information
  // (the symbol table's function alone when there is none).
  std::string source_location(uint32_t address) const;
  // A variable by its C or C++ expression (`x`, `ns::x`, `main::x`,
  // `s.field[3]`, `p->field`), decoded by its debug type from flash and
  // SRAM. `NAME:raw` gives the 32-bit word at the ELF symbol NAME, as does a
  // symbol the debug information does not describe. nullopt with a one-line
  // reason in `error` when unknown or unreadable.
  std::optional<TypedValue> read_variable(const std::string& expression, std::string& error) const;
  // Why the core halted in a fault handler or locked up (nullopt otherwise).
  std::optional<FaultDiagnosis> fault() const;

  // Every modelled register, "PERIPHERAL.REGISTER" -> value.
  RegisterDump registers() const;
  std::optional<uint32_t> register_value(const std::string& name) const;

  // The state report as JSON text; symbols lists names read with --read.
  std::string state_json(const std::vector<std::string>& symbols) const;

  // ---- the board around the chip ----
  // User button B1 held down from `at` for `duration`.
  void press_button(uint64_t at_ps, uint64_t duration_ps);
  // Bytes a terminal sends to USART2's RX line from `at` on, at USART2's
  // format and the standard baud rate nearest its own (115200 8N1 while it
  // is off).
  void send_console(uint64_t at_ps, const std::string& bytes);
  // The same from the moment USART2's receiver is on (UE and RE set; now
  // when it is on already), as USART1/USART6 lines take their input.
  void send_console_once_receiving(const std::string& bytes);
  // Bytes read from this descriptor (non-blocking reads between slices) go
  // to USART2's RX line as a terminal sends them, e.g. 0 for standard input.
  void console_input_fd(int fd);
  // A signal on a pin ("PA0"): driven to `level` from `at` on, until the
  // next step for that pin. False when the board has no such pin.
  bool drive_pin(const std::string& pin, uint64_t at_ps, bool level);
  // The voltage on an ADC input pin (PA0-PA7, PB0, PB1, PC0-PC5): "1.65"
  // (volts), "ramp:0..3.3@10ms" (linear over the period from now, starting
  // over each period) or "ramp:0..3.3@10ms,once" (then staying at the end).
  // False, with the reason in `error`, for another pin or a malformed value.
  bool set_analog(const std::string& pin, const std::string& value, std::string& error);
  // The die temperature the ADC's temperature sensor reports (25 °C).
  void set_die_temperature(double celsius);
  // LED LD2 (PA5) now, and every change with its time.
  bool led() const;
  struct LedEvent {
    uint64_t time_ns;
    bool on;
  };
  std::vector<LedEvent> led_events() const;
  // Offers USART2 on a pseudo-terminal as well; returns the terminal's path.
  // Throws std::runtime_error when none can be opened.
  std::string open_pty();
  // Holds (the core at reset when nothing ran) until a terminal program
  // opens that pseudo-terminal, so that it sees the first bytes; `give_up`
  // is asked every 10 ms. False when it gave up or no terminal is open.
  bool wait_for_pty_client(const std::function<bool()>& give_up);

  // ---- I2C1's bus: a 24C32 EEPROM (0x50) and an LPS22HB pressure sensor (0x5D) ----
  // From at_ps on the sensor reads `value` of `quantity`: "pressure" in hPa
  // (260-1260) or "temperature" in degrees C (-40-85). False, with the
  // reason in `error`, for an unknown quantity or a value out of range.
  bool set_sensor(const std::string& quantity, double value, uint64_t at_ps, std::string& error);
  // The EEPROM's 4096 bytes.
  std::vector<uint8_t> eeprom_contents() const;

  // ---- USART1 and USART6: serial lines of their own ----
  // Names are "USART1" and "USART6"; an unknown name throws
  // std::invalid_argument. The peer on the line runs at the USART's own
  // format and baud rate; what it sends waits while the receiver is off.
  struct UartFrame {
    uint16_t word = 0;           // the data bits (parity is added as the USART expects)
    bool parity_error = false;   // the parity bit is wrong
    bool framing_error = false;  // the stop bit is low
    bool noise = false;          // noise while a bit was sampled
    bool brk = false;            // a break instead of a character
  };
  void uart_send(const std::string& usart, uint64_t at_ps, const std::vector<uint8_t>& bytes);
  void uart_send_frames(const std::string& usart, uint64_t at_ps,
                        const std::vector<UartFrame>& frames);
  // Every byte the USART transmits (time in ns), -1 for a break. The bytes
  // reach the peer only through a TX pin in the USART's alternate function.
  void on_uart(const std::string& usart, std::function<void(uint64_t time_ns, int byte)> sink);
  // The USART's line on a pseudo-terminal (in both directions); its path.
  // Throws std::runtime_error when none can be opened.
  std::string open_uart_pty(const std::string& usart);
  // Bytes read from this descriptor (non-blocking reads between slices) go
  // to the USART's RX line, e.g. 0 for standard input.
  void uart_input_fd(const std::string& usart, int fd);

  // ---- the serial NOR flash on SPI1 (2 MiB, starts erased) ----
  // Its first bytes from a file; false with a one-line reason when the file
  // cannot be read or is larger than the flash. Writes stay in memory.
  bool load_spi_flash(const std::string& path, std::string& error);
  const std::vector<uint8_t>& spi_flash() const;

  // ---- faults of the chip, for testing firmware failure paths ----
  // One of fault_names(); false for an unknown name.
  bool inject_fault(const std::string& name);
  static const std::vector<std::string>& fault_names();

  // ---- profiling ----
  // Counts the calls of a function (mangled or demangled name) and the
  // instructions and HCLK cycles of each, callees included and interrupt
  // handlers excluded. False when the ELF has no such function.
  bool profile(const std::string& function);
  struct ProfileEntry {
    std::string function;
    uint64_t calls = 0;
    uint64_t min = 0, median = 0, max = 0;                       // instructions per call
    uint64_t cycles_min = 0, cycles_median = 0, cycles_max = 0;  // cycles per call
  };
  std::vector<ProfileEntry> profile_results() const;

  // ---- debugging ----
  // Breakpoints stop a run before the instruction at the address executes;
  // a run that starts on a breakpoint executes that instruction first.
  // While any breakpoint is set waiting loops are no longer skipped ahead;
  // watchpoints and steps check every instruction. Slower, same results.
  void add_breakpoint(uint32_t address);
  bool remove_breakpoint(uint32_t address);
  enum class Watch { kWrite, kRead, kAccess };
  // A data watchpoint over [address, address + length) of SRAM; the run
  // stops after the accessing instruction. Each takes one of the DWT's four
  // comparators, shared with the program as on the chip: false when none
  // is free.
  bool add_watchpoint(uint32_t address, uint32_t length, Watch kind);
  // Frees the comparator of an equal add_watchpoint; false when none.
  bool remove_watchpoint(uint32_t address, uint32_t length, Watch kind);
  struct WatchHit {
    uint32_t address;  // first byte of the access
    Watch kind;        // the watchpoint's kind
  };
  // The access that ended the last run with kWatchpoint.
  WatchHit last_watch_hit() const;

  // Core registers by number: 0-12 r0-r12, 13 sp, 14 lr, 15 pc, 16 xpsr,
  // 17 msp, 18 psp, 19 primask, 20 basepri, 21 faultmask, 22 control,
  // 23 fpscr, 32-63 s0-s31. nullopt for other numbers.
  std::optional<uint32_t> core_register(int number) const;
  bool set_core_register(int number, uint32_t value);
  // Guest memory as the debugger sees it: flash (writable, as a probe
  // programs it), SRAM, system memory and peripherals (reads and writes of
  // device registers act as the core's would). False when any byte is
  // unmapped.
  bool read_memory(uint32_t address, uint8_t* out, uint32_t length);
  bool write_memory(uint32_t address, const uint8_t* data, uint32_t length);
  // Reset through the NRST pin (RCC_CSR.PINRSTF): core and peripherals,
  // RAM and the backup domain kept, time going on.
  void reset();
  // The debugger held the core this long (simulated time stood still): the
  // watchdogs and the RTC that DBGMCU does not freeze ran on meanwhile.
  void debugger_held(uint64_t duration_ps);
  // The resets since the simulator started, power-on first (the first 1000
  // of them): cause ("power-on", "pin", "software", "iwdg", "wwdg") and time.
  struct ResetEvent {
    std::string cause;
    uint64_t time_ns;
  };
  std::vector<ResetEvent> resets() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Parses "250ms", "2.5s", "10us", "100ns" into picoseconds; nullopt when
// malformed.
std::optional<uint64_t> parse_duration(const std::string& text);

}  // namespace f411
