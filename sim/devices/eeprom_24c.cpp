/*
 * Simulates the EEPROM's side of I2C transfers: select() opens one, write() takes two address
 * bytes and then page data, read() streams from pointer_, and stop() commits the page buffer to
 * mem_ and starts the busy time.
 */
#include "devices/eeprom_24c.h"

namespace f411 {

void Eeprom24c::reset() {
  pointer_ = 0;
  address_bytes_ = 0;
  writing_ = false;
  has_data_ = false;
  busy_until_ps_ = 0;
}

bool Eeprom24c::select(bool read, uint64_t now_ps) {
  if (busy(now_ps)) return false;  // write cycle: no acknowledge
  // A repeated START abandons the data of a write not ended by STOP.
  has_data_ = false;
  page_written_.fill(false);
  writing_ = !read;
  address_bytes_ = 0;
  return true;
}

bool Eeprom24c::write(uint8_t byte, uint64_t) {
  if (!writing_) return false;
  if (address_bytes_ == 0) {
    pointer_ = (pointer_ & 0x00FF) | (uint32_t{byte} << 8);
    ++address_bytes_;
  } else if (address_bytes_ == 1) {
    // Address bits above the 12 used are dropped: 0x1234 selects 0x234.
    pointer_ = ((pointer_ & 0xFF00) | byte) % kSize;
    ++address_bytes_;
  } else {
    const uint32_t in_page = pointer_ % kPageSize;
    page_[in_page] = byte;
    page_written_[in_page] = true;
    has_data_ = true;
    // The address rolls over inside the page.
    pointer_ = pointer_ - in_page + (in_page + 1) % kPageSize;
  }
  return true;
}

uint8_t Eeprom24c::read(uint64_t) {
  const uint8_t byte = mem_[pointer_];
  pointer_ = (pointer_ + 1) % kSize;
  return byte;
}

void Eeprom24c::stop(uint64_t now_ps) {
  if (writing_ && has_data_) {
    // Data bytes move pointer_ only within its page, so it still gives the page's base even after
    // a wrap. Bytes not marked as written keep their old contents.
    const uint32_t page = pointer_ - pointer_ % kPageSize;
    for (uint32_t i = 0; i < kPageSize; ++i)
      if (page_written_[i]) mem_[page + i] = page_[i];
    busy_until_ps_ = now_ps + kWriteCyclePs;
  }
  writing_ = false;
  has_data_ = false;
  address_bytes_ = 0;
  page_written_.fill(false);
}

}  // namespace f411
