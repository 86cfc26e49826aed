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
      dwarf_(path),
      flash_(kFlashSize, 0xFF),
      sram_(kSramSize, 0),
      system_memory_(kSystemMemorySize, 0xFF),
      option_bytes_(kOptionBytesSize, 0xFF),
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
      gpiod_(*this, "GPIOD", 'D'),
      gpioe_(*this, "GPIOE", 'E'),
      gpioh_(*this, "GPIOH", 'H'),
      syscfg_(*this),
      exti_(*this, syscfg_),
      i2c1_(*this, "I2C1", 31, 32),
      i2c2_(*this, "I2C2", 33, 34),
      i2c3_(*this, "I2C3", 72, 73),
      tim1_(*this, "TIM1"),
      tim2_(*this, "TIM2"),
      tim3_(*this, "TIM3"),
      tim4_(*this, "TIM4"),
      tim5_(*this, "TIM5"),
      tim9_(*this, "TIM9"),
      tim10_(*this, "TIM10"),
      tim11_(*this, "TIM11"),
      board_(*this, gpioa_, gpioc_, usart2_),
      pins_(*this, {&gpioa_, &gpiob_, &gpioc_, &gpiod_, &gpioh_}),
      dwt_(*this),
      itm_(*this),
      dbgmcu_(*this),
      iwdg_(*this, rcc_),
      wwdg_(*this),
      rtc_(*this),
      spi1_(*this, "SPI1"),
      spi2_(*this, "SPI2"),
      spi3_(*this, "SPI3"),
      spi4_(*this, "SPI4"),
      spi5_(*this, "SPI5"),
      spi_flash_(*this),
      adc1_(*this) {
  // Segments are placed by load address (paddr), not run address. Initial values for variables
  // that live in SRAM therefore land in their flash copy, and the program's own startup code has
  // to copy them out, as on a board.
  for (const ElfSegment& seg : elf_.segments) {
    if (seg.paddr >= kFlashBase && seg.paddr + seg.bytes.size() <= kFlashBase + kFlashSize) {
      std::memcpy(&flash_[seg.paddr - kFlashBase], seg.bytes.data(), seg.bytes.size());
    } else {
      report("segment at " + hex32(seg.paddr) + " (" + std::to_string(seg.bytes.size()) +
             " bytes) is not in flash and is not loaded: a board keeps only what is flashed");
    }
  }

  write_identity();
  open_emulator();

  devices_ = {&nvic_,   &scb_,   &systick_, &rcc_,  &flash_if_, &pwr_,  &usart2_, &gpioa_, &gpiob_,
              &gpioc_,  &gpioh_, &syscfg_,  &exti_, &i2c1_,     &tim5_, &board_,  &dwt_,   &itm_,
              &dbgmcu_, &tim1_,  &tim2_,    &tim3_, &tim4_,     &tim9_, &tim10_,  &tim11_, &pins_};
  devices_.insert(devices_.end(), {&gpiod_, &gpioe_, &iwdg_, &wwdg_, &rtc_});
  // The devices that override next_event_ps(): the board looks for events
  // only among them. SysTick comes first (earliest_event asks it apart).
  timed_devices_ = {&systick_, &rcc_,  &pwr_,  &usart2_, &syscfg_, &tim5_,  &board_, &tim1_,
                    &tim2_,    &tim3_, &tim4_, &tim9_,   &tim10_,  &tim11_, &pins_};
  timed_devices_.insert(timed_devices_.end(), {&iwdg_, &wwdg_, &rtc_});
  devices_.insert(devices_.end(), {&usart1_, &usart6_, &crc_, &dma1_, &dma2_});
  timed_devices_.insert(timed_devices_.end(), {&usart1_, &usart6_, &dma1_, &dma2_});
  // I2C1-I2C3 with their DMA requests on DMA1 and their pins; the EEPROM
  // and the pressure sensor sit on I2C1's bus.
  devices_.insert(devices_.end(), {&i2c2_, &i2c3_});
  timed_devices_.insert(timed_devices_.end(), {&i2c1_, &i2c2_, &i2c3_});
  i2c1_.connect_dma(&dma1_, DmaRequest::kI2c1Tx, DmaRequest::kI2c1Rx);
  i2c2_.connect_dma(&dma1_, DmaRequest::kI2c2Tx, DmaRequest::kI2c2Rx);
  i2c3_.connect_dma(&dma1_, DmaRequest::kI2c3Tx, DmaRequest::kI2c3Rx);
  // The alternate function is asked of the GPIO port at the time of the call, so a pin the program
  // remaps later is seen with its new setting. A port outside A to C answers -1, the same as no
  // function.
  for (I2c* i : {&i2c1_, &i2c2_, &i2c3_})
    i->pin_function = [this](char port, int pin) {
      Gpio* g = port == 'A' ? &gpioa_ : port == 'B' ? &gpiob_ : port == 'C' ? &gpioc_ : nullptr;
      return g ? g->alternate_function(pin) : -1;
    };
  i2c1_.attach(eeprom_);
  i2c1_.attach(sensor_);
  // The USARTs' DMA requests; USART1 and USART6 reach their peers through
  // their pins' alternate functions.
  usart2_.connect_dma(&dma1_, DmaRequest::kUsart2Tx, DmaRequest::kUsart2Rx);
  usart1_.connect_dma(&dma2_, DmaRequest::kUsart1Tx, DmaRequest::kUsart1Rx);
  usart6_.connect_dma(&dma2_, DmaRequest::kUsart6Tx, DmaRequest::kUsart6Rx);
  // Console input that was held back goes out when the receiver is turned on, timed from that
  // moment. The buffer is cleared afterwards so that a program which turns its receiver off and on
  // again doesn't get the same bytes twice.
  usart2_.on_receiver_on = [this] {
    if (console_held_.empty()) return;
    board_.send(now_ps(), console_held_);
    console_held_.clear();
  };
  serial_[0].usart = &usart1_;
  serial_[1].usart = &usart6_;
  // The on_transmit handler below keeps a reference to the element of serial_ itself, so the
  // elements must stay where they are for as long as the USARTs can call it. The sink and the pty
  // are looked up at each byte and may be set later.
  for (SerialLine& line : serial_) {
    line.usart->pin_function = [this](char port, int pin) {
      Gpio* g = port == 'A' ? &gpioa_ : port == 'B' ? &gpiob_ : port == 'C' ? &gpioc_ : nullptr;
      return g ? g->alternate_function(pin) : -1;
    };
    line.usart->on_transmit = [this, &line](int byte) {
      // A negative value is not a data byte. The sink hears of it, but the pseudo-terminal can
      // carry only bytes and is skipped.
      if (line.sink) line.sink(now_ps() / kPsPerNs, byte);
      if (byte >= 0) line.pty.write(static_cast<uint8_t>(byte));
    };
  }
  wire_system();
  // ADC1 joins both lists here, ahead of the window loop that looks it up by name and of the first
  // reset().
  devices_.push_back(&adc1_);
  timed_devices_.push_back(&adc1_);
  // Pin levels reach EXTI through the line routing in SYSCFG.
  for (Gpio* g : {&gpioa_, &gpiob_, &gpioc_, &gpiod_, &gpioe_, &gpioh_})
    g->on_input_change = [this, g](int pin, bool level) {
      // Only pins that PinDriver::bonded() accepts are recorded. The total goes on counting after
      // the record is full, so pin_events_total_ minus the size of pin_events_ is the number of
      // changes dropped.
      if (PinDriver::bonded(g->port(), pin)) {
        ++pin_events_total_;
        if (pin_events_.size() < kMaxPinEvents)
          pin_events_.push_back({now_ps(), g->port(), static_cast<uint8_t>(pin), level});
      }
      exti_.input(g->port(), pin, level);
      // PC13 is also RTC_AF1, the RTC's time stamp and tamper input.
      if (g->port() == kRtcAf1Port && pin == kRtcAf1Pin) rtc_.af1_input(level);
      // EXTI lines 11 and 15 are also ADC1's trigger inputs.
      if ((pin == 11 || pin == 15) && syscfg_.exti_port(pin) == g->port())
        adc1_.exti_input(pin, level, now_ps());
    };
  // The timers' channels reach their pins through the alternate functions.
  const std::vector<Timer*> timers = {&tim1_, &tim2_, &tim3_,  &tim4_,
                                      &tim5_, &tim9_, &tim10_, &tim11_};
  Timer::connect_triggers(timers);
  // TIM5 TI4 and TIM11 TI1 can capture the LSI, the LSE or HSE_RTC.
  const auto capture_clock = [this](Timer::InternalClock c) {
    // Any selection other than the LSI or the LSE falls through to HSE_RTC. The rate is read at
    // each call, and on_capture_clocks_changed below tells both timers when it may have moved.
    return c == Timer::InternalClock::kLsi   ? rcc_.lsi_hz()
           : c == Timer::InternalClock::kLse ? rcc_.lse_hz()
                                             : rcc_.hse_rtc_hz();
  };
  tim5_.internal_clock_hz = tim11_.internal_clock_hz = capture_clock;
  rcc_.on_capture_clocks_changed = [this] {
    tim5_.internal_clocks_changed();
    tim11_.internal_clocks_changed();
  };
  // The handlers take their own copy of the vector of timer pointers, because `timers` is a local
  // that is gone when the constructor returns. Every timer hears every pin change with its
  // alternate function number and decides for itself whether the pin is one of its channels.
  for (Gpio* g : {&gpioa_, &gpiob_, &gpioc_, &gpiod_}) {
    for (Timer* t : timers) t->attach_port(*g);
    g->on_alternate_input = [timers, g](int pin, int af, bool level) {
      for (Timer* t : timers) t->pin_input(g->port(), pin, af, level);
    };
    g->on_config_change = [timers] {
      for (Timer* t : timers) t->pins_reconfigured();
    };
  }
  // This has to follow the GPIO handlers set above: wire_spi() saves those handlers and installs
  // its own around them. If the assignments above ran afterwards, they would replace the wrappers
  // and the SPIs would no longer hear their pins.
  wire_spi();
  wire_analog();
  for (const PeripheralWindow& pw : kPeripheralWindows) {
    Device* d = nullptr;
    // The name in the window table must equal the device's name() exactly. The scan does not stop
    // at a match, so the last device of that name would win.
    for (Device* m : devices_)
      if (std::string(m->name()) == pw.name) d = m;
    // A peripheral with no model still gets a device, so each window in the table has one to
    // answer its accesses. These devices are kept outside devices_, which is why reset() goes
    // through them separately.
    if (!d) {
      unimplemented_.push_back(std::make_unique<Unimplemented>(*this, pw.name));
      d = unimplemented_.back().get();
    }
    // Each Window is allocated on its own, so the reference given to map_window() stays good while
    // the vector grows and when the sort below reorders it. Only the owning pointers move.
    windows_.push_back(std::make_unique<Window>(
        Window{this, d, pw.base, pw.size, pw.name, pw.bus, pw.enable_bit}));
    map_window(*windows_.back());
  }
  std::sort(windows_.begin(), windows_.end(),
            [](const auto& a, const auto& b) { return a->base < b->base; });
  // The system control space is kept out of windows_ and has no device and no clock bus. No RCC
  // reset bit can reach it: reset_peripheral() doesn't visit it, and held_in_reset() answers false
  // for kNone.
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
  // Handler mode, where IPSR is not 0, is privileged whatever CONTROL says. In thread mode the
  // nPRIV bit decides.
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
    // The configuration comes from the register's value, but the cache resets come from the bits
    // in `written`, so a reset happens for the write that asks for it and is not repeated by later
    // writes.
    FlashAccelerator::Config c;
    c.latency = acr & FlashInterface::kAcrLatencyMask;
    c.prefetch = acr & FlashInterface::kAcrPrften;
    c.icache = acr & FlashInterface::kAcrIcen;
    c.dcache = acr & FlashInterface::kAcrDcen;
    art_.configure(c);
    if (written & FlashInterface::kAcrIcrst) art_.reset_icache();
    if (written & FlashInterface::kAcrDcrst) art_.reset_dcache();
  };
  // The program asks for this reset while one of its own store instructions is being emulated, so
  // the reset is only requested here and not carried out inside the register write.
  scb_.system_reset = [this] {
    report("system reset requested through AIRCR.SYSRESETREQ");
    request_reset(ResetCause::kSoftware);
  };

  add_hooks();
  // The power-on reset comes last because it needs everything above: it resets the devices, which
  // may call the handlers wired here, reads the vector table from the loaded flash and sets the
  // core's registers through the open emulator.
  reset(ResetCause::kPowerOn);
}

