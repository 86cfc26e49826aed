// Shared pieces of the simulator's fuzz targets: an in-memory file the
// loader opens by path, and a minimal executable ELF around flash bytes.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "simulator.h"

namespace fuzz {

// A file in memory (memfd): rewritten for every input, opened by the loader
// through /proc/self/fd, so no input touches the disk.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the contents; returns the path to open.
  std::string write(const uint8_t* data, std::size_t size) {
    if (fd_ < 0 || ftruncate(fd_, 0) != 0) return "";
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) return "";
      done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

// The simulator reports on std::cerr; during fuzzing those lines are noise.
inline void silence_reports() {
  struct Null : std::streambuf {
    int overflow(int c) override { return c; }
  };
  static Null null;
  std::cerr.rdbuf(&null);
}

constexpr uint32_t kFlashBase = 0x08000000;
constexpr uint32_t kSramTop = 0x20020000;

template <typename T>
void put(std::vector<uint8_t>& out, std::size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

// ELF32 little-endian ARM executable with one PT_LOAD segment of `flash` at
// the start of flash and its entry at `entry`; no sections.
inline std::vector<uint8_t> executable(const std::vector<uint8_t>& flash, uint32_t entry) {
  constexpr std::size_t kEhdr = 52, kPhdr = 32;
  std::vector<uint8_t> out(kEhdr + kPhdr + flash.size(), 0);
  const uint8_t ident[16] = {0x7f, 'E', 'L', 'F', 1 /* 32-bit */, 1 /* LSB */, 1 /* version */};
  std::memcpy(out.data(), ident, sizeof ident);
  put<uint16_t>(out, 16, 2);   // e_type ET_EXEC
  put<uint16_t>(out, 18, 40);  // e_machine EM_ARM
  put<uint32_t>(out, 20, 1);   // e_version
  put<uint32_t>(out, 24, entry);
  put<uint32_t>(out, 28, kEhdr);       // e_phoff
  put<uint32_t>(out, 32, 0);           // e_shoff
  put<uint32_t>(out, 36, 0x05000400);  // e_flags: EABI 5, hard float
  put<uint16_t>(out, 40, kEhdr);       // e_ehsize
  put<uint16_t>(out, 42, kPhdr);       // e_phentsize
  put<uint16_t>(out, 44, 1);           // e_phnum
  put<uint16_t>(out, 46, 40);          // e_shentsize
  const std::size_t ph = kEhdr;
  put<uint32_t>(out, ph + 0, 1);  // PT_LOAD
  put<uint32_t>(out, ph + 4, kEhdr + kPhdr);
  put<uint32_t>(out, ph + 8, kFlashBase);   // p_vaddr
  put<uint32_t>(out, ph + 12, kFlashBase);  // p_paddr
  put<uint32_t>(out, ph + 16, static_cast<uint32_t>(flash.size()));
  put<uint32_t>(out, ph + 20, static_cast<uint32_t>(flash.size()));
  put<uint32_t>(out, ph + 24, 5);  // R+X
  put<uint32_t>(out, ph + 28, 4);
  std::memcpy(out.data() + kEhdr + kPhdr, flash.data(), flash.size());
  return out;
}

// Vector table words of the STM32F411: 16 system entries and 86 interrupts.
constexpr std::size_t kVectors = 16 + 86;

// Flash bytes: a vector table whose reset entry is the start of `code` and
// whose other entries point into it at `handler_offset`, then `code`.
inline std::vector<uint8_t> flash_with_code(const std::vector<uint8_t>& code,
                                            uint32_t handler_offset) {
  const uint32_t code_at = kFlashBase + kVectors * 4;
  std::vector<uint8_t> flash(kVectors * 4 + code.size(), 0);
  put<uint32_t>(flash, 0, kSramTop);
  put<uint32_t>(flash, 4, code_at | 1);
  const uint32_t handler = (code_at + (code.empty() ? 0 : handler_offset % code.size())) & ~1u;
  for (std::size_t v = 2; v < kVectors; ++v) put<uint32_t>(flash, v * 4, handler | 1);
  std::memcpy(flash.data() + kVectors * 4, code.data(), code.size());
  return flash;
}

// One simulated board for many inputs: building a Simulator costs far more
// than running one input, so each input reprograms the flash (as a probe
// would), clears SRAM and resets the chip. Renewed every kRenewEvery inputs
// so that what a run keeps (console text, fault log) stays bounded.
class Board {
 public:
  static constexpr std::size_t kFlashBytes = kVectors * 4 + 4096;
  static constexpr int kRenewEvery = 500;

  // `flash` (at most kFlashBytes) on a freshly reset board; the rest of the
  // programmed area erased.
  f411::Simulator& prepare(const std::vector<uint8_t>& flash) {
    std::vector<uint8_t> image(kFlashBytes, 0xFF);
    std::memcpy(image.data(), flash.data(), std::min(flash.size(), image.size()));
    if (!sim_ || ++uses_ >= kRenewEvery) {
      const std::vector<uint8_t> elf = executable(image, (kFlashBase + kVectors * 4) | 1);
      sim_.reset();
      sim_ = std::make_unique<f411::Simulator>(file_.write(elf.data(), elf.size()));
      uses_ = 0;
      return *sim_;
    }
    static const std::vector<uint8_t> zero(128 * 1024, 0);
    sim_->write_memory(kFlashBase, image.data(), static_cast<uint32_t>(image.size()));
    sim_->write_memory(0x20000000, zero.data(), static_cast<uint32_t>(zero.size()));
    sim_->reset();
    return *sim_;
  }

 private:
  MemoryFile file_;
  std::unique_ptr<f411::Simulator> sim_;
  int uses_ = 0;
};

}  // namespace fuzz
