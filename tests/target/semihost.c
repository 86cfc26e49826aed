/*
 * Turns each output or exit request into a breakpoint trap with the operation in r0 and its
 * argument in r1, which the attached debugger or simulator carries out. Numbers are first
 * formatted into a stack buffer.
 */
#include "semihost.h"

#define SYS_WRITEC 0x03
#define SYS_WRITE0 0x04
#define SYS_EXIT 0x18
#define ADP_STOPPED_APPLICATION_EXIT 0x20026u

static void semihost_call(uint32_t op, const void* arg) {
  register uint32_t r0 __asm__("r0") = op;
  register const void* r1 __asm__("r1") = arg;
  __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
}

void sh_putc(char c) { semihost_call(SYS_WRITEC, &c); }

void sh_puts(const char* s) { semihost_call(SYS_WRITE0, s); }

void sh_put_u32(uint32_t v) {
  char buf[11];
  char* p = buf + sizeof buf;
  *--p = '\0';
  // Digits come out lowest first, so they fill backwards. Testing after the first digit makes 0
  // print as "0"; 4294967295 uses all 11 bytes.
  do {
    *--p = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  sh_puts(p);
}

void sh_put_hex(uint32_t v) {
  char buf[11] = "0x";
  for (int i = 0; i < 8; i++) buf[2 + i] = "0123456789abcdef"[(v >> (28 - 4 * i)) & 0xF];
  buf[10] = '\0';
  sh_puts(buf);
}

void sh_exit(int code) {
  // Code 0 is the plain reason; any other code goes in a {reason, code} block.
  static uint32_t block[2];
  if (code == 0) {
    semihost_call(SYS_EXIT, (const void*)ADP_STOPPED_APPLICATION_EXIT);
  } else {
    block[0] = ADP_STOPPED_APPLICATION_EXIT;
    block[1] = (uint32_t)code;
    semihost_call(SYS_EXIT, block);
  }
  for (;;) {
  }
}
