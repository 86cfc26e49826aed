// The simulator's public interface, and the board behind it: construction
// and wiring of the chip (memory, devices, windows, pin routing), reset,
// and the accessors of the public Simulator class. Each concern of the board
// has its own unit (see board.h).

#include "simulator.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "board.h"

namespace f411 {

// ---------------------------------------------------------------------------
// Construction and reset

Simulator::Impl::Impl(const std::string& path)
    : elf_(load_elf(path)),
      flash_(kFlashSize, 0xFF),
      sram_(kSramSize, 0),
      system_memory_(kSystemMemorySize, 0xFF),
      option_bytes_(kOptionBytesSize, 0xFF),
      flash_blocks_(kFlashSize / 2),
      nvic_(*this),
      scb_(*this, nvic_),
      systick_(*this),
      rcc_(*this),
      flash_if_(*this),
      pwr_(*this),
      usart2_(*this, "USART2", true),
      usart1_(*this, "USART1", false),
      usart6_(*this, "USART6", false),
      crc_(*this),
      dma1_(*this, 1),
      dma2_(*this, 2),
      gpioa_(*this, "GPIOA", 'A'),
      gpiob_(*this, "GPIOB", 'B'),
      gpioc_(*this, "GPIOC", 'C'),
      gpioh_(*this, "GPIOH", 'H'),
      syscfg_(*this),
      exti_(*this, syscfg_),
      i2c1_(*this, "I2C1", 31, 32),
      tim5_(*this, "TIM5", true, 50),
      board_(*this, gpioa_, gpioc_, usart2_),
      dwt_(*this),
      itm_(*this),
      dbgmcu_(*this) {
  for (const ElfSegment& seg : elf_.segments) {
    if (seg.paddr >= kFlashBase && seg.paddr + seg.bytes.size() <= kFlashBase + kFlashSize) {
      std::memcpy(&flash_[seg.paddr - kFlashBase], seg.bytes.data(), seg.bytes.size());
    } else {
      report("segment at " + hex32(seg.paddr) + " (" + std::to_string(seg.bytes.size()) +
             " bytes) is not in flash and is not loaded: a board keeps only what is flashed");
    }
  }

  open_emulator();

  devices_ = {&nvic_,  &scb_,  &systick_, &rcc_,    &flash_if_, &pwr_,  &usart2_,
              &gpioa_, &gpiob_, &gpioc_,  &gpioh_,   &syscfg_,   &exti_, &i2c1_,
              &tim5_,  &board_, &dwt_,    &itm_,     &dbgmcu_};
  devices_.insert(devices_.end(), {&usart1_, &usart6_, &crc_, &dma1_, &dma2_});
  // The devices that override next_event_ps(): the board looks for events
  // only among them.
  timed_devices_ = {&systick_, &rcc_, &pwr_, &usart2_, &syscfg_, &tim5_, &board_};
  timed_devices_.insert(timed_devices_.end(), {&usart1_, &usart6_, &dma1_, &dma2_});
  // The USARTs' DMA requests; USART1 and USART6 reach their peers through
  // their pins' alternate functions.
  usart2_.connect_dma(&dma1_, DmaRequest::kUsart2Tx, DmaRequest::kUsart2Rx);
  usart1_.connect_dma(&dma2_, DmaRequest::kUsart1Tx, DmaRequest::kUsart1Rx);
  usart6_.connect_dma(&dma2_, DmaRequest::kUsart6Tx, DmaRequest::kUsart6Rx);
  serial_[0].usart = &usart1_;
  serial_[1].usart = &usart6_;
  for (SerialLine& line : serial_) {
    line.usart->pin_function = [this](char port, int pin) {
      Gpio* g = port == 'A' ? &gpioa_ : port == 'B' ? &gpiob_ : port == 'C' ? &gpioc_ : nullptr;
      return g ? g->alternate_function(pin) : -1;
    };
    line.usart->on_transmit = [this, &line](int byte) {
      if (line.sink) line.sink(now_ps() / kPsPerNs, byte);
      if (byte >= 0) line.pty.write(static_cast<uint8_t>(byte));
    };
  }
  // Pin levels reach EXTI through the line routing in SYSCFG.
  for (Gpio* g : {&gpioa_, &gpiob_, &gpioc_, &gpioh_})
    g->on_input_change = [this, g](int pin, bool level) { exti_.input(g->port(), pin, level); };
  for (const PeripheralWindow& pw : kPeripheralWindows) {
    Device* d = nullptr;
    for (Device* m : devices_)
      if (std::string(m->name()) == pw.name) d = m;
    if (!d) {
      unimplemented_.push_back(std::make_unique<Unimplemented>(*this, pw.name));
      d = unimplemented_.back().get();
    }
    windows_.push_back(std::make_unique<Window>(
        Window{this, d, pw.base, pw.size, pw.name, pw.bus, pw.enable_bit}));
    map_window(*windows_.back());
  }
  std::sort(windows_.begin(), windows_.end(),
            [](const auto& a, const auto& b) { return a->base < b->base; });
  scs_window_ = Window{this, nullptr, kScsBase, kScsSize, "SCS", ClockBus::kNone, 0};
  map_window(scs_window_);

  scb_.current_exception = [this] { return exc_.ipsr; };
  // The debug units: DEMCR.TRCENA gates them; the DWT counts the core's cycles.
  scb_.on_trace_changed = [this] { dwt_.trace_changed(); };
  dwt_.trace_enabled = [this] { return scb_.trace_enabled(); };
  itm_.trace_enabled = [this] { return scb_.trace_enabled(); };
  dwt_.counters = &counters_;
  // Its comparators are the watchpoints, the program's and the debugger's.
  dwt_.on_watches_changed = [this] { debug_.follow_comparators(*this); };
  dwt_.sampled_pc = [this] { return reg(UC_ARM_REG_PC) & ~1u; };
  itm_.privileged = [this] {
    return exc_.ipsr != 0 || !(special(UC_ARM_REG_CONTROL) & kControlNPriv);
  };
  itm_.on_stimulus = [this](int port, const uint8_t* bytes, std::size_t n) {
    if (port != 0) return;  // what a probe's SWO viewer shows by default
    for (std::size_t i = 0; i < n; ++i) {
      itm_trace_.text.push_back(static_cast<char>(bytes[i]));
      if (itm_trace_.sink) itm_trace_.sink(bytes[i]);
    }
  };
  // The flash accelerator follows ACR.
  flash_if_.on_acr = [this](uint32_t acr, uint32_t written) {
    FlashAccelerator::Config c;
    c.latency = acr & FlashInterface::kAcrLatencyMask;
    c.prefetch = acr & FlashInterface::kAcrPrften;
    c.icache = acr & FlashInterface::kAcrIcen;
    c.dcache = acr & FlashInterface::kAcrDcen;
    art_.configure(c);
    if (written & FlashInterface::kAcrIcrst) art_.reset_icache();
    if (written & FlashInterface::kAcrDcrst) art_.reset_dcache();
  };
  scb_.system_reset = [this] {
    report("system reset requested through AIRCR.SYSRESETREQ");
    trap_.kind = Trap::kHalt;  // handled as a reset after the run
    trap_.exception = -1;
    force_stop();
  };

  add_hooks();
  reset();
}

Simulator::Impl::~Impl() {
  if (uc_) uc_close(uc_);
}

void Simulator::Impl::reset(bool power_on) {
  // Devices hear of the reset clock tree once all of them are reset.
  resetting_ = true;
  for (Device* d : devices_) d->reset();
  resetting_ = false;
  for (auto& u : unimplemented_) u->reset();
  if (power_on) std::fill(sram_.begin(), sram_.end(), 0);
  // Time goes on across a reset at the clock rate it had.
  start_segment();
  clocks_ = rcc_.tree();
  for (Device* d : devices_) d->clocks_changed();
  exc_.ipsr = 0;
  art_.reset();
  core_ = CoreTiming{};
  fp_ = FpContext{};
  resume_it_ = 0;
  // The core takes SP and PC from the vector table at address 0 (VTOR = 0).
  uint32_t sp = 0, pc = 0;
  read_mem32(0, sp);
  read_mem32(4, pc);
  write_control(0);
  set_reg(UC_ARM_REG_PRIMASK, 0);
  set_reg(UC_ARM_REG_BASEPRI, 0);
  set_reg(UC_ARM_REG_MSP, sp & ~3u);
  set_reg(UC_ARM_REG_SP, sp & ~3u);
  set_reg(UC_ARM_REG_LR, 0xFFFFFFFF);
  set_reg(UC_ARM_REG_XPSR, kXpsrT);
  refresh_mode();
  set_reg(UC_ARM_REG_PC, pc | 1);
  observed_.stack_min = std::min(observed_.stack_min, sp);
  set_code_mode(wants_code_mode());
}

// ---------------------------------------------------------------------------
// Public interface

Simulator::Simulator(const std::string& elf_path) : impl_(std::make_unique<Impl>(elf_path)) {}
Simulator::~Simulator() = default;

RunResult Simulator::run(const RunLimits& limits) { return impl_->run(limits); }
void Simulator::on_console(std::function<void(uint64_t, uint8_t)> sink) {
  impl_->console_.sink = std::move(sink);
}
const std::string& Simulator::console() const { return impl_->console_.text; }
const std::string& Simulator::semihost_output() const { return impl_->semihosting_.output(); }
void Simulator::on_itm(std::function<void(uint8_t)> sink) {
  impl_->itm_trace_.sink = std::move(sink);
}
const std::string& Simulator::itm_output() const { return impl_->itm_trace_.text; }
uint64_t Simulator::cycles() const { return impl_->time_.cycles; }
void Simulator::on_semihost(std::function<void(const std::string&)> sink) {
  impl_->semihosting_.on_output(std::move(sink));
}
uint64_t Simulator::time_ns() const { return impl_->now_ps() / kPsPerNs; }
uint64_t Simulator::instructions() const { return impl_->time_.instructions; }
uint32_t Simulator::hclk_hz() const { return impl_->clocks_.hclk_hz; }
uint32_t Simulator::pc() const {
  return impl_->observed_.halted ? impl_->observed_.halt_pc : (impl_->reg(UC_ARM_REG_PC) & ~1u);
}
bool Simulator::halted() const { return impl_->observed_.halted; }
const std::string& Simulator::halt_reason() const { return impl_->observed_.halt_reason; }
bool Simulator::primask() const { return impl_->special(UC_ARM_REG_PRIMASK) & 1; }
uint32_t Simulator::ipsr() const { return impl_->exc_.ipsr; }
uint32_t Simulator::stack_min() const { return impl_->observed_.stack_min; }
const std::vector<std::string>& Simulator::faults_seen() const {
  return impl_->observed_.faults_seen;
}
std::string Simulator::function_at(uint32_t address) const {
  return impl_->elf_.function_at(address);
}
std::optional<uint32_t> Simulator::symbol(const std::string& name) const {
  auto it = impl_->elf_.symbols.find(name);
  if (it == impl_->elf_.symbols.end()) return std::nullopt;
  return it->second.value;
}
std::optional<uint32_t> Simulator::read_word(uint32_t address) const {
  uint32_t v = 0;
  if (!impl_->read_mem32(address, v)) return std::nullopt;
  return v;
}

void Simulator::reset() { impl_->reset(false); }

void Simulator::press_button(uint64_t at_ps, uint64_t duration_ps) {
  impl_->board_.press_button(at_ps, duration_ps);
}
void Simulator::send_console(uint64_t at_ps, const std::string& bytes) {
  impl_->board_.send(at_ps, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
bool Simulator::led() const { return impl_->board_.led(); }
std::vector<Simulator::LedEvent> Simulator::led_events() const {
  std::vector<LedEvent> out;
  for (const auto& e : impl_->board_.led_events()) out.push_back({e.time_ps / kPsPerNs, e.on});
  return out;
}

std::string Simulator::open_pty() { return impl_->pty_.open(); }

Simulator::Impl::SerialLine& Simulator::Impl::serial_line(const std::string& usart) {
  for (SerialLine& line : serial_)
    if (usart == line.usart->name()) return line;
  throw std::invalid_argument("no serial line for '" + usart + "' (USART1 or USART6)");
}

void Simulator::uart_send(const std::string& usart, uint64_t at_ps,
                          const std::vector<uint8_t>& bytes) {
  std::vector<UartFrame> frames;
  for (uint8_t b : bytes) frames.push_back({b, false, false, false, false});
  uart_send_frames(usart, at_ps, frames);
}

void Simulator::uart_send_frames(const std::string& usart, uint64_t at_ps,
                                 const std::vector<UartFrame>& frames) {
  std::vector<Usart::LineFrame> line;
  for (const UartFrame& f : frames)
    line.push_back({f.word, f.parity_error, f.framing_error, f.noise, f.brk});
  impl_->serial_line(usart).usart->line_send(at_ps, line);
}

void Simulator::on_uart(const std::string& usart, std::function<void(uint64_t, int)> sink) {
  impl_->serial_line(usart).sink = std::move(sink);
}

std::string Simulator::open_uart_pty(const std::string& usart) {
  return impl_->serial_line(usart).pty.open();
}

void Simulator::uart_input_fd(const std::string& usart, int fd) {
  impl_->serial_line(usart).input_fd = fd;
}

const std::vector<std::string>& Simulator::fault_names() {
  static const std::vector<std::string> names = {"hsi-not-ready", "pll-no-lock",
                                                 "clock-switch-stuck", "vos-not-ready"};
  return names;
}

bool Simulator::inject_fault(const std::string& name) {
  Impl& s = *impl_;
  if (name == "hsi-not-ready")
    s.rcc_.inject_fault(RccFault::kHsiNotReady);
  else if (name == "pll-no-lock")
    s.rcc_.inject_fault(RccFault::kPllNoLock);
  else if (name == "clock-switch-stuck")
    s.rcc_.inject_fault(RccFault::kClockSwitchStuck);
  else if (name == "vos-not-ready")
    s.pwr_.inject_fault_vos_not_ready();
  else
    return false;
  s.force_stop();
  return true;
}

bool Simulator::profile(const std::string& function) {
  uint32_t start = 0, size = 0;
  if (!impl_->elf_.find_function(function, start, size)) return false;
  impl_->profiler_.add(function, start);
  return true;
}

std::vector<Simulator::ProfileEntry> Simulator::profile_results() const {
  return impl_->profiler_.summary();
}

}  // namespace f411
