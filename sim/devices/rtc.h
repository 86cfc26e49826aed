// Real-time clock, in the backup domain: a BCD calendar (TR, DR, SSR) on
// RTCCLK through the asynchronous and synchronous prescalers (PRER), INIT
// mode, the shadow-register flag RSF, the periodic wake-up timer (WUTR,
// CR.WUCKSEL), alarms A and B (ALRMAR, ALRMBR with their masks), the write
// protection key (WPR 0xCA, 0x53) and the 20 backup registers.
//
// Time is computed, not stepped: the prescalers and the calendar hold their
// state at one RTCCLK cycle, and the deadline is the next flag that sets.
// Flags reach the NVIC through EXTI: line 17 (alarms, RTC_Alarm), 22
// (wake-up, RTC_WKUP) and 21 (tamper and time stamp, TAMP_STAMP). Every
// register but the backup registers is write-protected until the key; the
// whole RTC takes writes only while PWR_CR.DBP is set. It keeps its state
// across every reset but power-on and RCC_BDCR.BDRST (its reset()).
//
// The time stamp (CR.TSE, TSEDGE) and tamper 1 (TAFCR.TAMP1E, TAMP1TRG) take
// their edges from RTC_AF1, which is PC13 (B1 on the NUCLEO): the stamp
// copies the calendar into TSTR, TSDR and TSSSR (TSOVF when TSF is still
// set), a tamper event sets TAMP1F and erases the backup registers; both
// reach EXTI line 21 (TAMP_STAMP) with TSIE and TAMPIE.
//
// Reads of TR and DR see the calendar as it is (the shadow copy is exact to
// the RTCCLK cycle); the tamper filter and precharge, calibration and the
// shift register are storage; sub-second alarm comparison (ALRMxSSR.MASKSS)
// is not done.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "regbank.h"

namespace f411 {

class Rtc : public Device {
 public:
  static constexpr uint32_t kTr = 0x00, kDr = 0x04, kCr = 0x08, kIsr = 0x0C, kPrer = 0x10,
                            kWutr = 0x14, kCalibr = 0x18, kAlrmar = 0x1C, kAlrmbr = 0x20,
                            kWpr = 0x24, kSsr = 0x28, kShiftr = 0x2C, kTstr = 0x30, kTsdr = 0x34,
                            kTsssr = 0x38, kCalr = 0x3C, kTafcr = 0x40, kAlrmassr = 0x44,
                            kAlrmbssr = 0x48, kBkp0r = 0x50;
  static constexpr int kBackupRegisters = 20;
  // CR
  static constexpr uint32_t kCrTsedge = 1u << 3, kCrTse = 1u << 11, kCrTsie = 1u << 15;
  static constexpr uint32_t kIsrTsf = 1u << 11, kIsrTsovf = 1u << 12, kIsrTamp1f = 1u << 13;
  static constexpr uint32_t kTafcrTamp1e = 1u << 0, kTafcrTamp1trg = 1u << 1,
                            kTafcrTampie = 1u << 2, kTafcrTampts = 1u << 7;
  static constexpr uint32_t kCrWucksel = 0x7, kCrFmt = 1u << 6, kCrBypshad = 1u << 5,
                            kCrAlrae = 1u << 8, kCrAlrbe = 1u << 9, kCrWute = 1u << 10,
                            kCrAlraie = 1u << 12, kCrAlrbie = 1u << 13, kCrWutie = 1u << 14;
  // ISR
  static constexpr uint32_t kIsrAlrawf = 1u << 0, kIsrAlrbwf = 1u << 1, kIsrWutwf = 1u << 2,
                            kIsrInits = 1u << 4, kIsrRsf = 1u << 5, kIsrInitf = 1u << 6,
                            kIsrInit = 1u << 7, kIsrAlraf = 1u << 8, kIsrAlrbf = 1u << 9,
                            kIsrWutf = 1u << 10;
  static constexpr uint8_t kWpKey1 = 0xCA, kWpKey2 = 0x53;
  // EXTI lines of the RTC.
  static constexpr int kExtiAlarm = 17, kExtiTamperStamp = 21, kExtiWakeup = 22;

  explicit Rtc(Soc& soc);

