/*
 * Emulates a serial flash chip byte by byte against a simulated clock. chip_select() opens and
 * closes a command, frame() cuts each SPI frame into bytes for byte(), and finish() carries out
 * enables, programs, erases and power changes once select is released. The opcode, address, byte
 * count and ignore flag describe the command in progress and start afresh with each selection. The
 * end of a program or erase is noticed by settle(), so it has to run before BUSY or WEL is looked
 * at.
 */
#include "devices/spi_flash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace f411 {

namespace {
constexpr uint8_t kReadJedecId = 0x9F, kRead = 0x03, kFastRead = 0x0B, kReadStatus = 0x05,
                  kWriteEnable = 0x06, kWriteDisable = 0x04, kPageProgram = 0x02,
                  kSectorErase = 0x20, kBlockErase = 0xD8, kChipErase = 0xC7, kChipErase2 = 0x60,
                  kPowerDown = 0xB9, kRelease = 0xAB, kManufacturerDeviceId = 0x90;

std::string hex8(uint8_t v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%02X", v);
  return b;
}
}  // namespace

SpiFlash::SpiFlash(Soc& soc)
    : soc_(soc), mem_(kSize, 0xFF), page_(kPage, 0xFF), page_written_(kPage, false) {}

// All checks come before mem_ is touched, so a failed load leaves the old contents in place. An
// empty file is accepted and leaves the flash erased.
bool SpiFlash::load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "'" + path + "' is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read '" + path + "'";
    return false;
  }
  if (bytes.size() > kSize) {
    error = "'" + path + "' has " + std::to_string(bytes.size()) + " bytes; the flash holds " +
            std::to_string(kSize);
    return false;
  }
  // Erasing first keeps the tail of a longer earlier image from surviving behind a shorter one.
  std::fill(mem_.begin(), mem_.end(), 0xFF);
  std::copy(bytes.begin(), bytes.end(), mem_.begin());
  return true;
}

// Zero in busy_until_ps_ means idle. The end time itself already counts as finished, and WEL goes
// with BUSY because the operation uses up the write enable.
void SpiFlash::settle(uint64_t at) {
  if (busy_until_ps_ && at >= busy_until_ps_) {
    busy_until_ps_ = 0;
    wel_ = false;
  }
}

uint8_t SpiFlash::status(uint64_t now_ps) {
  settle(now_ps);
  return static_cast<uint8_t>((busy_until_ps_ ? kBusy : 0) | (wel_ ? kWel : 0));
}

void SpiFlash::chip_select(bool selected) {
  // A repeated level must not restart or finish a command.
  if (selected == selected_) return;
  selected_ = selected;
  const uint64_t now = soc_.now_ps();
  if (selected) {
    count_ = 0;
    ignored_ = false;
  } else {
    finish(now);
  }
}

std::optional<uint32_t> SpiFlash::frame(uint64_t at_ps, uint32_t mosi, unsigned bits,
                                        unsigned mode) {
  if (!selected_) return std::nullopt;
  if (mode == 1 || mode == 2) {
    report_once("SPI flash: a frame in SPI mode " + std::to_string(mode) +
                "; the flash works in mode 0 or 3 and ignores it");
    return std::nullopt;
  }
  // Bytes go most significant first, and a byte the flash leaves undriven reads as 0xFF. A 16-bit
  // frame 0x9F00 right after selection returns 0xFFEF: nothing during the opcode, then the first
  // ID byte.
  uint32_t out = 0;
  bool driven = false;
  for (unsigned shift = bits; shift >= 8; shift -= 8) {
    const std::optional<uint8_t> b = byte(at_ps, static_cast<uint8_t>(mosi >> (shift - 8)));
    driven = driven || b.has_value();
    out = (out << 8) | b.value_or(0xFF);
  }
  if (!driven) return std::nullopt;
  return out;
}

