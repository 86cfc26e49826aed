// Heap for newlib: from the end of .bss up to _Min_Stack_Size below the top
// of RAM.
#include <errno.h>
#include <stddef.h>
#include <stdint.h>

static uint8_t *__sbrk_heap_end = NULL;

void *_sbrk(ptrdiff_t incr) {
  extern uint8_t _end;             // first byte behind .bss
  extern uint8_t _estack;          // top of RAM
  extern uint32_t _Min_Stack_Size;  // stack reserve (absolute symbol)
  const uint32_t stack_limit = (uint32_t)&_estack - (uint32_t)&_Min_Stack_Size;
  const uint8_t *max_heap = (uint8_t *)stack_limit;
  uint8_t *prev_heap_end;

  if (NULL == __sbrk_heap_end) {
    __sbrk_heap_end = &_end;
  }

  // Negative increments are accepted down to _end.
  if ((uintptr_t)__sbrk_heap_end + (uintptr_t)incr > (uintptr_t)max_heap ||
      (incr < 0 && (uintptr_t)(__sbrk_heap_end - &_end) < (uintptr_t)(-incr))) {
    errno = ENOMEM;
    return (void *)-1;
  }

  prev_heap_end = __sbrk_heap_end;
  __sbrk_heap_end += incr;
  return (void *)prev_heap_end;
}
