/*
 * Both accessors funnel into touched(), which reports the first access and then stays silent, even
 * after reset(), because nothing here clears reported_; the accesses themselves have no other
 * effect.
 */
#include "devices/unimplemented.h"

#include <cstdio>

namespace f411 {

void Unimplemented::touched(uint32_t offset, bool is_write) {
  if (reported_) return;
  reported_ = true;
  char line[160];
  std::snprintf(line, sizeof line,
                "%s is not modelled: first %s at offset 0x%03x; reads give 0, writes are ignored",
                name(), is_write ? "write" : "read", offset);
  soc_.report(line);
}

uint32_t Unimplemented::read(uint32_t offset, unsigned) {
  touched(offset, false);
  return 0;
}

void Unimplemented::write(uint32_t offset, uint32_t, unsigned) { touched(offset, true); }

}  // namespace f411
