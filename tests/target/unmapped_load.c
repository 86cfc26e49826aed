// A load from an address where the F411 has nothing (the external memory
// controller window of bigger STM32s). The BusFault escalates to HardFault,
// whose handler is an endless loop: the simulator must report the halt.
#include <stdint.h>

// Volatile: read at run time, so the image keeps it for the test to read.
const volatile uint32_t fault_address = 0x60000040u;
volatile uint32_t loaded;

__attribute__((naked)) void HardFault_Handler(void) { __asm__ volatile("b ."); }

int main(void) {
  loaded = *(volatile const uint32_t*)fault_address;
  return 0;
}
