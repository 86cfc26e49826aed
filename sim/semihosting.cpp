// Semihosting: console text and the exit of test images, and SYS_CLOCK, in
// answer to `bkpt 0xab`.

#include "semihosting.h"

#include <algorithm>

#include "board.h"

namespace f411 {

namespace {

// Semihosting operations.
constexpr uint32_t kSysWriteC = 0x03, kSysWrite0 = 0x04, kSysWrite = 0x05, kSysClock = 0x10,
                   kSysExit = 0x18, kSysExitExtended = 0x20;
constexpr uint32_t kAdpStoppedApplicationExit = 0x20026;

}  // namespace

void Semihosting::emit(const std::string& text) {
  out_ += text;
  if (sink_) sink_(text);
}

Semihosting::Result Semihosting::call(uc_engine* uc, uint32_t op, uint32_t arg, uint64_t now_ps) {
  uint32_t result = 0;
  auto read_string = [&](uint32_t a, uint32_t max) {
    std::string s;
    for (uint32_t i = 0; i < max; ++i) {
      uint8_t c = 0;
      if (uc_mem_read(uc, a + i, &c, 1) != UC_ERR_OK || c == 0) break;
      s.push_back(static_cast<char>(c));
    }
    return s;
  };
  switch (op) {
    case kSysWriteC: {
      uint8_t c = 0;
      uc_mem_read(uc, arg, &c, 1);
      emit(std::string(1, static_cast<char>(c)));
      break;
    }
    case kSysWrite0:
      // Bounded: at most 64 KB per call, stopping at the first unreadable byte.
      emit(read_string(arg, 1u << 16));
      break;
    case kSysWrite: {
      // Block: handle, buffer, length. The result is the number of bytes not
      // written. The buffer is copied in chunks and the copy stops where
      // readable memory ends, so a huge length costs no more than the memory
      // actually mapped.
      uint32_t block[3] = {};
      if (uc_mem_read(uc, arg, block, sizeof block) != UC_ERR_OK) {
        result = 0xFFFFFFFF;
        break;
      }
      const uint32_t base = block[1], length = block[2];
      uint32_t done = 0;
      char chunk[4096];
      while (done < length) {
        const uint32_t n = std::min<uint32_t>(sizeof chunk, length - done);
        if (base + done < base || uc_mem_read(uc, base + done, chunk, n) != UC_ERR_OK) {
          // Some of this chunk is unreadable (or the buffer wraps): take
          // the readable bytes before it one by one.
          uint32_t k = 0;
          while (k < n && base + done + k >= base &&
                 uc_mem_read(uc, base + done + k, chunk + k, 1) == UC_ERR_OK)
            ++k;
          if (k) emit(std::string(chunk, k));
          done += k;
          break;
        }
        emit(std::string(chunk, n));
        done += n;
      }
      result = length - done;
      break;
    }
    case kSysClock:
      result = static_cast<uint32_t>(now_ps / (10 * kPsPerMs));
      break;
    case kSysExit:
    case kSysExitExtended: {
      uint32_t code = 1;
      uint32_t block[2] = {};
      if (op == kSysExit && arg == kAdpStoppedApplicationExit) {
        code = 0;
      } else if (uc_mem_read(uc, arg, block, sizeof block) == UC_ERR_OK &&
                 block[0] == kAdpStoppedApplicationExit) {
        code = block[1];
      }
      return {true, code};
    }
    default:
      result = 0xFFFFFFFF;
      break;
  }
  return {false, result};
}

void Simulator::Impl::semihost(uint32_t pc) {
  const uint32_t op = reg(UC_ARM_REG_R0), arg = reg(UC_ARM_REG_R1);
  const Semihosting::Result r = semihosting_.call(uc_, op, arg, now_ps());
  if (r.exit) {
    observed_.exit_code = static_cast<int>(r.value);
    observed_.exited = true;
    trap_.kind = Trap::kSemihostExit;
    set_reg(UC_ARM_REG_PC, (pc + 2) | 1);
    trap_to(pc + 2);
    force_stop();
    return;
  }
  set_reg(UC_ARM_REG_R0, r.value);
  set_reg(UC_ARM_REG_PC, (pc + 2) | 1);
}

}  // namespace f411
