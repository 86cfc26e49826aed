// Each address of `targets` (the host fills the table in flash before the
// run; 0 ends it) read and then written, first with every peripheral clock
// off as after reset, then with all of them on.
#include "sys.h"

#define MAX_TARGETS 64

__attribute__((section(".rodata.targets"))) const volatile uint32_t targets[MAX_TARGETS] = {0};
volatile uint32_t passes;

static void touch_all(void) {
  for (unsigned i = 0; i < MAX_TARGETS && targets[i]; ++i) {
    volatile uint32_t* reg = (volatile uint32_t*)targets[i];
    (void)*reg;
    *reg = 0;
  }
  ++passes;
}

int main(void) {
  touch_all();
  SREG32(RCC_BASE_ + 0x30) = 0xFFFFFFFFu;  // AHB1ENR
  SREG32(RCC_BASE_ + 0x34) = 0xFFFFFFFFu;  // AHB2ENR
  S_RCC_APB1ENR = 0xFFFFFFFFu;
  S_RCC_APB2ENR = 0xFFFFFFFFu;
  (void)S_RCC_APB2ENR;
  touch_all();
  return 0;
}
