#include "devices/timer.h"

#include <algorithm>
#include <stdexcept>

namespace f411 {

namespace {
// CR1
constexpr uint32_t kCen = 1u << 0, kUdis = 1u << 1, kUrs = 1u << 2, kOpm = 1u << 3, kDir = 1u << 4,
                   kCmsMask = 3u << 5, kArpe = 1u << 7;
// SMCR: slave mode selection and external clock enable.
constexpr uint32_t kSmsMask = 7u << 0, kEce = 1u << 14;
// SR flags (rc_w0): UIF, CC1IF-CC4IF, TIF, CC1OF-CC4OF. The first seven
// line up with their DIER interrupt enables and EGR generation bits.
constexpr uint32_t kUif = 1u << 0;
constexpr uint32_t kSrFlags = 0x1E5F;
constexpr uint32_t kIrqFlags = 0x005F;
constexpr uint32_t kUie = 1u << 0;  // DIER
// EGR
constexpr uint32_t kUg = 1u << 0, kEgrFlags = 0x005E;  // CC1G-CC4G, TG
}  // namespace

const Timer::Instance& Timer::instance(const char* name) {
  static const Instance kInstances[] = {
      {"TIM2", 3u << 10},  // ITR1_RMP
      {"TIM3", 0},
      {"TIM4", 0},
      {"TIM5", 3u << 6},  // TI4_RMP
  };
  for (const Instance& i : kInstances)
    if (std::string(name) == i.name) return i;
  throw std::invalid_argument(std::string("no general-purpose timer named ") + name +
                              " on the F411");
}

const Timer::Table& Timer::table(bool is_32bit) {
  using T = Timer;
  auto make = [](uint32_t width) -> Table {
    return {{
        // CEN, UDIS, URS, OPM, DIR, CMS, ARPE, CKD
        {"CR1", kCr1, 0, 0x3FF, 0, nullptr, &T::write_cr1, false},
        {"CR2", kCr2, 0, 0xF8, 0, nullptr, nullptr, false},
        {"SMCR", kSmcr, 0, 0xFFF7, 0, nullptr, &T::write_smcr, false},
        {"DIER", kDier, 0, 0x5F5F, 0, nullptr, &T::write_dier, false},
        {"SR", kSr, 0, 0, 0, nullptr, &T::write_sr, false},
        {"EGR", kEgr, 0, 0, 0, nullptr, &T::write_egr, false},  // write-only
        {"CCMR1", kCcmr1, 0, 0xFFFF, 0, nullptr, nullptr, false},
        {"CCMR2", kCcmr2, 0, 0xFFFF, 0, nullptr, nullptr, false},
        {"CCER", kCcer, 0, 0xBBBB, 0, nullptr, nullptr, false},
        {"CNT", kCnt, 0, width, 0, &T::read_cnt, &T::write_cnt, true},
        {"PSC", kPsc, 0, 0xFFFF, 0, nullptr, nullptr, false},  // preload
        {"ARR", kArr, width, width, 0, nullptr, &T::write_arr, false},
        {"CCR1", kCcr1, 0, width, 0, nullptr, nullptr, false},
        {"CCR2", kCcr2, 0, width, 0, nullptr, nullptr, false},
        {"CCR3", kCcr3, 0, width, 0, nullptr, nullptr, false},
        {"CCR4", kCcr4, 0, width, 0, nullptr, nullptr, false},
        {"DCR", kDcr, 0, 0x1F1F, 0, nullptr, nullptr, false},
        {"DMAR", kDmar, 0, 0xFFFF, 0, nullptr, nullptr, false},
        {"OR", kOr, 0, 0xFFFF, 0, nullptr, &T::write_or, false},
    }};
  };
  static const Table wide = make(0xFFFFFFFF), narrow = make(0xFFFF);
  return is_32bit ? wide : narrow;
}

Timer::Timer(Soc& soc, const char* name, bool is_32bit, int irq)
    : Device(soc, name),
      bank_(*this, table(is_32bit)),
      instance_(instance(name)),
      mask_(is_32bit ? 0xFFFFFFFF : 0xFFFF),
      irq_(irq),
      clock_hz_(timer_hz()),
      arr_active_(mask_) {}

void Timer::reset() {
  bank_.reset();
  clock_hz_ = timer_hz();
  origin_ps_ = soc_.now_ps();
  anchor_cycle_ = 0;
  anchor_count_ = 0;
  down_ = false;
  psc_active_ = 0;
  arr_active_ = mask_;
  reported_.clear();
}

uint32_t Timer::read(uint32_t offset, unsigned size) {
  // Always catch up: updates without a deadline still turn the direction
  // and set flags that a read must see.
  const uint64_t next_before = next_event_ps();
  run_until(soc_.now_ps());
  if (next_event_ps() != next_before) soc_.reschedule();
  return bank_.read(offset, size);
}

void Timer::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t next_before = next_event_ps();
  rebase(soc_.now_ps());
  bank_.write(offset, value, size);
  if (next_event_ps() != next_before) soc_.reschedule();
}

