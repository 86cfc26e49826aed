// Calls count_loop and count_loop_twice (profile_loop.S) once per entry of
// profile_args. With PROFILE_SYSTICK=1 SysTick interrupts every 1000 cycles
// meanwhile, and the arguments are large enough for many interrupts to land
// inside the calls.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define PROFILE_ARGS 5

uint32_t count_loop(uint32_t n);
uint32_t count_loop_twice(uint32_t n);

#if PROFILE_SYSTICK
const uint32_t profile_args[PROFILE_ARGS] = {500, 0, 3000, 70, 2000};
#else
const uint32_t profile_args[PROFILE_ARGS] = {5, 0, 100, 7, 20};
#endif
const volatile uint32_t profile_arg_count = PROFILE_ARGS;
volatile uint32_t profile_sum;  // sum of the results: 2 * sum of the arguments
volatile uint32_t ms_ticks;

void SysTick_Handler(void) {
  // Some work of its own, so that counting it would show.
  for (volatile int i = 0; i < 10; i++) {
  }
  ms_ticks++;
}

int main(void) {
#if PROFILE_SYSTICK
  systick_start(999);
#endif
  for (uint32_t i = 0; i < profile_arg_count; i++) profile_sum += count_loop(profile_args[i]);
  for (uint32_t i = 0; i < profile_arg_count; i++) profile_sum += count_loop_twice(profile_args[i]);
  SYST_CSR = 0;
  return 0;
}
