// The timers of the STM32F411: TIM1 (advanced control, APB2), TIM2-TIM5
// (general purpose, APB1; TIM2 and TIM5 with a 32-bit counter), TIM9 (two
// channels, APB2), TIM10 and TIM11 (one channel, APB2). Each instance has
// the registers, flags and interrupt lines of its kind (one table per kind).
//
// The counter is computed from time, not stepped: it is anchored at a timer
// clock cycle where it had a known value with the prescaler phase at 0, and
// the device's deadline is the next tick at which something a program or
// the board can see happens: an update event, a compare match of a channel
// whose flag, interrupt, DMA request, output pin or trigger output someone
// sees, a dead-time delayed output edge. Everything else is computed when
// it is read (update_observable()).
//
// Supported: up, down and centre-aligned counting; update events with ARR,
// PSC and CCRx preload, UDIS, URS, one-pulse mode, TIM1's repetition
// counter; UG/CCxG/TG/COMG/BG. Output compare modes (frozen, active or
// inactive on match, toggle, forced, PWM 1 and 2) drive OCxREF, which goes
// through CCxP and CCxE (TIM1: CCxNP/CCxNE complementary outputs, MOE, OSSI,
// OISx, dead-time, break input and AOE) to the pins of the channel in their
// alternate function. Input capture from pin edges on TIx or the paired
// TIy, with edge polarity and the capture prescaler (filters are ignored:
// edges count at once); with CR2.TI1S, TI1 is the XOR of the CH1-CH3 pins.
// Master mode TRGO (reset, enable, update, compare pulse, OCxREF) to other
// timers' ITRx; slave modes reset, gated, trigger
// and external clock mode 1 on ITRx, TI1F_ED, TI1FP1 and TI2FP2. DMA
// requests go to on_dma_request by their name in the DMA request table.
// Encoder modes 1-3 count TI1FP1/TI2FP2 edges up or down (the prescaler is
// not used). TIM1's CCPC preloads CCxE/CCxNE/OCxM of channels 1-3 until a
// commutation (COMG, or TRGI with CCUS). The ETR pin (TIM1 PA12, TIM2
// PA0/PA5/PA15, TIM3 PD2; TIM4's PE0 is not bonded out) with ETP and ETPS:
// external clock mode 2 and the ETRF trigger. Captures from TRC take the
// trigger input's rising edges.
// The prescaler phase restarts when the counter starts (CEN set, gate
// open). A clock change re-anchors the counter, keeping the phase.
// While the debugger holds the core simulated time stops, so every timer is
// frozen then, whatever DBGMCU's freeze bits say.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/gpio.h"
#include "regbank.h"

namespace f411 {

class Timer : public Device {
 public:
  static constexpr uint32_t kCr1 = 0x00, kCr2 = 0x04, kSmcr = 0x08, kDier = 0x0C, kSr = 0x10,
                            kEgr = 0x14, kCcmr1 = 0x18, kCcmr2 = 0x1C, kCcer = 0x20, kCnt = 0x24,
                            kPsc = 0x28, kArr = 0x2C, kRcr = 0x30, kCcr1 = 0x34, kCcr2 = 0x38,
                            kCcr3 = 0x3C, kCcr4 = 0x40, kBdtr = 0x44, kDcr = 0x48, kDmar = 0x4C,
                            kOr = 0x50;

  enum class Kind { kAdvanced, kGeneral, kTwoChannel, kOneChannel };

  // Any of "TIM1".."TIM5", "TIM9".."TIM11", with its width, clock and lines.
  Timer(Soc& soc, const char* name);
  // A general-purpose timer "TIM2".."TIM5" with this width and NVIC line.
  Timer(Soc& soc, const char* name, bool is_32bit, int irq);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override;
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void clocks_changed() override;
  void dump(RegisterDump& out) const override;

  // CNT now, without side effects.
  uint32_t counter() const { return count_at(soc_.now_ps()); }
  Kind kind() const;