int64_t Timer::cycle_at(uint64_t t) const {
  const unsigned __int128 d = static_cast<unsigned __int128>(t - origin_ps_) * clock_hz_;
  return static_cast<int64_t>(d / kPsPerS);
}

uint64_t Timer::time_of(int64_t cycle) const {
  const unsigned __int128 d = static_cast<unsigned __int128>(cycle) * kPsPerS;
  return origin_ps_ + static_cast<uint64_t>((d + clock_hz_ - 1) / clock_hz_);
}

bool Timer::centre_aligned() const { return bank_.at(kCr1) & kCmsMask; }

bool Timer::counting() const { return (bank_.at(kCr1) & kCen) && arr_active_ != 0; }

uint64_t Timer::ticks_to_update() const {
  if (centre_aligned()) return down_ ? anchor_count_ : arr_active_ - anchor_count_;
  if (down_) return uint64_t{anchor_count_} + 1;
  // Up from above ARR: on to the counter's maximum, through 0, then to ARR.
  return uint64_t{(arr_active_ - anchor_count_) & mask_} + 1;
}

uint32_t Timer::count_at(uint64_t t) const {
  if (!counting()) return anchor_count_;
  uint64_t ticks = static_cast<uint64_t>(cycle_at(t) - anchor_cycle_) / divider();
  const uint64_t n = ticks_to_update();
  if (ticks < n) {
    const uint32_t step = static_cast<uint32_t>(ticks);
    return (down_ ? anchor_count_ - step : anchor_count_ + step) & mask_;
  }
  // Updates that have not run yet: they load nothing new (else they would
  // have had a deadline), so the counter goes round its steady cycle.
  ticks -= n;
  const uint64_t arr = arr_active_;
  if (!centre_aligned()) {
    const uint64_t p = ticks % (arr + 1);
    return static_cast<uint32_t>(down_ ? arr - p : p);
  }
  const uint64_t p = ticks % (2 * arr);
  const uint64_t rising = p <= arr ? p : 2 * arr - p;  // from 0 going up
  return static_cast<uint32_t>(down_ ? rising : arr - rising);
}

bool Timer::update_observable() const {
  if (!counting()) return false;
  const uint32_t cr1 = bank_.at(kCr1);
  if (cr1 & kUdis) return false;             // no update event: the counter just wraps
  if (cr1 & (kOpm | kCmsMask)) return true;  // stops; turns CR1.DIR
  if (!(bank_.at(kSr) & kUif) || (bank_.at(kDier) & kUie)) return true;
  return psc_active_ != bank_.at(kPsc) || arr_active_ != bank_.at(kArr);
}

uint64_t Timer::next_event_ps() const {
  if (!update_observable()) return kNever;
  return time_of(anchor_cycle_ + static_cast<int64_t>(ticks_to_update() * divider()));
}

void Timer::run_until(uint64_t now_ps) {
  const int64_t now = cycle_at(now_ps);
  bool skipped = false;
  while (counting()) {
    const int64_t due = anchor_cycle_ + static_cast<int64_t>(ticks_to_update() * divider());
    if (due > now) break;
    overflow(due);
    if (!skipped && counting()) {
      // Later updates before now repeat this one: skip whole counter cycles.
      const uint64_t cycle_ticks =
          centre_aligned() ? 2 * uint64_t{arr_active_} : uint64_t{arr_active_} + 1;
      const uint64_t span = cycle_ticks * divider();
      anchor_cycle_ +=
          static_cast<int64_t>(static_cast<uint64_t>(now - anchor_cycle_) / span * span);
      skipped = true;
    }
  }
}

void Timer::rebase(uint64_t t) {
  run_until(t);
  const int64_t now = cycle_at(t);
  if (!counting()) {
    anchor_cycle_ = now;  // the prescaler starts from 0 when counting resumes
    return;
  }
  const uint64_t ticks = static_cast<uint64_t>(now - anchor_cycle_) / divider();
  anchor_count_ = count_at(t);
  anchor_cycle_ += static_cast<int64_t>(ticks * divider());
  bank_.at(kCnt) = anchor_count_;
}

