// Drives the firmware's system calls and heap directly and records what
// they return; ends in abort() with the SysTick counting.
#include <errno.h>
#include <reent.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "stm32f4xx_hal.h"

void* _sbrk(ptrdiff_t incr);
int _write(int file, char* ptr, int len);
int _fstat(int file, struct stat* st);
int _isatty(int file);
int _kill(int pid, int sig);
int _getpid(void);

#define OUT_MAX 64
volatile uint32_t out_bytes[OUT_MAX];  // one byte per word, as sent
volatile uint32_t out_count;

int __io_putchar(int ch) {
  if (out_count < OUT_MAX) out_bytes[out_count] = (uint8_t)ch;
  out_count++;
  return ch;
}

extern uint8_t _estack, _Min_Stack_Size;

volatile uint32_t sbrk_first, sbrk_second, sbrk_exact, sbrk_at_limit, sbrk_over,
    sbrk_over_errno, sbrk_after;
volatile int32_t write_ret[4];  // descriptors 1, 2, 7, then len 0 on 1
volatile uint32_t count_after_writes, count_after_empty;
volatile int32_t fstat_ret[3], isatty_ret[3];
volatile uint32_t fstat_mode[3];
volatile int32_t kill_ret, kill_r_ret, kill_r_errno, getpid_ret;
volatile uint32_t kill_errno;
extern int library_errno __asm__("errno");
volatile uint32_t checks_done;

static char msg_out[] = "out:1\n";
static char msg_err[] = "err:2\r\n";
static char msg_other[] = "seven";

void SysTick_Handler(void) { HAL_IncTick(); }

int main(void) {
  // 1 ms tick on the 16 MHz internal oscillator.
  SysTick->LOAD = 16000u - 1u;
  SysTick->VAL = 0;
  SysTick->CTRL = SysTick_CTRL_CLKSOURCE_Msk | SysTick_CTRL_TICKINT_Msk | SysTick_CTRL_ENABLE_Msk;

  sbrk_first = (uint32_t)_sbrk(0);
  sbrk_second = (uint32_t)_sbrk(0);
  const uint32_t limit = (uint32_t)&_estack - (uint32_t)&_Min_Stack_Size;
  sbrk_exact = (uint32_t)_sbrk((ptrdiff_t)(limit - sbrk_second));
  sbrk_at_limit = (uint32_t)_sbrk(0);
  errno = 0;
  sbrk_over = (uint32_t)_sbrk(1);
  sbrk_over_errno = (uint32_t)errno;
  sbrk_after = (uint32_t)_sbrk(0);

  write_ret[0] = _write(1, msg_out, sizeof msg_out - 1);
  write_ret[1] = _write(2, msg_err, sizeof msg_err - 1);
  write_ret[2] = _write(7, msg_other, sizeof msg_other - 1);
  count_after_writes = out_count;
  write_ret[3] = _write(1, msg_out, 0);
  count_after_empty = out_count;

  static const int fds[3] = {0, 1, 9};
  for (int i = 0; i < 3; i++) {
    struct stat st = {0};
    fstat_ret[i] = _fstat(fds[i], &st);
    fstat_mode[i] = st.st_mode;
    isatty_ret[i] = _isatty(fds[i]);
  }

  // Through the library's reentrant wrapper, which is how errno reaches
  // the application.
  errno = 0;
  kill_r_ret = _kill_r(_REENT, 1, 6);
  kill_r_errno = errno;
  // Called directly, it sets the library's plain errno, the one the
  // reentrant wrapper copies from.
  library_errno = 0;
  kill_ret = _kill(1, 6);
  kill_errno = (uint32_t)library_errno;
  getpid_ret = _getpid();

  checks_done = 1;
  abort();
}