  // ---- wiring ----
  // The ports whose pins carry the timer's channels (by their letter).
  void attach_port(Gpio& port);
  // ITRx of this timer is `master`'s trigger output.
  void connect_trigger(int itr, Timer& master);
  // Connects every timer's ITR inputs to the others as the chip does.
  static void connect_triggers(const std::vector<Timer*>& timers);
  // A pin in alternate function `af` changed level (Gpio::on_alternate_input).
  void pin_input(char port, int pin, int af, bool level);
  // A port's pin configuration changed (Gpio::on_config_change).
  void pins_reconfigured();
  // A DMA request, by its name in the DMA request table ("TIM2_UP", "TIM2_CH1").
  std::function<void(const char* request)> on_dma_request;
  // Another peripheral (the ADC's triggers) watching OC1REF-OC4REF (signal
  // 0-3) or TRGO (kOutputTrgo): whether it watches a signal, and each of
  // its edges with the time of the edge. Call output_watch_changed() around
  // a change of what is watched.
  static constexpr int kOutputTrgo = 4;
  std::function<bool(int signal)> output_watched;
  std::function<void(int signal, bool level, uint64_t at_ps)> on_output_edge;
  void output_watch_changed() { resync(); }
  // The internal clocks the option register can put on a channel input in
  // place of its pin (TIM5 TI4: LSI or LSE; TIM11 TI1: HSE_RTC), in Hz, 0
  // while one does not run. Call internal_clocks_changed() when one starts
  // or stops.
  enum class InternalClock { kLsi, kLse, kHseRtc };
  std::function<uint32_t(InternalClock)> internal_clock_hz;
  void internal_clocks_changed();

  // Pin signals of a timer: CH1-CH4, CH1N-CH3N, BKIN.
  static constexpr int kSignalCh1 = 0, kSignalCh1n = 4, kSignalBkin = 7, kSignalEtr = 8;
  struct PinRoute {
    int signal;
    char port;
    int pin;
  };

 private:
  struct Instance;
  static const Instance& instance(const char* name);
  Timer(Soc& soc, const Instance& inst, bool is_32bit, int irq);

  // Register hooks.
  uint32_t read_cnt(uint32_t stored);
  uint32_t read_sr(uint32_t stored);
  uint32_t read_dmar(uint32_t stored);
  void write_cr1(uint32_t before, uint32_t written);
  void write_cr2(uint32_t before, uint32_t written);
  void write_smcr(uint32_t before, uint32_t written);
  void write_dier(uint32_t before, uint32_t written);
  void write_sr(uint32_t before, uint32_t written);
  void write_egr(uint32_t before, uint32_t written);
  void write_ccmr(uint32_t before, uint32_t written);
  void write_cnt(uint32_t before, uint32_t written);
  void write_arr(uint32_t before, uint32_t written);
  template <int kChannel>
  uint32_t read_ccr(uint32_t stored);
  template <int kChannel>
  void write_ccr(uint32_t before, uint32_t written);
  void write_bdtr(uint32_t before, uint32_t written);
  void write_dcr(uint32_t before, uint32_t written);
  void write_dmar(uint32_t before, uint32_t written);
  void write_or(uint32_t before, uint32_t written);
  // DMAR: the register a burst access reaches, and the burst moves on.
  uint32_t burst_offset();

