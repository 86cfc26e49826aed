// Semihosting: the operations an image requests with `bkpt 0xab` (R0 the
// operation, R1 its argument), as a debug probe's host would answer them.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <functional>
#include <string>

namespace f411 {

class Semihosting {
 public:
  // What the board does next: write `value` to R0 and resume after the
  // BKPT, or end the run with `value` as the exit code.
  struct Result {
    bool exit = false;
    uint32_t value = 0;
  };
  // Performs operation `op` with argument `arg`, reading guest memory
  // through the emulator; `now_ps` answers SYS_CLOCK.
  Result call(uc_engine* uc, uint32_t op, uint32_t arg, uint64_t now_ps);

  // Text written through SYS_WRITEC, SYS_WRITE0 and SYS_WRITE.
  const std::string& output() const { return out_; }
  // Also forward that text here when set.
  void on_output(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  void emit(const std::string& text);

  std::string out_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace f411