  void reset() override;  // backup domain reset
  // A reset of the chip: the shadow registers wait for their next copy
  // (RSF) and the write protection is back on; the rest keeps.
  void system_reset();
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override {
    return offset / 4 == kTr / 4 || offset / 4 == kSsr / 4;
  }
  uint64_t next_event_ps() const override { return next_event_; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override;

  // The level of RTC_AF1 (PC13) changed.
  void af1_input(bool level);
  // RTCCLK from RCC (0: stopped).
  std::function<uint32_t()> clock_hz;
  // RCC calls this when RTCCLK changes.
  void clock_changed();
  // PWR_CR.DBP.
  std::function<bool()> backup_writable;
  // An RTC interrupt line to EXTI changed level.
  std::function<void(int line, bool level)> exti_line;
  // DBGMCU.APB1_FZ.DBG_RTC_STOP.
  std::function<bool()> frozen_in_debug;
  void debugger_held(uint64_t duration_ps);
  // An alarm, wake-up, tamper or time stamp flag is up with its interrupt
  // enabled (what drives EXTI lines 17, 21 and 22, and ends Standby).
  bool wakeup_line_active() const { return lines_[0] || lines_[1] || lines_[2]; }

 private:
  struct Calendar {
    uint64_t seconds = 0;   // since 2000-01-01 00:00:00
    uint32_t weekday0 = 5;  // weekday (0 Monday .. 6 Sunday) of day 0
  };
  uint32_t read_tr(uint32_t stored);
  uint32_t read_dr(uint32_t stored);
  uint32_t read_ssr(uint32_t stored);
  // Reads through the shadow registers (CR.BYPSHAD 0, outside INIT).
  bool shadowed() const;
  // Reading SSR or TR locks TR and DR as they are until DR is read.
  void lock_shadows();
  void write_cr(uint32_t before, uint32_t written);
  void write_isr(uint32_t before, uint32_t written);

  // PRER: PREDIV_A 22:16 and PREDIV_S 14:0, as the divisions they give.
  uint32_t pa() const { return ((bank_.at(kPrer) >> 16) & 0x7F) + 1; }
  uint32_t ps() const { return (bank_.at(kPrer) & 0x7FFF) + 1; }
  bool counting() const { return hz_ && !(bank_.at(kIsr) & kIsrInit); }
  uint64_t cycle_at(uint64_t t) const;
  uint64_t time_of_cycle(uint64_t c) const;
  // Brings the prescalers and the calendar to RTCCLK cycle c.
  void advance_to(uint64_t c);
  // RTCCLK cycles from the present state to the k-th next second.
  uint64_t cycles_to_second(uint64_t k) const;
  // Seconds after the present one to the next match of the alarm (0: none).
  uint64_t seconds_to_alarm(uint32_t alrm) const;
  void reschedule_events();
  void raise(uint32_t isr_flags);
  void update_lines();
  uint32_t tr_of(uint64_t seconds) const;
  uint32_t dr_of(uint64_t seconds) const;
  void load_calendar();  // from TR and DR (leaving INIT mode)
  // A flag that sets after a few RTCCLK cycles (INITF, RSF, the write flags).
  void set_after(uint32_t flag, uint64_t cycles);
  void cancel(uint32_t flag);
  bool writable(uint32_t offset) const;

  static constexpr std::size_t kRegs = 19 + kBackupRegisters;
  using Table = std::array<RegSpec<Rtc>, kRegs>;
  static const Table& table();

  RegBank<Rtc, kRegs> bank_;
  uint32_t hz_ = 0;
  uint64_t origin_ps_ = 0;    // RTCCLK cycle held_cycles_
  uint64_t held_cycles_ = 0;  // cycles counted while a debugger held the core
  uint64_t state_cycle_ = 0;  // the state below holds at this cycle
  uint32_t async_ = 0;        // cycles into the present ck_apre period
  uint32_t sync_ = 0;         // SS: the synchronous prescaler, counting down
  Calendar cal_;
  uint64_t wut_cycle_ = UINT64_MAX;  // cycle of the next WUTF
  uint64_t alarm_cycle_[2] = {UINT64_MAX, UINT64_MAX};
  // The last search for an alarm's next match: from that second, the match
  // (0: none).
  struct AlarmMatch {
    uint32_t alrm = 0, fmt = 0;
    uint64_t from = UINT64_MAX, at = 0;
  };
  AlarmMatch alarm_match_[2];
  std::array<uint64_t, 32> flag_cycle_{};  // ISR flags due, by bit (UINT64_MAX: none)
  uint64_t next_event_ = kNever;
  bool dbp_reported_ = false;
  uint8_t key_state_ = 0;  // 0 locked, 1 first key seen, 2 unlocked
  bool shadows_locked_ = false;
  uint32_t locked_tr_ = 0, locked_dr_ = 0;
  void timestamp();
  bool lines_[3] = {false, false, false};  // alarm, wake-up, tamper/time stamp
  bool af1_ = true;                        // RTC_AF1's level (B1 pulls it up)
};

}  // namespace f411