  // ---- counter ----
  uint32_t timer_hz() const;
  // Timer clock cycles since origin_ps_ at time t, and back.
  int64_t cycle_at(uint64_t t) const;
  uint64_t time_of(int64_t cycle) const;
  bool centre_aligned() const;
  // Counting edges: external clock mode 1 or 2.
  bool external_clock() const;
  // One edge of the external clock (after the ETR prescaler).
  void external_tick();
  // The ETR pin's level changed.
  void etr_input(bool level);
  bool encoder() const;
  void encoder_edge(int ti);
  // Counting on the timer clock: enabled, gate open, ARR not 0.
  bool counting() const;
  uint64_t divider() const { return uint64_t{psc_active_} + 1; }
  // Counter ticks from the anchor to the next overflow or underflow.
  uint64_t ticks_to_update() const;
  // Ticks from the anchor until the counter next takes value v, up to the
  // next overflow or underflow (0: not before it).
  uint64_t ticks_to_value(uint32_t v) const;
  // Centre-aligned: whether a match the counter reaches at `cnt` sets CCxIF
  // (CMS 1: counting down only, 2: up only, 3: both); always when
  // edge-aligned.
  bool match_flags(uint32_t cnt) const;
  // Centre-aligned, in the counter's steady cycle: ticks from the anchor to
  // the first match at v that sets CCxIF (0: none).
  uint64_t centre_flag_ticks(uint32_t v) const;
  uint32_t count_at(uint64_t t) const;
  // Whole counter ticks from the anchor to t.
  uint64_t ticks_since_anchor(uint64_t t) const;
  // Whether the next overflow changes anything a program can see.
  bool update_observable() const;
  // Later overflows repeat the last one exactly (catch-up may skip them).
  bool updates_repeat() const;
  // CCxIF of matches between the anchor and t that had no event of their
  // own: nothing but the flag sees them.
  uint32_t lazy_flags(uint64_t t) const;
  bool lazy_flag(int ch) const;
  // Ticks from the anchor to the next observable event (0: none).
  uint64_t next_event_ticks() const;
  // Runs due events, then moves the anchor to the last tick before t.
  void rebase(uint64_t t);
  // The counter makes k ticks (k <= ticks_to_update()) ending at `cycle`.
  void step(uint64_t k, int64_t cycle);
  // Overflow or underflow at this cycle.
  void overflow(int64_t cycle);
  // What an update event does besides loading the shadows; `request`: it
  // sets UIF and makes its DMA requests (not for UG with URS).
  void update_event(bool request);
  void generate_update();
  void load_shadows();
  void settle_direction();
  bool counting_up() const { return !down_; }

  // ---- channels ----
  unsigned ccmr_field(int ch) const;  // the channel's 8 bits of CCMRx
  unsigned cc_select(int ch) const { return ccmr_field(ch) & 3; }
  // OCxM in force (with CR2.CCPC: as of the last commutation).
  unsigned oc_mode(int ch) const;
  // CCER as the outputs see it (CCPC: enables as of the last commutation).
  uint32_t ccer_outputs() const;
  bool commutation_preload() const;
  void take_commutation();
  void commutation_event();
  bool is_output(int ch) const { return ch < channels_ && cc_select(ch) == 0; }
  bool match_observable(int ch) const;
  bool ref_observed(int ch) const;
  // Counter value `cnt` reached: matches, PWM levels.
  void compare(uint32_t cnt);
  // The output mode's action at a match; `flag`: CCxIF and what comes with
  // it (interrupt, DMA request, TRGO compare pulse).
  void match(int ch, bool flag);
  // Recomputes levels that follow the counter or the mode (PWM, forced).
  void settle_refs();
  bool pwm_level(int ch, uint32_t cnt) const;
  void capture(int ch);
  // A capture edge, through the capture prescaler.
  void count_capture(int ch);
  // A channel captures from TRC, the trigger input.
  bool trc_capture() const;
  // This timer's trigger input is `master`'s TRGO and something uses it.
  bool listens(const Timer& master) const;
  // The trigger input takes its source's present level.
  void sync_trigger_input();
  void ti_edge(int ti, bool rising);
  // The input the option register gives an internal clock (-1: none), and
  // that clock's frequency (0: not running).
  int internal_ti() const;
  uint32_t internal_source_hz() const;
  // Channel ch is enabled and captures from TIti (directly or paired).
  bool captures_from(int ch, int ti) const;
  // Edges of the internal clock: k-th at k / (2 f) s, rising for even k.
  // Captures count the edges up to the one at now, under the configuration
  // in force; the next event is the edge at which a channel captures.
  void count_internal_edges(uint64_t now);
  void schedule_internal_edge();
  void internal_capture_edge();
  void cc_event(int ch);

  // ---- outputs ----
  // The pin levels of every output from the REFs and CCER/BDTR.
  void drive_outputs();
  // The pins follow the present output levels.
  void push_outputs();
  std::optional<bool> output_level(int signal) const;
  void drive_signal(int signal, std::optional<bool> level);
  bool routed(int signal) const;
  uint64_t dead_time_ps() const;
  void run_dead_time(uint64_t now);
  void break_event();
  bool break_input_active() const;

