// System calls for newlib: every descriptor is the console.
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#undef errno
extern int errno;

extern int __io_putchar(int ch);
extern int __io_getchar(void) __attribute__((weak));

char *__env[1] = {0};
char **environ = __env;

int _getpid(void) { return 1; }

int _kill(int pid, int sig) {
  (void)pid;
  (void)sig;
  errno = EINVAL;
  return -1;
}

void _exit(int status) {
  (void)status;
  while (1) {
  }
}

__attribute__((weak)) int _read(int file, char *ptr, int len) {
  (void)file;
  for (int DataIdx = 0; DataIdx < len; DataIdx++) {
    // No input hook on this board: read zeros.
    *ptr++ = (char)(__io_getchar ? __io_getchar() : 0);
  }
  return len;
}

__attribute__((weak)) int _write(int file, char *ptr, int len) {
  (void)file;
  for (int DataIdx = 0; DataIdx < len; DataIdx++) {
    __io_putchar((uint8_t)*ptr++);
  }
  return len;
}

int _close(int file) {
  (void)file;
  return -1;
}

int _fstat(int file, struct stat *st) {
  (void)file;
  st->st_mode = S_IFCHR;
  return 0;
}

int _isatty(int file) {
  (void)file;
  return 1;
}

int _lseek(int file, int ptr, int dir) {
  (void)file;
  (void)ptr;
  (void)dir;
  return 0;
}
