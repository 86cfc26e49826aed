/*
 * Keeps a calendar clock in step with simulated time by catching up on demand instead of ticking.
 * run_until() converts picoseconds to RTCCLK cycles and steps from one pending event to the next,
 * setting ISR flags, and update_lines() turns flags and enables into EXTI line levels. Wake-up,
 * alarm and delayed-flag events are cycle numbers on the same scale as state_cycle_, while the
 * time itself is a count of seconds that becomes BCD only when needed. Register accesses first
 * catch up to now, then act. Whatever moves an event must then pass through reschedule_events(),
 * which refreshes next_event_ for the Soc.
 */
#include "devices/rtc.h"

#include <algorithm>
#include <string>

namespace f411 {

namespace {
// Marks an idle event. Being the largest value, it drops out of the std::min searches for the next
// event.
constexpr uint64_t kNone = UINT64_MAX;
constexpr uint64_t kSecondsPerDay = 86400;
constexpr uint64_t kDaysPerCentury = 36525;  // 2000-2099: every fourth year is a leap year
// Flags of ISR that clear by writing 0 (rc_w0), and those of them that
// need no key (ISR[13:8]).
constexpr uint32_t kIsrFlagsNoKey = 0x3F00;
// RSF clears by writing 0 too, but only with the key sequence done; see write_isr().
constexpr uint32_t kIsrRc0 = kIsrFlagsNoKey | Rtc::kIsrRsf;
// The few RTCCLK cycles INITF, RSF and the write flags take.
constexpr uint64_t kSyncCycles = 2;
// TR fields
constexpr uint32_t kTrPm = 1u << 22;
// Alarm register masks
constexpr uint32_t kAlrmMsk1 = 1u << 7, kAlrmMsk2 = 1u << 15, kAlrmMsk3 = 1u << 23,
                   kAlrmMsk4 = 1u << 31, kAlrmWdsel = 1u << 30;
// PRER reset: 128 x 256 = 32768, one second from the LSE.
constexpr uint32_t kPrerReset = 0x007F00FF;
constexpr uint32_t kDrReset = 0x00002101;  // Monday 2000-01-01
constexpr uint32_t kIsrReset = Rtc::kIsrAlrawf | Rtc::kIsrAlrbwf | Rtc::kIsrWutwf;

// TR and the alarm registers (BCD): seconds 6:0, minutes 14:8, hours 21:16,
// PM 22. DR (BCD): date 5:0, month 12:8, weekday 15:13 (1 Monday .. 7), year
// 23:16. The alarms' day 29:24: a date, or with WDSEL a weekday in 27:24.
constexpr uint32_t tr_seconds(uint32_t r) { return r & 0x7F; }
constexpr uint32_t tr_minutes(uint32_t r) { return (r >> 8) & 0x7F; }
constexpr uint32_t tr_hours(uint32_t r) { return (r >> 16) & 0x3F; }
// Keeps the PM bit with the hours, so an alarm tells 1 AM (0x01) from 1 PM (0x41).
constexpr uint32_t tr_hours_pm(uint32_t r) { return (r >> 16) & 0x7F; }
constexpr uint32_t dr_date(uint32_t r) { return r & 0x3F; }
constexpr uint32_t dr_month(uint32_t r) { return (r >> 8) & 0x1F; }
constexpr uint32_t dr_weekday(uint32_t r) { return (r >> 13) & 7; }
constexpr uint32_t dr_year(uint32_t r) { return (r >> 16) & 0xFF; }
constexpr uint32_t alrm_date(uint32_t r) { return (r >> 24) & 0x3F; }
constexpr uint32_t alrm_weekday(uint32_t r) { return (r >> 24) & 0xF; }

uint32_t bcd(uint32_t v) { return ((v / 10) << 4) | (v % 10); }
// Digits are not checked: 0x59 gives 59, but 0x1F gives 25. load_calendar() limits the fields
// where a bad value would upset the day arithmetic.
uint32_t from_bcd(uint32_t v) { return (v >> 4) * 10 + (v & 0xF); }
bool leap(uint32_t year) { return year % 4 == 0; }
// Months count from 1. The modulo keeps the index inside the table for a month above 12.
uint32_t days_in_month(uint32_t year, uint32_t month) {
  static constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[(month - 1) % 12];
}

struct Date {
  uint32_t year, month, day;  // year 0-99 (2000-2099)
};
// Day 0 is 2000-01-01, and the count wraps after 2099-12-31. Day 59, for example, leaves 28 after
// January, which is less than the 29 days of February 2000, so the result is 29 February.
Date date_of(uint64_t days) {
  days %= kDaysPerCentury;
  Date d{0, 1, 1};
  while (days >= (leap(d.year) ? 366u : 365u)) days -= leap(d.year) ? 366 : 365, ++d.year;
  while (days >= days_in_month(d.year, d.month)) days -= days_in_month(d.year, d.month), ++d.month;
  d.day = static_cast<uint32_t>(days) + 1;
  return d;
}
// Inverse of date_of() for real dates. Day 0 counts as day 1, and a day past the month's end runs
// on: 30 February 2000 gives 31 + 29 = 60, which date_of() turns into 1 March.
uint64_t days_of(const Date& d) {
  uint64_t days = 0;
  for (uint32_t y = 0; y < d.year; ++y) days += leap(y) ? 366 : 365;
  for (uint32_t m = 1; m < d.month && m <= 12; ++m) days += days_in_month(d.year, m);
  return days + (d.day ? d.day - 1 : 0);
}
}  // namespace

// Built on the first call and kept for the life of the program.
const Rtc::Table& Rtc::table() {
  static const Table t = [] {
    Table r{};
    std::size_t i = 0;
    r[i++] = {"TR", kTr, 0, 0x007F7F7F, 0, &Rtc::read_tr, nullptr, true};
    // A DR read unlocks the shadow registers.
    r[i++] = {"DR", kDr, kDrReset, 0x00FFFF3F, 0, &Rtc::read_dr, nullptr, true};
    r[i++] = {"CR", kCr, 0, 0x00FFFFFF, 0, nullptr, &Rtc::write_cr, false};
    // Written by write() itself: INIT and the rc_w0 flags.
    r[i++] = {"ISR", kIsr, kIsrReset, 0, 0, nullptr, nullptr, false};
    r[i++] = {"PRER", kPrer, kPrerReset, 0x007F7FFF, 0, nullptr, nullptr, false};
    r[i++] = {"WUTR", kWutr, 0xFFFF, 0xFFFF, 0, nullptr, nullptr, false};
    r[i++] = {"CALIBR", kCalibr, 0, 0x9F, 0, nullptr, nullptr, false};
    r[i++] = {"ALRMAR", kAlrmar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
    r[i++] = {"ALRMBR", kAlrmbr, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
    // write() consumes the keys before the bank sees them, so nothing is stored here.
    r[i++] = {"WPR", kWpr, 0, 0, 0, nullptr, nullptr, false};
    r[i++] = {"SSR", kSsr, 0, 0, 0, &Rtc::read_ssr, nullptr, true};
    r[i++] = {"SHIFTR", kShiftr, 0, 0, 0, nullptr, nullptr, false};
    // TSTR, TSDR and TSSSR are filled by timestamp().
    r[i++] = {"TSTR", kTstr, 0, 0, 0, nullptr, nullptr, false};
    r[i++] = {"TSDR", kTsdr, 0, 0, 0, nullptr, nullptr, false};
    r[i++] = {"TSSSR", kTsssr, 0, 0, 0, nullptr, nullptr, false};
    r[i++] = {"CALR", kCalr, 0, 0xE1FF, 0, nullptr, nullptr, false};
    r[i++] = {"TAFCR", kTafcr, 0, 0x0007FF9F, 0, nullptr, nullptr, false};
    r[i++] = {"ALRMASSR", kAlrmassr, 0, 0x0F007FFF, 0, nullptr, nullptr, false};
    r[i++] = {"ALRMBSSR", kAlrmbssr, 0, 0x0F007FFF, 0, nullptr, nullptr, false};
    static const char* const kBkpNames[kBackupRegisters] = {
        "BKP0R",  "BKP1R",  "BKP2R",  "BKP3R",  "BKP4R",  "BKP5R",  "BKP6R",
        "BKP7R",  "BKP8R",  "BKP9R",  "BKP10R", "BKP11R", "BKP12R", "BKP13R",
        "BKP14R", "BKP15R", "BKP16R", "BKP17R", "BKP18R", "BKP19R"};
    for (int b = 0; b < kBackupRegisters; ++b)
      r[i++] = {kBkpNames[b], kBkp0r + 4u * b, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
    return r;
  }();
  return t;
}

// No flag may be pending at the start; a zero here would mean an event due at cycle 0.
Rtc::Rtc(Soc& soc) : Device(soc, "RTC"), bank_(*this, table()) { flag_cycle_.fill(kNone); }

// Resets everything, including the calendar and the backup registers, and starts a new cycle count
// at the present time. system_reset() is the milder form.
void Rtc::reset() {
  bank_.reset();
  hz_ = clock_hz ? clock_hz() : 0;
  origin_ps_ = soc_.now_ps();
  held_cycles_ = 0;
  state_cycle_ = 0;
  async_ = 0;
  // The synchronous prescaler counts down from ps() - 1 to 0, so this is the start of a full
  // second.
  sync_ = ps() - 1;
  cal_ = Calendar{};
  cal_.weekday0 = 0;  // DR's reset value says Monday
  wut_cycle_ = alarm_cycle_[0] = alarm_cycle_[1] = kNone;
  alarm_match_[0] = alarm_match_[1] = AlarmMatch{};
  flag_cycle_.fill(kNone);
  key_state_ = 0;
  shadows_locked_ = false;
  update_lines();
  reschedule_events();
}

// The calendar, alarms, wake-up timer and backup registers carry on; only the key sequence, the
// shadow lock and RSF start afresh.
void Rtc::system_reset() {
  run_until(soc_.now_ps());
  key_state_ = 0;
  shadows_locked_ = false;  // the shadow registers are reset
  bank_.at(kIsr) &= ~kIsrRsf;
  // In init mode RSF stays clear; leaving that mode in write_isr() schedules it.
  if (!(bank_.at(kIsr) & kIsrInit)) set_after(kIsrRsf, kSyncCycles);
  reschedule_events();
}

// ---- time ----

uint64_t Rtc::cycle_at(uint64_t t) const {
  // Without a clock the count stands still at held_cycles_.
  if (!hz_ || t <= origin_ps_) return held_cycles_;
  // The product needs 128 bits: at 32768 Hz it would overflow 64 bits after 2^49 ps, about 563
  // seconds.
  return held_cycles_ +
         static_cast<uint64_t>(static_cast<unsigned __int128>(t - origin_ps_) * hz_ / kPsPerS);
}

// Inverse of cycle_at(), rounded up so that the event's cycle has been reached at the time
// returned. At 32768 Hz, cycle 1 lies at 30517578.125 ps and gives 30517579; rounding down would
// wake the device while cycle_at() still says 0.
uint64_t Rtc::time_of_cycle(uint64_t c) const {
  if (!hz_ || c == kNone) return kNever;
  if (c <= held_cycles_) return origin_ps_;
  const unsigned __int128 ps =
      (static_cast<unsigned __int128>(c - held_cycles_) * kPsPerS + hz_ - 1) / hz_;
  return origin_ps_ + static_cast<uint64_t>(ps);
}

// Moves the prescalers and the calendar without firing events, so run_until() has to stop at each
// event on the way.
void Rtc::advance_to(uint64_t c) {
  if (c <= state_cycle_) return;
  const uint64_t n = c - state_cycle_;
  state_cycle_ = c;
  // state_cycle_ has moved on already, so delayed flags such as INITF still come due while the
  // calendar stands.
  if (!counting()) return;
  const uint64_t total = async_ + n;
  const uint64_t apre_ticks = total / pa();
  async_ = static_cast<uint32_t>(total % pa());
  // Ticks since the current second began. With ps() 256, sync_ 3 and 10 new ticks this is 252 + 10
  // = 262: one second is added and sync_ becomes 255 - 6 = 249.
  const uint64_t elapsed = (ps() - 1 - sync_) + apre_ticks;
  sync_ = ps() - 1 - static_cast<uint32_t>(elapsed % ps());
  cal_.seconds += elapsed / ps();
}

// Cycles from the present state to the k-th second boundary ahead; k must be at least 1. The first
// two terms finish the running second: with prescalers 128 and 256 just restarted, (128 - 0) + 255
// * 128 = 32768.
uint64_t Rtc::cycles_to_second(uint64_t k) const {
  return (pa() - async_) + uint64_t{sync_} * pa() + (k - 1) * uint64_t{pa()} * ps();
}

void Rtc::clock_changed() {
  const uint32_t hz = clock_hz ? clock_hz() : 0;
  if (hz == hz_) return;
  const uint64_t now = soc_.now_ps();
  // The time up to now must be counted at the old frequency, before hz_ changes.
  advance_to(cycle_at(now));
  // Events keep their distance in cycles from the present state.
  auto rebase = [&](uint64_t& c) {
    // An event at cycle 1000 seen from state 400 becomes 600 on the new scale, which starts at 0.
    // One already due becomes 0 and fires at the next run_until().
    if (c != kNone) c = c > state_cycle_ ? c - state_cycle_ : 0;
  };
  rebase(wut_cycle_);
  rebase(alarm_cycle_[0]);
  rebase(alarm_cycle_[1]);
  for (uint64_t& f : flag_cycle_) rebase(f);
  hz_ = hz;
  origin_ps_ = now;
  held_cycles_ = 0;
  state_cycle_ = 0;
  reschedule_events();
  soc_.reschedule();
}

// Adds the length of the hold as extra cycles. Events that fell within it fire when run_until()
// next catches up.
void Rtc::debugger_held(uint64_t duration_ps) {
  if (!hz_ || (frozen_in_debug && frozen_in_debug())) return;
  // The RTC ran on while simulated time stood still.
  held_cycles_ +=
      static_cast<uint64_t>(static_cast<unsigned __int128>(duration_ps) * hz_ / kPsPerS);
  soc_.reschedule();
}

// ---- calendar ----

uint32_t Rtc::tr_of(uint64_t seconds) const {
  const uint64_t sod = seconds % kSecondsPerDay;
  uint32_t h = static_cast<uint32_t>(sod / 3600);
  const uint32_t m = static_cast<uint32_t>(sod / 60 % 60), s = static_cast<uint32_t>(sod % 60);
  uint32_t pm = 0;
  // In 12-hour format midnight and noon both show 12, told apart by PM; 13:05:09 becomes 0x410509.
  if (bank_.at(kCr) & kCrFmt) {
    pm = h >= 12 ? kTrPm : 0;
    h = h % 12 == 0 ? 12 : h % 12;
  }
  return pm | (bcd(h) << 16) | (bcd(m) << 8) | bcd(s);
}

uint32_t Rtc::dr_of(uint64_t seconds) const {
  const uint64_t days = seconds / kSecondsPerDay;
  const Date d = date_of(days);
  // The weekday follows what the firmware set, not the real date: weekday0 is the weekday of day
  // 0, with 0 for Monday. With weekday0 0, day 9 gives 9 % 7 + 1 = 3, Wednesday.
  const uint32_t wd = static_cast<uint32_t>((cal_.weekday0 + days) % 7) + 1;
  return (bcd(d.year) << 16) | (wd << 13) | (bcd(d.month) << 8) | bcd(d.day);
}

// Turns TR and DR, as the firmware left them in init mode, back into a count of seconds; the
// reverse of tr_of() and dr_of().
void Rtc::load_calendar() {
  const uint32_t tr = bank_.at(kTr), dr = bank_.at(kDr);
  uint32_t h = from_bcd(tr_hours(tr));
  // h % 12 makes 12 AM hour 0 and 12 PM hour 12.
  if (bank_.at(kCr) & kCrFmt) h = h % 12 + ((tr & kTrPm) ? 12 : 0);
  const uint32_t m = from_bcd(tr_minutes(tr)), s = from_bcd(tr_seconds(tr));
  const Date d{from_bcd(dr_year(dr)) % 100, std::clamp(from_bcd(dr_month(dr)), 1u, 12u),
               std::max(from_bcd(dr_date(dr)), 1u)};
  const uint64_t days = days_of(d);
  const uint32_t wd = std::clamp(dr_weekday(dr), 1u, 7u) - 1;
  cal_.seconds = days * kSecondsPerDay + uint64_t{h} * 3600 + m * 60 + s;
  // Solves dr_of()'s weekday formula for day 0, so that the date written shows the weekday
  // written. For day 9 set to Wednesday (wd 2): (2 + 7 - 2) % 7 = 0.
  cal_.weekday0 = static_cast<uint32_t>((wd + 7 - days % 7) % 7);
  alarm_match_[0] = alarm_match_[1] = AlarmMatch{};  // a new calendar: search again
}

// Seconds until the alarm next matches, or 0 if the search finds nothing. Fields are compared from
// the day down, and a mismatch skips to the start of the next day, hour or minute, so no earlier
// match is jumped over.
uint64_t Rtc::seconds_to_alarm(uint32_t alrm) const {
  const uint64_t now = cal_.seconds;
  // Starts one second ahead, so an alarm that has just fired does not match its own second again.
  uint64_t s = now + 1;
  // Bounds the search for alarm values that no time of day or date can meet.
  for (int guard = 0; guard < 20000; ++guard) {
    const uint32_t tr = tr_of(s), dr = dr_of(s);
    const uint64_t sod = s % kSecondsPerDay;
    if (!(alrm & kAlrmMsk4)) {
      const bool hit = (alrm & kAlrmWdsel) ? alrm_weekday(alrm) == dr_weekday(dr)
                                           : alrm_date(alrm) == dr_date(dr);
      if (!hit) {
        // On to midnight: from 10:00:00, sod is 36000 and 50400 is added.
        s += kSecondsPerDay - sod;
        continue;
      }
    }
    if (!(alrm & kAlrmMsk3) && tr_hours_pm(alrm) != tr_hours_pm(tr)) {
      s += 3600 - sod % 3600;
      continue;
    }
    if (!(alrm & kAlrmMsk2) && tr_minutes(alrm) != tr_minutes(tr)) {
      s += 60 - sod % 60;
      continue;
    }
    if (!(alrm & kAlrmMsk1) && tr_seconds(alrm) != tr_seconds(tr)) {
      ++s;
      continue;
    }
    return s - now;
  }
  return 0;  // never matches (a date that does not exist)
}

// ---- events ----

void Rtc::set_after(uint32_t flag, uint64_t cycles) {
  // The flag may be a mask of several bits. The delay counts from state_cycle_, so the state must
  // be up to date before this is called.
  for (int b = 0; b < 32; ++b)
    if ((flag >> b) & 1) flag_cycle_[b] = state_cycle_ + cycles;
}

// Withdraws a pending set. Without it, a flag scheduled when a unit was switched off would still
// appear after the unit is on again.
void Rtc::cancel(uint32_t flag) {
  for (int b = 0; b < 32; ++b)
    if ((flag >> b) & 1) flag_cycle_[b] = kNone;
}

// Recomputes the alarm events and next_event_ from the registers and the present state. It does
// not tell the Soc; callers compare next_event_ or call soc_.reschedule() themselves.
void Rtc::reschedule_events() {
  const uint32_t cr = bank_.at(kCr);
  for (int a = 0; a < 2; ++a) {
    alarm_cycle_[a] = kNone;
    if (!counting() || !(cr & (a ? kCrAlrbe : kCrAlrae))) continue;
    // The search is cached: the match stays where it was while the alarm,
    // the hour format and the calendar before it do.
    const uint32_t alrm = bank_.at(a ? kAlrmbr : kAlrmar);
    AlarmMatch& m = alarm_match_[a];
    const uint32_t fmt = cr & kCrFmt;
    // Search again if the alarm or format changed, the calendar stands before the point searched
    // from, or the match has been reached. An at of 0 records a fruitless search, so that it is
    // not repeated at each register access.
    if (m.alrm != alrm || m.fmt != fmt || cal_.seconds < m.from || (m.at && cal_.seconds >= m.at)) {
      const uint64_t k = seconds_to_alarm(alrm);
      m = {alrm, fmt, cal_.seconds, k ? cal_.seconds + k : 0};
    }
    if (m.at) alarm_cycle_[a] = state_cycle_ + cycles_to_second(m.at - cal_.seconds);
  }
  uint64_t next = std::min({wut_cycle_, alarm_cycle_[0], alarm_cycle_[1]});
  for (uint64_t f : flag_cycle_) next = std::min(next, f);
  next_event_ = time_of_cycle(next);
}

void Rtc::raise(uint32_t isr_flags) {
  bank_.at(kIsr) |= isr_flags;
  update_lines();
}

// Derives the three line levels from flags and enables and reports only changes, with lines_
// holding the last level sent. Code that changes ISR or CR has to call this afterwards, or the
// lines go stale.
void Rtc::update_lines() {
  const uint32_t isr = bank_.at(kIsr), cr = bank_.at(kCr);
  const bool alarm =
      ((isr & kIsrAlraf) && (cr & kCrAlraie)) || ((isr & kIsrAlrbf) && (cr & kCrAlrbie));
  const bool wakeup = (isr & kIsrWutf) && (cr & kCrWutie);
  if (alarm != lines_[0]) {
    lines_[0] = alarm;
    if (exti_line) exti_line(kExtiAlarm, alarm);
  }
  if (wakeup != lines_[1]) {
    lines_[1] = wakeup;
    if (exti_line) exti_line(kExtiWakeup, wakeup);
  }
  const uint32_t tafcr = bank_.at(kTafcr);
  const bool stamp =
      ((isr & kIsrTsf) && (cr & kCrTsie)) || ((isr & kIsrTamp1f) && (tafcr & kTafcrTampie));
  if (stamp != lines_[2]) {
    lines_[2] = stamp;
    if (exti_line) exti_line(kExtiTamperStamp, stamp);
  }
}

void Rtc::af1_input(bool level) {
  if (level == af1_) return;
  af1_ = level;
  const uint64_t next_before = next_event_;
  // Catch up first, so that a timestamp takes the time of the edge.
  run_until(soc_.now_ps());
  const uint32_t cr = bank_.at(kCr), tafcr = bank_.at(kTafcr);
  const bool falling = !level;
  // TSEDGE set selects the falling edge, clear the rising one; TAMP1TRG below works the same way.
  if ((cr & kCrTse) && falling == static_cast<bool>(cr & kCrTsedge)) timestamp();
  if ((tafcr & kTafcrTamp1e) && falling == static_cast<bool>(tafcr & kTafcrTamp1trg)) {
    // A tamper event erases the backup registers.
    for (int b = 0; b < kBackupRegisters; ++b) bank_.at(kBkp0r + 4u * b) = 0;
    bank_.at(kIsr) |= kIsrTamp1f;
    if (tafcr & kTafcrTampts) timestamp();
  }
  update_lines();
  if (next_event_ != next_before) soc_.reschedule();
}

void Rtc::timestamp() {
  uint32_t& isr = bank_.at(kIsr);
  if (isr & kIsrTsf) {
    isr |= kIsrTsovf;  // the first stamp stays
    return;
  }
  // In init mode the calendar is held in TR and DR, where the firmware may have changed it, and
  // cal_ is not reloaded until the mode ends.
  const bool init = isr & kIsrInit;
  bank_.at(kTstr) = init ? bank_.at(kTr) : tr_of(cal_.seconds);
  // TSDR: the date without its year.
  bank_.at(kTsdr) = (init ? bank_.at(kDr) : dr_of(cal_.seconds)) & 0xFFFF;
  bank_.at(kTsssr) = sync_;
  isr |= kIsrTsf;
}

// Fires the events up to now_ps in cycle order, with the state advanced to each one's exact cycle,
// then covers the rest of the way.
void Rtc::run_until(uint64_t now_ps) {
  const uint64_t target = cycle_at(now_ps);
  for (;;) {
    uint64_t e = std::min({wut_cycle_, alarm_cycle_[0], alarm_cycle_[1]});
    for (uint64_t f : flag_cycle_) e = std::min(e, f);
    if (e == kNone || e > target || !hz_) break;
    advance_to(e);
    for (int b = 0; b < 32; ++b)
      if (flag_cycle_[b] == e) {
        flag_cycle_[b] = kNone;
        bank_.at(kIsr) |= 1u << b;
      }
    if (wut_cycle_ == e) {
      const uint32_t cr = bank_.at(kCr);
      // The timer counts WUTR + 1 periods, so 0 still means one.
      const uint64_t wutr = bank_.at(kWutr) + 1;
      const uint32_t sel = cr & kCrWucksel;
      // Selections 0 to 3 count RTCCLK / 16, 8, 4 or 2: WUTR 2047 with 0 gives 2048 * 16 = 32768
      // cycles. From 4 on it counts whole seconds, and 6 and 7 add 65536 to the count. The next
      // period starts at e, not at the target, so late calls cause no drift.
      if (sel < 4)
        wut_cycle_ = e + wutr * (16u >> sel);
      else
        wut_cycle_ = e + (wutr + (sel >= 6 ? 0x10000 : 0)) * pa() * ps();
      raise(kIsrWutf);
    }
    if (alarm_cycle_[0] == e) raise(kIsrAlraf);
    if (alarm_cycle_[1] == e) raise(kIsrAlrbf);
    // Moves an alarm that has just fired to its next match; otherwise the loop would find the same
    // cycle again.
    reschedule_events();
  }
  advance_to(target);
  reschedule_events();
}

// ---- registers ----

bool Rtc::shadowed() const { return !(bank_.at(kCr) & kCrBypshad) && !(bank_.at(kIsr) & kIsrInit); }

// Freezes TR and DR together, so that a DR read after midnight still belongs to a TR read at
// 23:59:59. Later calls change nothing until read_dr() releases the lock.
void Rtc::lock_shadows() {
  if (shadows_locked_) return;
  shadows_locked_ = true;
  locked_tr_ = tr_of(cal_.seconds);
  locked_dr_ = dr_of(cal_.seconds);
}

uint32_t Rtc::read_tr(uint32_t stored) {
  if (bank_.at(kIsr) & kIsrInit) return stored;
  if (!shadowed()) return tr_of(cal_.seconds);
  lock_shadows();
  return locked_tr_;
}
uint32_t Rtc::read_dr(uint32_t stored) {
  if (bank_.at(kIsr) & kIsrInit) return stored;
  // With no lock held there is no earlier read to agree with, so the live date is returned.
  if (!shadowed() || !shadows_locked_) return dr_of(cal_.seconds);
  shadows_locked_ = false;
  return locked_dr_;
}
uint32_t Rtc::read_ssr(uint32_t) {
  // Reading SSR first takes the lock too, so the TR and DR reads that follow belong together.
  if (shadowed()) lock_shadows();
  return sync_;
}

// Shows the state as of the last catch-up and leaves the shadow lock alone. Outside init mode the
// bank's TR and DR are out of date, because the time lives in cal_, so they are replaced here.
void Rtc::dump(RegisterDump& out) const {
  const std::size_t first = out.size();
  bank_.dump(name(), out);
  const bool init = bank_.at(kIsr) & kIsrInit;
  // Entries before first were in the list already and are left alone.
  for (std::size_t i = first; i < out.size(); ++i) {
    if (out[i].first == "RTC.TR" && !init) out[i].second = tr_of(cal_.seconds);
    if (out[i].first == "RTC.DR" && !init) out[i].second = dr_of(cal_.seconds);
    if (out[i].first == "RTC.SSR") out[i].second = sync_;
  }
}

uint32_t Rtc::read(uint32_t offset, unsigned size) {
  const uint64_t next_before = next_event_;
  run_until(soc_.now_ps());
  if (next_event_ != next_before) soc_.reschedule();
  return bank_.read(offset, size);
}

bool Rtc::writable(uint32_t offset) const {
  const uint32_t reg = offset & ~3u;
  // The backup registers and TAFCR need no key sequence.
  if (reg >= kBkp0r || reg == kTafcr) return true;
  if (key_state_ != 2) return false;
  const uint32_t isr = bank_.at(kIsr);
  const bool initf = isr & kIsrInitf;
  switch (reg) {
    case kTr:
    case kDr:
    case kPrer:
      // INITF follows INIT by kSyncCycles, so writes made before it sets are ignored.
      return initf;
    case kWutr:
      return isr & kIsrWutwf;
    case kAlrmar:
      return (isr & kIsrAlrawf) || initf;
    case kAlrmbr:
      return (isr & kIsrAlrbwf) || initf;
    default:
      return true;
  }
}

void Rtc::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  run_until(now);
  const uint64_t next_before = next_event_;
  if (backup_writable && !backup_writable()) {
    if (!dbp_reported_)
      soc_.report("rtc: written while PWR_CR.DBP is 0; the backup domain ignores the write");
    dbp_reported_ = true;
    return;
  }
  const uint32_t reg = offset & ~3u;
  if (reg == kWpr) {
    const uint8_t key = static_cast<uint8_t>(value << (8 * (offset & 3)));
    // The second key counts only directly after the first. Any other value locks the registers
    // again, and so does the first key until the second follows.
    key_state_ = key == kWpKey1 ? 1 : (key == kWpKey2 && key_state_ == 1) ? 2 : 0;
    return;
  }
  if (reg == kIsr) {
    // Mask of the bytes written: one byte at offset 1 gives 0x0000FF00. The other bytes keep their
    // present value, so flags set there are written as 1 and not cleared. Size 4 is apart because
    // shifting a 32-bit value by 32 is undefined.
    const uint32_t lane = (size >= 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1) << (8 * (offset & 3));
    const uint32_t before = bank_.at(kIsr);
    const uint32_t full = (before & ~lane) | ((value << (8 * (offset & 3))) & lane);
    write_isr(before, full);
  } else if (writable(offset)) {
    bank_.write(offset, value, size);
  }
  reschedule_events();
  if (next_event_ != next_before) soc_.reschedule();
}

void Rtc::write_isr(uint32_t before, uint32_t written) {
  uint32_t& isr = bank_.at(kIsr);
  const bool unlocked = key_state_ == 2;
  const uint32_t clearable = unlocked ? kIsrRc0 : kIsrFlagsNoKey;
  // Writing 0 clears a flag and writing 1 leaves it, so firmware cannot set one this way.
  isr &= ~(clearable & ~written);
  if (unlocked) {
    const bool init = written & kIsrInit;
    if (init && !(before & kIsrInit)) {
      // The calendar stops; TR and DR hold it for the firmware to change.
      bank_.at(kTr) = tr_of(cal_.seconds);
      bank_.at(kDr) = dr_of(cal_.seconds);
      shadows_locked_ = false;
      isr |= kIsrInit;
      set_after(kIsrInitf, kSyncCycles);
    } else if (!init && (before & kIsrInit)) {
      load_calendar();
      // Both prescalers restart, so the time just loaded lasts a full second, with the PRER value
      // now in force.
      async_ = 0;
      sync_ = ps() - 1;
      isr &= ~(kIsrInit | kIsrInitf | kIsrRsf);
      // Init mode may end before INITF has come; it must not set afterwards.
      cancel(kIsrInitf);
      set_after(kIsrRsf, kSyncCycles);
      // INITS: the calendar has been set (its year is not 0).
      isr = dr_year(bank_.at(kDr)) ? isr | kIsrInits : isr & ~kIsrInits;
    }
    if ((before & kIsrRsf) && !(isr & kIsrRsf) && !(isr & kIsrInit))
      set_after(kIsrRsf, kSyncCycles);  // the next copy to the shadow registers
  }
  update_lines();
}

// The bank holds the new value by now, and before is the old one. Only edges of the enable bits
// act, so rewriting CR with WUTE set does not restart the timer. write() then calls
// reschedule_events(), which picks up changed alarm enables and hour format.
void Rtc::write_cr(uint32_t before, uint32_t) {
  uint32_t& cr = bank_.at(kCr);
  uint32_t& isr = bank_.at(kIsr);
  // WUCKSEL changes only while the wake-up timer is off and its flag says so.
  if (!(isr & kIsrWutwf)) cr = (cr & ~kCrWucksel) | (before & kCrWucksel);
  const uint32_t rose = cr & ~before, fell = before & ~cr;
  if (rose & kCrWute) {
    isr &= ~kIsrWutwf;
    cancel(kIsrWutwf);
    const uint64_t wutr = bank_.at(kWutr) + 1;
    const uint32_t sel = cr & kCrWucksel;
    // From selection 4 on, the first period ends on a calendar second boundary and so may be
    // short: with WUTR 0 it lasts only until the running second ends. Later periods, set in
    // run_until(), are full ones.
    wut_cycle_ = sel < 4 ? state_cycle_ + wutr * (16u >> sel)
                         : state_cycle_ + cycles_to_second(wutr + (sel >= 6 ? 0x10000 : 0));
  }
  if (fell & kCrWute) {
    wut_cycle_ = kNone;
    // WUTR and WUCKSEL can change only once this flag is back.
    set_after(kIsrWutwf, kSyncCycles);
  }
  // With its write flag clear, the alarm register takes writes only in init mode. Disabling the
  // alarm brings the flag back after kSyncCycles.
  if (rose & kCrAlrae) isr &= ~kIsrAlrawf, cancel(kIsrAlrawf);
  if (fell & kCrAlrae) set_after(kIsrAlrawf, kSyncCycles);
  if (rose & kCrAlrbe) isr &= ~kIsrAlrbwf, cancel(kIsrAlrbwf);
  if (fell & kCrAlrbe) set_after(kIsrAlrbwf, kSyncCycles);
  update_lines();
}

}  // namespace f411