  // ---- triggers ----
  bool trgo_level() const;
  bool trgo_listened() const;
  void trgo_pulse();
  void trgo_settle();
  // This timer's TRGO changed or pulsed: tell the slaves listening to it.
  void emit_trgo(bool rising);
  void itr_input(const Timer& master, bool rising, uint64_t at);
  void trigger(bool rising);
  unsigned slave_mode() const;
  unsigned master_mode() const;
  unsigned trigger_select() const;
  void trigger_event();

  // ---- common ----
  // Sets SR flags and pends the lines of the enabled ones.
  void raise(uint32_t flags);
  void pend(uint32_t flags);
  void dma(int request);
  // Time of the event being processed (an edge inside a catch-up), else now.
  uint64_t event_ps() const { return event_ps_ != kNever ? event_ps_ : soc_.now_ps(); }
  void report_once(const std::string& message);
  // After a change: outputs follow and the board hears of a moved deadline.
  void settle(uint64_t next_before);
  // Catches up to now and settles (another device needs the present state).
  void resync();
  // A register's stored value; 0 for one this kind of timer lacks.
  uint32_t reg(uint32_t offset) const;

  static constexpr std::size_t kRegs = 21;
  using Table = std::array<RegSpec<Timer>, kRegs>;
  static const Table& table(Kind kind, bool is_32bit);

  const Instance& inst_;
  RegBank<Timer, kRegs> bank_;
  uint32_t present_ = 0;  // registers of this kind, one bit per word offset
  const uint32_t mask_;   // counter width
  const int irq_up_, irq_cc_, irq_trg_, irq_brk_;
  const int channels_;
  std::array<std::string, 7> dma_names_;
  std::array<Gpio*, 4> ports_{};  // A, B, C, D
  std::array<Timer*, 4> masters_{};
  std::vector<Timer*> slaves_;

  uint32_t clock_hz_;       // timer clock the cycles count
  uint64_t origin_ps_ = 0;  // time of cycle 0
  int64_t anchor_cycle_ = 0;
  uint32_t anchor_count_ = 0;  // CNT at anchor_cycle_; CNT itself while not counting
  bool down_ = false;          // counting down
  uint32_t psc_active_ = 0;    // shadow registers
  uint32_t arr_active_;
  uint32_t rep_count_ = 0;  // repetition down-counter
  uint32_t psc_phase_ = 0;  // external clock: edges since the last tick
  std::array<uint32_t, 4> ccr_active_{};
  std::array<bool, 4> ref_{};     // OCxREF
  std::array<bool, 4> ti_{};      // TIx input levels
  std::array<bool, 4> ch_pin_{};  // the CHx pins' levels (TI1S: TI1 is CH1^CH2^CH3)
  bool ti_level(int ti) const;
  std::array<uint8_t, 4> ic_count_{};  // captures prescaled away
  bool trgi_ = false;                  // the slave's trigger input level
  bool trgo_ = false;                  // the level last sent to the slaves
  bool break_active_ = false;          // the break input level is active
  std::optional<bool> bkin_;
  std::array<bool, 4> watched_ref_{};  // OCxREF as on_output_edge last heard it
  bool etr_ = false;                   // ETR's pin level
  uint32_t etr_count_ =
      0;  // ETRP rising edges prescaled away           // BKIN's pin level, once routed
  // Pin outputs: their active level before polarity (CHx, CHxN) and what
  // the pins were last told.
  std::array<bool, 7> active_{};
  uint32_t com_ccer_ = 0;  // CCER and OCxM loaded by the last COM
  std::array<uint8_t, 3> com_ocm_{};
  std::array<std::optional<bool>, 8> driven_{};
  std::array<uint64_t, 7> dead_until_{};  // an output waits for its dead time
  uint32_t dmar_index_ = 0;
  uint64_t event_ps_ = kNever;
  uint32_t internal_hz_ = 0;  // the internal clock on internal_ti() as the edges count it
  uint64_t internal_k_ = 0;   // its last edge counted
  uint64_t internal_edge_k_ = 0, internal_edge_ps_ = kNever;  // the next capturing edge
  int depth_ = 0;         // nested trigger inputs (chains of timers)
  bool syncing_ = false;  // reading a master's level: its edges are not triggers
  std::set<std::string> reported_;
};

}  // namespace f411
