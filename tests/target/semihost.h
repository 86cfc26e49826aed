// ARM semihosting (bkpt 0xab): how test images report to the simulator.
#pragma once

#include <stdint.h>

void sh_putc(char c);
void sh_puts(const char* s);
void sh_put_u32(uint32_t v);  // decimal
void sh_put_hex(uint32_t v);  // 0x%08x
// SYS_EXIT with this status; does not return.
__attribute__((noreturn)) void sh_exit(int code);
