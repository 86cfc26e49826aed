// Benchmark load: a small pre-emptive kernel at 84 MHz. SysTick every 1 ms
// wakes the tasks; PendSV switches between them (r4-r11 and, for a task with
// a floating-point frame, s16-s31 saved on its own process stack).
//   control  every tick: an integer filter step (highest priority)
//   filter   every 4 ms: a 32-tap float FIR over 512 samples (about 1.8 ms),
//            pre-empted by control at each tick it spans
//   idle     polls a flag that SysTick sets when a task wakes, then yields
// Before the kernel starts, main computes the FIR once undisturbed; each later
// pass compares with it (fir_mismatches counts a context lost to a switch).
#include <stdint.h>

#include "../board.h"
#include "../regs.h"

#define SCB_SHPR3 REG32(0xE000ED20)
#define ICSR_PENDSVSET (1u << 28)
#define SHPR3_PENDSV_LOWEST (0xFFu << 16)
#define SHPR3_SYSTICK_HIGH (0x80u << 24)
#define XPSR_THUMB (1u << 24)
#define EXC_RETURN_THREAD_PSP 0xFFFFFFFDu
#define CONTROL_SPSEL (1u << 1)

enum { kIdle, kFilter, kControl, kTasks };  // by rising priority
#define FILTER_PERIOD_MS 4u
#define TAPS 32
#define SAMPLES 512

volatile uint32_t ms_ticks;
volatile uint32_t task_ready_flag;  // a task woke while idle ran
volatile uint32_t control_runs, filter_runs, fir_mismatches, context_switches;
volatile uint32_t filter_preemptions;  // switches away from filter while it was ready
volatile uint32_t control_state;
volatile float fir_last;

struct Task {
  uint32_t* sp;    // saved process stack pointer
  uint32_t wake;   // tick at which it becomes ready
  uint32_t ready;  // 1: may run
};
static struct Task tasks[kTasks];
static uint32_t current = kIdle;
static uint32_t control_stack[256] __attribute__((aligned(8)));
static uint32_t filter_stack[512] __attribute__((aligned(8)));
static uint32_t idle_stack[256] __attribute__((aligned(8)));

static float samples[SAMPLES + TAPS];
static float taps[TAPS];
static float fir_reference;

__attribute__((noinline)) static float fir(void) {
  float sum = 0.0f;
  for (int n = 0; n < SAMPLES; ++n) {
    float y = 0.0f;
    for (int k = 0; k < TAPS; ++k) y += taps[k] * samples[n + k];
    sum += y * (1.0f / SAMPLES);
  }
  return sum;
}

// The highest-priority ready task (idle always is).
static uint32_t pick(void) {
  if (tasks[kControl].ready) return kControl;
  if (tasks[kFilter].ready) return kFilter;
  return kIdle;
}

// Called by PendSV with the outgoing task's saved stack pointer; returns the
// incoming one's.
uint32_t* switch_context(uint32_t* sp) {
  tasks[current].sp = sp;
  if (current == kFilter && tasks[kFilter].ready) filter_preemptions++;
  current = pick();
  context_switches++;
  return tasks[current].sp;
}

__attribute__((naked)) void PendSV_Handler(void) {
  __asm__ volatile(
      "mrs r0, psp\n\t"
      "tst lr, #0x10\n\t"
      "it eq\n\t"
      "vstmdbeq r0!, {s16-s31}\n\t"
      "stmdb r0!, {r4-r11, lr}\n\t"
      "bl switch_context\n\t"
      "ldmia r0!, {r4-r11, lr}\n\t"
      "tst lr, #0x10\n\t"
      "it eq\n\t"
      "vldmiaeq r0!, {s16-s31}\n\t"
      "msr psp, r0\n\t"
      "bx lr\n\t");
}

void SysTick_Handler(void) {
  const uint32_t now = ++ms_ticks;
  int woke = 0;
  for (uint32_t t = kIdle + 1; t < kTasks; ++t) {
    if (!tasks[t].ready && now >= tasks[t].wake) {
      tasks[t].ready = 1;
      woke = 1;
    }
  }
  if (!woke) return;
  // Idle notices by itself; a worker is pre-empted by a higher one.
  if (current == kIdle)
    task_ready_flag = 1;
  else if (pick() > current)
    SCB_ICSR = ICSR_PENDSVSET;
}

static void yield(void) {
  SCB_ICSR = ICSR_PENDSVSET;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
}

static void sleep_until(uint32_t tick) {
  __asm__ volatile("cpsid i" ::: "memory");
  tasks[current].wake = tick;
  tasks[current].ready = 0;
  __asm__ volatile("cpsie i" ::: "memory");
  yield();
}

static void control_task(void) {
  uint32_t next = ms_ticks + 1;
  for (;;) {
    uint32_t s = control_state;
    for (int k = 0; k < 1000; ++k) s = (s * 1103515245u + 12345u) ^ (s >> 13);
    control_state = s;
    control_runs++;
    sleep_until(next);
    next += 1;
  }
}

static void filter_task(void) {
  uint32_t next = ms_ticks + FILTER_PERIOD_MS;
  for (;;) {
    const float y = fir();
    if (y != fir_reference) fir_mismatches++;
    fir_last = y;
    filter_runs++;
    sleep_until(next);
    next += FILTER_PERIOD_MS;
  }
}

// A first entry through PendSV's return: the software-saved registers, then
// the exception frame that starts `entry` in Thread mode.
static uint32_t* initial_frame(uint32_t* top, void (*entry)(void)) {
  uint32_t* sp = top - 17;
  for (int r = 0; r < 8; ++r) sp[r] = 0;  // r4-r11
  sp[8] = EXC_RETURN_THREAD_PSP;          // basic frame, Thread mode on PSP
  uint32_t* frame = sp + 9;               // r0-r3, r12, lr, pc, xPSR
  for (int r = 0; r < 6; ++r) frame[r] = 0;
  frame[6] = (uint32_t)entry & ~1u;
  frame[7] = XPSR_THUMB;
  return sp;
}

int main(void) {
  clock_84mhz();
  for (int k = 0; k < TAPS; ++k) taps[k] = (float)(k + 1) / (TAPS * (TAPS + 1) / 2);
  for (int n = 0; n < SAMPLES + TAPS; ++n) samples[n] = (float)((n * 37) % 101) / 50.0f - 1.0f;
  fir_reference = fir();

  tasks[kIdle].ready = 1;
  tasks[kControl].sp = initial_frame(control_stack + 256, control_task);
  tasks[kControl].ready = 1;
  tasks[kFilter].sp = initial_frame(filter_stack + 512, filter_task);
  tasks[kFilter].ready = 1;
  SCB_SHPR3 = SHPR3_SYSTICK_HIGH | SHPR3_PENDSV_LOWEST;

  // main goes on as the idle task, on the process stack.
  __asm__ volatile(
      "msr psp, %0\n\t"
      "msr control, %1\n\t"
      "isb" ::"r"(idle_stack + 256),
      "r"(CONTROL_SPSEL)
      : "memory");
  systick_start(HCLK_84MHZ / 1000 - 1);
  yield();
  for (;;) {
    while (!task_ready_flag) {
    }
    task_ready_flag = 0;
    yield();
  }
}
