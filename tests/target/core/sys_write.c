// SYS_WRITE (semihosting 0x05) with buffers that run past the end of
// readable memory; each call's result (bytes not written) is kept in
// sys_write_result, in the order of the table.
#include <stdint.h>

#include "semihost.h"

#define SYS_WRITE 0x05u
#define FLASH_END 0x08080000u

static const char hello[] = "hello\n";

struct sys_write_case {
  uint32_t buffer, length;
};

static const struct sys_write_case cases[] = {
    {0, 6},                        // hello, all of it
    {FLASH_END - 4, 4},            // the last word of flash
    {FLASH_END - 4, 0xFFFFFFFFu},  // the last word of flash, then nothing readable
    {0x60000000u, 0xFFFFFFFFu},    // nothing mapped there
    {0xFFFFFFF8u, 16},             // wraps past the top of the address space
    {0, 0},                        // empty
};

#define CASE_COUNT (sizeof cases / sizeof cases[0])

volatile uint32_t sys_write_result[CASE_COUNT];
volatile uint32_t sys_write_done;

static uint32_t sys_write(uint32_t buffer, uint32_t length) {
  static uint32_t block[3];
  block[0] = 1;  // stdout
  block[1] = buffer;
  block[2] = length;
  register uint32_t r0 __asm__("r0") = SYS_WRITE;
  register const void* r1 __asm__("r1") = block;
  __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

int main(void) {
  for (uint32_t i = 0; i < CASE_COUNT; i++) {
    const uint32_t buffer = cases[i].buffer ? cases[i].buffer : (uint32_t)(uintptr_t)hello;
    sys_write_result[i] = sys_write(buffer, cases[i].length);
  }
  sys_write_done = CASE_COUNT;
  sh_exit(0);
}