void Timer::overflow(int64_t cycle) {
  const uint32_t cr1 = bank_.at(kCr1);
  const bool event = !(cr1 & kUdis);
  const uint32_t top = arr_active_;
  if (event) load_shadows();
  anchor_cycle_ = cycle;
  if (!centre_aligned()) {
    anchor_count_ = down_ ? arr_active_ : 0;
  } else {
    anchor_count_ = down_ ? 0 : top;
    down_ = !down_;
  }
  settle_direction();
  bank_.at(kCnt) = anchor_count_;
  if (!event) return;
  if (cr1 & kOpm) bank_.at(kCr1) &= ~kCen;
  raise(kUif);
}

void Timer::generate_update() {
  const uint32_t cr1 = bank_.at(kCr1);
  // The counter and the prescaler restart even with UDIS; the shadow
  // registers load only with an update event.
  anchor_cycle_ = cycle_at(soc_.now_ps());
  if (!(cr1 & kUdis)) load_shadows();
  if (centre_aligned()) down_ = false;
  anchor_count_ = down_ ? arr_active_ : 0;
  settle_direction();
  bank_.at(kCnt) = anchor_count_;
  if (!(cr1 & (kUdis | kUrs))) raise(kUif);  // URS: only overflow sets UIF
}

void Timer::load_shadows() {
  psc_active_ = bank_.at(kPsc);
  arr_active_ = bank_.at(kArr);
}

void Timer::settle_direction() {
  if (!centre_aligned()) return;
  if (!down_ && anchor_count_ >= arr_active_)
    down_ = true;
  else if (down_ && anchor_count_ == 0)
    down_ = false;
  uint32_t& cr1 = bank_.at(kCr1);
  cr1 = down_ ? cr1 | kDir : cr1 & ~kDir;
}

void Timer::raise(uint32_t flags) {
  if (!flags) return;
  bank_.at(kSr) |= flags;
  if (flags & bank_.at(kDier) & kIrqFlags) soc_.pend_exception(16 + irq_);
}

uint32_t Timer::read_cnt(uint32_t) { return count_at(soc_.now_ps()); }

void Timer::write_cr1(uint32_t before, uint32_t) {
  uint32_t& cr1 = bank_.at(kCr1);
  if (centre_aligned()) {
    cr1 = (cr1 & ~kDir) | (before & kDir);  // read-only: follows the counter
    settle_direction();
  } else {
    down_ = cr1 & kDir;
  }
}

void Timer::write_smcr(uint32_t, uint32_t) {
  if (bank_.at(kSmcr) & (kSmsMask | kEce))
    report_once(std::string(name()) +
                ": slave mode and external clock are not simulated; the counter runs on the "
                "internal clock");
}

void Timer::write_dier(uint32_t before, uint32_t) {
  const uint32_t enabled = bank_.at(kDier) & ~before & kIrqFlags;
  if (enabled & bank_.at(kSr)) soc_.pend_exception(16 + irq_);
}

void Timer::write_sr(uint32_t before, uint32_t written) {
  bank_.at(kSr) = before & (written | ~kSrFlags);
}

void Timer::write_egr(uint32_t, uint32_t written) {
  if (written & kUg) generate_update();
  raise(written & kEgrFlags);  // CCxG sets CCxIF, TG sets TIF
}

void Timer::write_cnt(uint32_t, uint32_t) {
  anchor_count_ = bank_.at(kCnt);
  settle_direction();
}

void Timer::write_arr(uint32_t, uint32_t) {
  if (bank_.at(kCr1) & kArpe) return;  // takes effect at the next update
  arr_active_ = bank_.at(kArr);
  settle_direction();
}

void Timer::write_or(uint32_t, uint32_t) { bank_.at(kOr) &= instance_.or_writable; }

void Timer::clocks_changed() {
  const uint32_t hz = timer_hz();
  if (hz == clock_hz_) return;
  const uint64_t now = soc_.now_ps();
  rebase(now);
  // Count the prescaler phase already run in cycles of the new clock.
  const int64_t phase = cycle_at(now) - anchor_cycle_;
  origin_ps_ = now;
  clock_hz_ = hz;
  anchor_cycle_ = -phase;
  soc_.reschedule();
}

void Timer::dump(RegisterDump& out) const {
  const std::size_t first = out.size();
  bank_.dump(name(), out);
  const std::string cnt = std::string(name()) + ".CNT";
  for (std::size_t i = first; i < out.size(); ++i)
    if (out[i].first == cnt) out[i].second = count_at(soc_.now_ps());
}

void Timer::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
