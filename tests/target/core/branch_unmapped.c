// A branch to 0x30000000, where the F411 has nothing: the instruction fetch
// fails (BusFault IBUSERR), escalated to HardFault since BusFault is off;
// the handler is an endless loop, so the simulator must report the halt.
#include <stdint.h>

__attribute__((naked)) void HardFault_Handler(void) { __asm__ volatile("b ."); }

__attribute__((naked, noreturn)) static void branch_to_nothing(void) {
  __asm__ volatile(
      "ldr r0, =0x30000001\n\t"
      "bx  r0\n\t"
      ".ltorg");
}

int main(void) { branch_to_nothing(); }