std::optional<uint8_t> SpiFlash::byte(uint64_t at, uint8_t in) {
  settle(at);
  const unsigned n = count_++;
  if (n == 0) {
    opcode_ = in;
    addr_ = 0;
    // Powered down, the release command alone gets through; during the wake-up time that follows,
    // not even that one does.
    if (power_down_ || at < awake_ps_) {
      ignored_ = in != kRelease || at < awake_ps_;
    } else if (busy_until_ps_) {
      ignored_ = in != kReadStatus;
      if (ignored_)
        report_once("SPI flash: command " + hex8(in) +
                    " while a program or erase is under way (BUSY); ignored");
    }
    if (in == kPageProgram) {
      std::fill(page_.begin(), page_.end(), 0xFF);
      std::fill(page_written_.begin(), page_written_.end(), false);
    }
    return std::nullopt;
  }
  if (ignored_) return std::nullopt;
  const bool has_address = opcode_ == kRead || opcode_ == kFastRead || opcode_ == kPageProgram ||
                           opcode_ == kSectorErase || opcode_ == kBlockErase;
  if (has_address && n <= 3) {
    addr_ = (addr_ << 8) | in;
    return std::nullopt;
  }
  switch (opcode_) {
    case kReadJedecId:
      if (n <= 3) return kJedecId[n - 1];
      return std::nullopt;
    case kReadStatus:
      return status(at);
    case kFastRead:
      if (n == 4) return std::nullopt;  // the dummy byte
      [[fallthrough]];
    case kRead: {
      // address() wraps at the flash size, so a read running past the last byte goes on at 0.
      const uint8_t v = mem_[address()];
      ++addr_;
      return v;
    }
    case kPageProgram: {
      // addr_ stays put so that finish() still finds the page. With a low address byte of 0xFE,
      // the data bytes land at 0xFE, 0xFF, 0x00; past 256 bytes, later ones replace earlier ones.
      const uint32_t offset = (addr_ + (n - 4)) % kPage;
      page_[offset] = in;
      page_written_[offset] = true;
      return std::nullopt;
    }
    case kRelease:
      if (n >= 4) return kDeviceId;
      return std::nullopt;
    case kManufacturerDeviceId: {
      // After the address: manufacturer then device ID, repeated; address
      // bit 0 set gives the device ID first.
      if (n <= 3) {
        addr_ = (addr_ << 8) | in;
        return std::nullopt;
      }
      const bool device_first = addr_ & 1u;
      // With address bit 0 clear, byte 4 gives 0xEF and byte 5 gives 0x14; with it set, the two
      // swap.
      return ((n - 4) % 2 == 0) != device_first ? kJedecId[0] : kDeviceId;
    }
    default:
      return std::nullopt;
  }
}

void SpiFlash::finish(uint64_t at) {
  settle(at);
  if (count_ == 0 || ignored_) return;
  const auto needs_wel = [this](const char* what) {
    if (wel_) return true;
    report_once(std::string("SPI flash: ") + what + " without write enable (06); ignored");
    return false;
  };
  // A wrong length cancels the command, so clocking extra bytes after an erase address erases
  // nothing.
  const auto exact = [this](unsigned bytes, const char* what) {
    if (count_ == bytes) return true;
    report_once(std::string("SPI flash: ") + what + " ended after " + std::to_string(count_) +
                " bytes instead of " + std::to_string(bytes) + "; ignored");
    return false;
  };
  switch (opcode_) {
    case kWriteEnable:
      if (exact(1, "write enable")) wel_ = true;
      break;
    case kWriteDisable:
      if (exact(1, "write disable")) wel_ = false;
      break;
    case kPageProgram: {
      if (count_ < 5) {
        report_once("SPI flash: page program without data bytes; ignored");
        break;
      }
      if (!needs_wel("page program")) break;
      const uint32_t page = (addr_ % kSize) & ~(kPage - 1);
      // Programming can clear bits but not set them: 0x3C over 0xF0 leaves 0x30. The contents
      // change at once; the delay shows in BUSY alone.
      for (uint32_t i = 0; i < kPage; ++i)
        if (page_written_[i]) mem_[page + i] &= page_[i];
      busy_until_ps_ = at + kPageProgramPs;
      break;
    }
    case kSectorErase:
    case kBlockErase: {
      const bool sector = opcode_ == kSectorErase;
      if (!exact(4, sector ? "sector erase" : "block erase") ||
          !needs_wel(sector ? "sector erase" : "block erase"))
        break;
      const uint32_t size = sector ? kSector : kBlock;
      // Any address inside the unit selects it: 0x012345 erases the sector at 0x012000 or the
      // block at 0x010000.
      const uint32_t start = (addr_ % kSize) & ~(size - 1);
      std::fill(mem_.begin() + start, mem_.begin() + start + size, 0xFF);
      busy_until_ps_ = at + (sector ? kSectorErasePs : kBlockErasePs);
      break;
    }
    case kChipErase:
    case kChipErase2:
      if (!exact(1, "chip erase") || !needs_wel("chip erase")) break;
      std::fill(mem_.begin(), mem_.end(), 0xFF);
      busy_until_ps_ = at + kChipErasePs;
      break;
    case kPowerDown:
      if (exact(1, "power down")) power_down_ = true;
      break;
    case kRelease:
      // Reading the device ID while awake must not start a wake-up delay.
      if (power_down_) {
        power_down_ = false;
        awake_ps_ = at + kReleasePs;
      }
      break;
    case kReadJedecId:
    case kReadStatus:
    case kRead:
    case kFastRead:
    case kManufacturerDeviceId:
      break;
    default:
      report_once("SPI flash: command " + hex8(opcode_) + " is not modelled; ignored");
      break;
  }
}

// The text is the key, so the same misuse with another byte count is reported separately.
void SpiFlash::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