void Simulator::Impl::write_identity() {
  // Writes the low `bytes` bytes of a value in little-endian order, as the core reads them. For
  // example, 0x00470031 with 4 bytes is stored as 31 00 47 00.
  auto put = [](std::vector<uint8_t>& mem, uint32_t offset, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i) mem[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  // One fixed unique ID: wafer X/Y, wafer number and lot number.
  static constexpr uint32_t kUniqueId[3] = {0x00470031, 0x3234510B, 0x33353831};
  for (uint32_t i = 0; i < 3; ++i)
    put(system_memory_, kUniqueIdBase - kSystemMemoryBase + 4 * i, kUniqueId[i], 4);
  // The size is a halfword counted in kilobytes, hence the division by 1024 and the 2 bytes.
  put(system_memory_, kFlashSizeWord - kSystemMemoryBase, kFlashSize / 1024, 2);
  // The bootloader's vector table: a program that jumps through it lands in
  // system memory, where the jump is reported (its code is not modelled).
  put(system_memory_, 0, kBootloaderStack, 4);
  // Bit 0 marks the entry as Thumb code, as in each handler address of a Cortex-M vector table.
  put(system_memory_, 4, kBootloaderEntry | 1u, 4);
  // Option bytes as a new chip has them: read protection level 0 (RDP 0xAA);
  // USER: nRST_STDBY, nRST_STOP and WDG_SW set (software watchdog, no reset
  // on entering Stop or Standby), BOR off; no sector write-protected (nWRP
  // all ones), SPRMOD 0. The reserved upper halfwords read as erased.
  put(option_bytes_, 0x0, 0xFFFF0000u | (kOptionRdpLevel0 << 8) | kOptionUserShipped, 4);
  put(option_bytes_, 0x8, 0xFFFF0000u | kOptionNwrpNone, 4);
}

// Joins the units that depend on one another through handlers, so that none of them has to know
// the others: RCC, PWR, RTC, EXTI, the watchdogs and DBGMCU. The handlers ask for the state when
// they are called, so the order of the assignments here doesn't matter.
void Simulator::Impl::wire_system() {
  // RCC: peripheral resets, the backup domain behind PWR_CR.DBP, RTCCLK.
  rcc_.on_peripheral_reset = [this](Rcc::Bus bus, unsigned bit) { reset_peripheral(bus, bit); };
  rcc_.backup_writable = [this] { return pwr_.backup_writable(); };
  rcc_.on_backup_reset = [this] { rtc_.reset(); };
  rcc_.on_rtc_clock_changed = [this] { rtc_.clock_changed(); };
  // The window watchdog counts only while its APB1 clock is enabled, so it follows each change of
  // the gates. reset() passes the state on again itself, after the devices have been reset.
  rcc_.on_apb1_gates_changed = [this] {
    wwdg_.set_clocked(rcc_.clock_enabled(Rcc::Bus::kApb1, kWwdgEnableBit));
  };
  rtc_.clock_hz = [this] { return rcc_.rtc_clock_hz(); };
  // The RTC needs more than the RCC does: write access opened in PWR and, besides, a backup domain
  // that is not being held in reset.
  rtc_.backup_writable = [this] { return pwr_.backup_writable() && !rcc_.backup_in_reset(); };
  rtc_.exti_line = [this](int line, bool level) {
    exti_.line_level(line, level);
    if (level) wake_from_standby();  // the line's flag with its interrupt enabled
  };
  // EXTI events wake a WFE.
  exti_.on_event = [this] {
    // The event is latched as well as signalled. If it arrives before the program reaches its WFE,
    // that WFE finds the register set and goes on instead of sleeping through an event that has
    // already passed.
    core_.event_register = true;
    force_stop();
  };
  // The watchdogs reset the chip; DBGMCU freezes them while the core is halted.
  iwdg_.on_timeout = [this] { request_reset(ResetCause::kIwdg); };
  wwdg_.on_timeout = [this] { request_reset(ResetCause::kWwdg); };
  iwdg_.frozen_in_debug = [this] { return dbgmcu_.frozen_apb1(Dbgmcu::kApb1Iwdg); };
  wwdg_.frozen_in_debug = [this] { return dbgmcu_.frozen_apb1(Dbgmcu::kApb1Wwdg); };
  rtc_.frozen_in_debug = [this] { return dbgmcu_.frozen_apb1(Dbgmcu::kApb1Rtc); };
}

// Adds the five SPIs to the device lists, connects their DMA requests and puts them behind the
// GPIO handlers. It must run after the constructor has set those handlers and before it looks up
// the windows.
void Simulator::Impl::wire_spi() {
  Spi* const spis[] = {&spi1_, &spi2_, &spi3_, &spi4_, &spi5_};
  devices_.insert(devices_.end(), std::begin(spis), std::end(spis));
  timed_devices_.insert(timed_devices_.end(), std::begin(spis), std::end(spis));
  spi1_.connect_dma(&dma2_, DmaRequest::kSpi1Tx, DmaRequest::kSpi1Rx);
  spi2_.connect_dma(&dma1_, DmaRequest::kSpi2Tx, DmaRequest::kSpi2Rx);
  spi3_.connect_dma(&dma1_, DmaRequest::kSpi3Tx, DmaRequest::kSpi3Rx);
  spi4_.connect_dma(&dma2_, DmaRequest::kSpi4Tx, DmaRequest::kSpi4Rx);
  spi5_.connect_dma(&dma2_, DmaRequest::kSpi5Tx, DmaRequest::kSpi5Rx);
  Gpio* const ports[] = {&gpioa_, &gpiob_, &gpioc_, &gpiod_, &gpioe_};
  // Maps a port letter to its GPIO by its distance from 'A': 'C' gives index 2, gpioc_. Other
  // letters, 'H' among them, give null. The array is captured by copy, so the function stays
  // usable after wire_spi() returns.
  const auto port = [ports](char p) { return p >= 'A' && p <= 'E' ? ports[p - 'A'] : nullptr; };
  for (Spi* s : spis) {
    for (Gpio* g : ports) s->attach_port(*g);
    s->pin_function = [port](char p, int pin) {
      Gpio* g = port(p);
      return g ? g->alternate_function(pin) : -1;
    };
    s->pin_level = [port](char p, int pin) {
      Gpio* g = port(p);
      // A pin on a port that isn't in the table reads high, which for the active-low NSS means not
      // selected.
      return g ? g->level(pin) : true;
    };
  }
  // The SPIs hear their pins' configuration and NSS inputs next to the
  // observers already there.
  for (Gpio* g : ports) {
    // The earlier handler is copied and called first, so timers hear a change before the SPIs. It
    // can be empty: the constructor sets this handler on ports A to D only, and calling an empty
    // std::function for port E would throw.
    auto config = g->on_config_change;
    g->on_config_change = [config, spis] {
      if (config) config();
      for (Spi* s : spis) s->pins_reconfigured();
    };
    auto alternate = g->on_alternate_input;
    g->on_alternate_input = [alternate, spis, g](int pin, int af, bool level) {
      if (alternate) alternate(pin, af, level);
      for (Spi* s : spis) s->pin_input(g->port(), pin, af, level);
    };
  }
  // The flash on SPI1 at the Arduino header; its module pulls chip select
  // up, so it is selected only while the chip drives PA4 low.
  spi1_.attach_peer(&spi_flash_, {'A', 5}, {'A', 6}, {'A', 7});
  // Wraps the handler that records pin events and feeds EXTI, so it has to be taken after the
  // constructor installed that one. The wake-up pin and the flash's chip select are dealt with
  // first, then the change goes on to the saved handler.
  auto input = gpioa_.on_input_change;
  gpioa_.on_input_change = [this, input](int pin, bool level) {
    if (pin == kWakeupPin && level && pwr_.wakeup_pin_enabled()) wake_from_standby();
    if (pin == kSpiFlashCsPin) {
      // Without this step, frames already finished in simulated time but not yet worked through
      // would reach the flash after its chip select had changed, and a command could be cut short
      // or joined to the next one.
      spi1_.catch_up();  // the frames that ended before the edge
      // Chip select is active low, so a high level deselects the flash.
      spi_flash_.chip_select(!level);
    }
    if (input) input(pin, level);
  };
  gpioa_.set_external(kSpiFlashCsPin, true);
}

void Simulator::Impl::wire_analog() {
  adc1_.pin_mode = [this](char port, int pin) {
    // ADC1's inputs are on ports A, B and C only, so what is neither A nor B is taken as C without
    // a further check.
    Gpio* g = port == 'A' ? &gpioa_ : port == 'B' ? &gpiob_ : &gpioc_;
    return g->mode(pin);
  };
  adc1_.pin_level = [this](char port, int pin) {
    Gpio* g = port == 'A' ? &gpioa_ : port == 'B' ? &gpiob_ : &gpioc_;
    return g->level(pin);
  };
  adc1_.connect_dma(&dma2_, DmaRequest::kAdc1);
  // DMA2 reports the last transfer of every request it serves, SPI and USART ones included. Only
  // ADC1's own may end its DMA sequence.
  dma2_.on_last_transfer = [this](DmaRequest r) {
    if (r == DmaRequest::kAdc1) adc1_.transfer_complete();
  };
  // TIM1 and TIM2-TIM5 are ADC1's trigger sources; TIM1's DMA requests go
  // to DMA2, TIM2-TIM5's to DMA1 (TIM9-TIM11 have none).
  const std::pair<Timer*, int> sources[] = {
      {&tim1_, 1}, {&tim2_, 2}, {&tim3_, 3}, {&tim4_, 4}, {&tim5_, 5}};
  for (const auto& [t, n] : sources) {
    // The handlers outlive the loop and need the timer's number by value. The plain copy is there
    // because lambdas could not capture a structured binding before C++20.
    const int number = n;
    t->output_watched = [this, number](int signal) { return adc1_.listens(number, signal); };
    t->on_output_edge = [this, number](int signal, bool level, uint64_t at) {
      adc1_.timer_output(number, signal, level, at);
    };
    Dma* dma = number == 1 ? &dma2_ : &dma1_;
    t->on_dma_request = [dma](const char* request) { dma->request(request); };
  }
  // The answer of output_watched depends on the triggers selected in ADC1, so when the selection
  // changes the timers are told to consider it anew.
  adc1_.on_triggers_changed = [this] {
    for (Timer* t : {&tim1_, &tim2_, &tim3_, &tim4_, &tim5_}) t->output_watch_changed();
  };
}

void Simulator::Impl::enter_standby() {
  // The flag must be set before the check below, because wake_from_standby() does nothing while it
  // is clear.
  standby_ = true;
  // A wake-up source already active ends it at once.
  if (rtc_.wakeup_line_active() || (pwr_.wakeup_pin_enabled() && gpioa_.level(kWakeupPin)))
    wake_from_standby();
}

// Callers need not check the state first: pin edges and RTC lines call this at any time, and
// outside Standby it has no effect. Leaving Standby is a reset and not a return to the next
// instruction, so it goes through request_reset().
void Simulator::Impl::wake_from_standby() {
  if (standby_) request_reset(ResetCause::kStandby);
}

// Tells whether an interrupt from an EXTI line is able to end Stop mode now: it must be pending,
// enabled and of higher priority than what the core is executing.
bool Simulator::Impl::exti_wakes_from_stop() {
  // The interrupts EXTI lines drive: PVD, TAMP_STAMP, RTC_WKUP, EXTI0-4,
  // EXTI9_5, EXTI15_10, RTC_Alarm, OTG_FS_WKUP.
  static constexpr int kExtiIrqs[] = {1, 2, 3, 6, 7, 8, 9, 10, 23, 40, 41, 42};
  const int level = execution_priority(false);
  for (int irq : kExtiIrqs) {
    // Exception numbers count the 16 system entries first, so EXTI0, interrupt 6, is exception 22.
    const int n = 16 + irq;
    // A lower number is a higher priority, and only the group part can preempt. An interrupt of
    // the same group priority as the current level doesn't wake the core, whatever its
    // subpriority.
    if (nvic_.pending(n) && nvic_.enabled(n) && nvic_.group_priority(nvic_.priority(n)) < level)
      return true;
  }
  return false;
}

void Simulator::Impl::leave_stop() {
  if (!stop_) return;
  stop_ = false;
  rcc_.exit_stop();
}

// Only notes the reset and stops the emulation, so it can be called from device handlers in the
// middle of an instruction. The devices aren't touched here, and pending_cause_ keeps the cause
// until reset() runs.
void Simulator::Impl::request_reset(ResetCause cause) {
  if (!reset_pending_) pending_cause_ = cause;  // the first cause is the one recorded
  reset_pending_ = true;
  force_stop();
}

void Simulator::Impl::reset_peripheral(Rcc::Bus bus, unsigned bit) {
  // Indexed by the value of Rcc::Bus, so the entries must stay in the order of that enum.
  static constexpr ClockBus kBus[] = {ClockBus::kAhb1, ClockBus::kAhb2, ClockBus::kApb1,
                                      ClockBus::kApb2};
  for (auto& w : windows_) {
    // The scan goes on after a match, so if several windows share an enable bit, the device behind
    // each of them is reset.
    if (w->bus != kBus[static_cast<int>(bus)] || w->enable_bit != bit || !w->device) continue;
    // The reset comes first and the clock notice second, so that the device works out its rates
    // from its reset registers. Peripherals without a model are reset here too, through their
    // windows.
    w->device->reset();
    w->device->clocks_changed();
  }
  force_stop();
}

// Uses the clock enable bit as the reset bit too, since the RCC gives a peripheral the same
// position in its enable and reset registers. A window on no such bus is never held in reset.
bool Simulator::Impl::held_in_reset(const Window& w) const {
  switch (w.bus) {
    case ClockBus::kAhb1:
      return rcc_.in_reset(Rcc::Bus::kAhb1, w.enable_bit);
    case ClockBus::kAhb2:
      return rcc_.in_reset(Rcc::Bus::kAhb2, w.enable_bit);
    case ClockBus::kApb1:
      return rcc_.in_reset(Rcc::Bus::kApb1, w.enable_bit);
    case ClockBus::kApb2:
      return rcc_.in_reset(Rcc::Bus::kApb2, w.enable_bit);
    default:
      return false;
  }
}

// The engine is closed in the body of the destructor, before the memory arrays and devices are
// destroyed as members.
Simulator::Impl::~Impl() {
  if (uc_) uc_close(uc_);
}

// Brings the chip to its reset state for the given cause, in an order that matters: flags and
// records, devices, memory, clocks, and the core last. Simulated time, the console text and the
// counters of the run are not cleared.
void Simulator::Impl::reset(ResetCause cause) {
  const bool power_on = cause == ResetCause::kPowerOn;
  // Kept before the flags are cleared, because the SRAM and PWR steps further down still need to
  // know that the chip was in Standby.
  const bool from_standby = standby_;
  standby_ = stop_ = false;
  reset_pending_ = false;
  // A reset brings a locked-up or stuck core back.
  observed_.halted = false;
  observed_.halt_reason.clear();
  // The count goes on when the list of records is full, so it can exceed the size of resets_.
  ++resets_total_;
  if (resets_.size() < kMaxResetRecords) resets_.push_back({cause, now_ps()});
  // Devices hear of the reset clock tree once all of them are reset. The
  // backup domain keeps its state but at power-on.
  resetting_ = true;
  rcc_.set_reset_cause(cause);
  for (Device* d : devices_)
    if (d != &rtc_ || power_on) d->reset();
  if (!power_on) rtc_.system_reset();
  // The reset of the RCC has changed the clock gates, so the window watchdog is told their state
  // directly and doesn't depend on a notice sent while the devices were being reset.
  wwdg_.set_clocked(rcc_.clock_enabled(Rcc::Bus::kApb1, kWwdgEnableBit));
  resetting_ = false;
  for (auto& u : unimplemented_) u->reset();
  if (power_on || from_standby) std::fill(sram_.begin(), sram_.end(), 0);  // Standby powers it off
  // The argument is true only when a wake-up source ended Standby. A pin or watchdog reset during
  // Standby also leaves it, but passes false.
  if (from_standby) pwr_.standby_exit(cause == ResetCause::kStandby);
  rtc_.clock_changed();
  // Time goes on across a reset at the clock rate it had.
  start_segment();
  // The new clock tree is taken only after start_segment() has closed the time so far, which still
  // has to be counted at the old rates. The devices are told after that, so they see the new ones.
  clocks_ = rcc_.tree();
  for (Device* d : devices_) d->clocks_changed();
  devices_changed();
  exc_ = ExceptionState{};
  it_checks_ = ItChecks{};
  art_.reset();
  core_ = CoreTiming{};
  fp_ = FpContext{};
  resume_it_ = 0;
  // The core takes SP and PC from the vector table at address 0 (VTOR = 0).
  uint32_t sp = 0, pc = 0;
  read_mem32(0, sp);
  read_mem32(4, pc);
  // CONTROL is cleared first so that SP means the main stack pointer. With the process stack still
  // selected, the write to SP below would go to the wrong one.
  write_control(0);
  set_reg(UC_ARM_REG_PRIMASK, 0);
  set_reg(UC_ARM_REG_BASEPRI, 0);
  // The two low bits of a Cortex-M stack pointer are always zero, so a table entry of 0x20001003
  // gives 0x20001000.
  set_reg(UC_ARM_REG_MSP, sp & ~3u);
  set_reg(UC_ARM_REG_SP, sp & ~3u);
  set_reg(UC_ARM_REG_LR, 0xFFFFFFFF);
  // Only the Thumb bit is set. The exception number in the same register is 0, so the core starts
  // in thread mode.
  set_reg(UC_ARM_REG_XPSR, kXpsrT);
  refresh_mode();
  // Bit 0 is set because Unicorn takes it as the choice of Thumb state, the only one this core
  // has.
  set_reg(UC_ARM_REG_PC, pc | 1);
  // The minimum is kept across resets: a new start can lower it but never raises it.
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
// After a halt the recorded address is given, not the register. Otherwise bit 0 is cleared, so the
// result is the address of an instruction.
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

// Works at once, without the request that device handlers use. As a pin reset it keeps the backup
// domain, and the SRAM as well unless the chip was in Standby.
void Simulator::reset() { impl_->reset(ResetCause::kPin); }

// Passes the time a debugger held the core to the three units that can go on counting or be frozen
// meanwhile. Their next events may have moved, so the board is told to look again and then deals
// with what has fallen due.
void Simulator::debugger_held(uint64_t duration_ps) {
  impl_->iwdg_.debugger_held(duration_ps);
  impl_->wwdg_.debugger_held(duration_ps);
  impl_->rtc_.debugger_held(duration_ps);
  impl_->devices_changed();
  impl_->service();
}

// Gives the recorded resets with times in nanoseconds. Resets beyond kMaxResetRecords are counted
// elsewhere but don't appear here.
std::vector<Simulator::ResetEvent> Simulator::resets() const {
  std::vector<ResetEvent> out;
  for (const auto& r : impl_->resets_)
    out.push_back({reset_cause_name(r.cause), r.time_ps / kPsPerNs});
  return out;
}

void Simulator::press_button(uint64_t at_ps, uint64_t duration_ps) {
  impl_->board_.press_button(at_ps, duration_ps);
}
void Simulator::send_console(uint64_t at_ps, const std::string& bytes) {
  impl_->board_.send(at_ps, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
void Simulator::console_input_fd(int fd) { impl_->console_input_fd_ = fd; }
void Simulator::send_console_once_receiving(const std::string& bytes) {
  impl_->hold_console_input(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
// Accepts names such as PA5 or PC13: a P, a port letter and one or two digits. Only the form is
// checked here; whether the port and pin can be driven is for pins_.drive() to answer.
bool Simulator::drive_pin(const std::string& pin, uint64_t at_ps, bool level) {
  if (pin.size() < 3 || pin.size() > 4 || pin[0] != 'P') return false;
  int n = 0;
  for (std::size_t i = 2; i < pin.size(); ++i) {
    if (pin[i] < '0' || pin[i] > '9') return false;
    // Builds the number digit by digit: for PC13, n goes from 0 to 1 to 13.
    n = 10 * n + (pin[i] - '0');
  }
  // A leading zero is refused, so PA05 is not taken as a second spelling of PA5.
  if (pin.size() == 4 && pin[2] == '0') return false;
  return impl_->pins_.drive(pin[1], n, at_ps, level);
}
bool Simulator::set_analog(const std::string& pin, const std::string& value, std::string& error) {
  const int channel = Adc::channel_of_pin(pin);
  if (channel < 0) {
    error = "'" + pin + "' is not an ADC input pin (PA0-PA7, PB0, PB1, PC0-PC5)";
    return false;
  }
  auto source = Adc::parse_source(value, error);
  if (!source) return false;
  // The source begins at the present simulated time and not at time 0. The input is changed only
  // after both the pin and the value have been accepted, so a failed call leaves the old one.
  source->start_ps = impl_->now_ps();
  impl_->adc1_.set_input(channel, *source);
  return true;
}

void Simulator::set_die_temperature(double celsius) { impl_->adc1_.set_die_temperature(celsius); }

bool Simulator::led() const { return impl_->board_.led(); }
std::vector<Simulator::LedEvent> Simulator::led_events() const {
  std::vector<LedEvent> out;
  for (const auto& e : impl_->board_.led_events()) out.push_back({e.time_ps / kPsPerNs, e.on});
  return out;
}

std::string Simulator::open_pty() { return impl_->pty_.open(); }
bool Simulator::wait_for_pty_client(const std::function<bool()>& give_up) {
  return impl_->pty_.wait_for_client(give_up);
}

bool Simulator::set_sensor(const std::string& quantity, double value, uint64_t at_ps,
                           std::string& error) {
  using Q = PressureSensor::Quantity;
  const bool pressure = quantity == "pressure";
  // The name is checked before the sensor is touched, so after this test anything that isn't
  // pressure is temperature.
  if (!pressure && quantity != "temperature") {
    error = "unknown quantity '" + quantity + "' (pressure or temperature)";
    return false;
  }
  if (!impl_->sensor_.set_reading(pressure ? Q::kPressure : Q::kTemperature, value, at_ps)) {
    error = pressure ? "pressure must be 260-1260 hPa" : "temperature must be -40-85 C";
    return false;
  }
  return true;
}

// Returns a copy, which doesn't change when the program writes the EEPROM later, unlike the
// reference from spi_flash().
std::vector<uint8_t> Simulator::eeprom_contents() const {
  const auto& c = impl_->eeprom_.contents();
  return std::vector<uint8_t>(c.begin(), c.end());
}

// Only USART1 and USART6 have a line here; USART2 belongs to the console. Any other name throws,
// and so do the public uart functions that call this.
Simulator::Impl::SerialLine& Simulator::Impl::serial_line(const std::string& usart) {
  for (SerialLine& line : serial_)
    if (usart == line.usart->name()) return line;
  throw std::invalid_argument("no serial line for '" + usart + "' (USART1 or USART6)");
}

void Simulator::uart_send(const std::string& usart, uint64_t at_ps,
                          const std::vector<uint8_t>& bytes) {
  std::vector<UartFrame> frames;
  // Plain bytes become frames with no error flags and no break, and then take the same path as
  // frames sent with errors.
  for (uint8_t b : bytes) frames.push_back({b, false, false, false, false});
  uart_send_frames(usart, at_ps, frames);
}

void Simulator::uart_send_frames(const std::string& usart, uint64_t at_ps,
                                 const std::vector<UartFrame>& frames) {
  std::vector<Usart::LineFrame> line;
  // The fields are filled by position, so their order here must follow the declaration of
  // Usart::LineFrame.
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

bool Simulator::load_spi_flash(const std::string& path, std::string& error) {
  return impl_->spi_flash_.load(path, error);
}
const std::vector<uint8_t>& Simulator::spi_flash() const { return impl_->spi_flash_.contents(); }

// These names must match the ones inject_fault() compares. The list is built on the first call and
// lives to the end of the process, so the reference can be kept.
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
  // Stops the emulation so that the run loop can take up the changed state. An unknown name
  // returns before this and changes nothing.
  s.force_stop();
  return true;
}

// Only the start address is given to the profiler; the size is there because find_function()
// returns both. A name the ELF file doesn't have gives false and adds nothing.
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
