// Code for single steps: the IT blocks of it_blocks.S, then a double
// division, which on the single-precision FPU is libgcc's __aeabi_ddiv
// (soft-double code full of IT blocks).
#include <stdint.h>

int it_blocks(int r0);

volatile int32_t it_result;
volatile double dividend = 1.0, divisor = 3.0, quotient;

int main(void) {
  it_result = it_blocks(1);
  quotient = dividend / divisor;
  return 0;
}
