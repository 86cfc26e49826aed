// Serial NOR flash on SPI1, modelled on a Winbond W25Q16JV: 16 Mbit
// (2 MiB), JEDEC ID EF 40 15, device ID 14; 256-byte pages, 4 KB sectors,
// 64 KB blocks. Wired to the Arduino header: SCK PA5 (D13), MISO PA6
// (D12), MOSI PA7 (D11), chip select PA4 (A2), which the flash module pulls
// up: the flash is selected while the chip drives PA4 low (a GPIO output,
// or SPI1's NSS output with SSOE).
//
// Commands, SPI modes 0 and 3, MSB first:
//   9F read JEDEC ID; 03 read (24-bit address); 0B fast read (one dummy
//   byte); 05 read status register 1 (BUSY/WIP bit 0, WEL bit 1), its value
//   as it changes; 06 / 04 write enable / disable; 02 page program (up to
//   256 bytes, the address wraps inside the page, bits only go 1 -> 0);
//   20 4 KB sector erase; D8 64 KB block erase; C7 / 60 chip erase;
//   B9 power down; AB release power down, then the device ID after three
//   dummy bytes; 90 manufacturer and device ID (EF 14) after a 24-bit
//   address (bit 0 set: 14 EF).
// A write, program or erase command runs when chip select goes high after
// the last byte of it, with WEL set; program and erase then keep BUSY set
// for the part's typical times below (WEL clears at the end), during which
// only 05 is answered. A frame counts only if chip select stays low to its
// end. Frames in SPI mode 1 or 2 are not understood (reported once) and
// get no answer. Misused commands are reported once each.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/spi.h"

namespace f411 {

class SpiFlash : public SpiPeer {
 public:
  static constexpr uint32_t kSize = 2u * 1024 * 1024;
  static constexpr uint32_t kPage = 256, kSector = 4096, kBlock = 65536;
  static constexpr uint8_t kJedecId[3] = {0xEF, 0x40, 0x15};
  static constexpr uint8_t kDeviceId = 0x14;
  // Typical times of the W25Q16JV.
  static constexpr uint64_t kPageProgramPs = 400 * kPsPerUs;
  static constexpr uint64_t kSectorErasePs = 45 * kPsPerMs;
  static constexpr uint64_t kBlockErasePs = 150 * kPsPerMs;
  static constexpr uint64_t kChipErasePs = 5 * kPsPerS;
  static constexpr uint64_t kReleasePs = 3 * kPsPerUs;  // tRES1
  // Status register 1
  static constexpr uint8_t kBusy = 1u << 0, kWel = 1u << 1;

  explicit SpiFlash(Soc& soc);

  std::optional<uint32_t> frame(uint64_t at_ps, uint32_t mosi, unsigned bits,
                                unsigned mode) override;
  // Chip select changed (true: selected) now.
  void chip_select(bool selected);

  // Loads the first bytes from a file (the rest erased); false with a
  // reason when it cannot be read or is larger than the flash.
  bool load(const std::string& path, std::string& error);
  const std::vector<uint8_t>& contents() const { return mem_; }
  uint8_t status(uint64_t now_ps);
  bool selected() const { return selected_; }

 private:
  std::optional<uint8_t> byte(uint64_t at, uint8_t in);
  void finish(uint64_t at);
  void settle(uint64_t at);
  uint32_t address() const { return addr_ % kSize; }
  void report_once(const std::string& message);

  Soc& soc_;
  std::vector<uint8_t> mem_;
  bool selected_ = false;
  unsigned count_ = 0;  // bytes of the command so far
  uint8_t opcode_ = 0;
  bool ignored_ = false;  // the command is not answered (busy, powered down)
  uint32_t addr_ = 0;
  std::vector<uint8_t> page_;  // page program data by page offset
  std::vector<bool> page_written_;
  bool wel_ = false;
  uint64_t busy_until_ps_ = 0;
  bool power_down_ = false;
  uint64_t awake_ps_ = 0;  // commands are answered from then on
  std::set<std::string> reported_;
};

}  // namespace f411
