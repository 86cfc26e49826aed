// Declarative register maps.
//
// A device lists its registers in one table: offset, reset value, the bits a
// write stores, the bits a written 1 clears, and optional read and write
// hooks for side effects. RegBank does the generic part: lookup, reset,
// sub-word merging and the dump for the state report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "device.h"

namespace f411 {

// A named field of a register, as the reference manual draws it: its
// lowest bit and its width. Register field tables (register_fields.cpp)
// list them per register; the debugger prints registers decoded by them.
struct RegField {
  const char* name;
  uint8_t lsb;
  uint8_t width;
  uint32_t mask() const { return (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << lsb; }
  uint32_t extract(uint32_t value) const { return (value & mask()) >> lsb; }
};

template <class D>
struct RegSpec {
  const char* name;
  uint32_t offset;
  uint32_t reset;
  uint32_t writable;  // bits that a write stores
  uint32_t w1c;       // bits that a written 1 clears (rc_w1)
  // Value seen by a read; gets the stored value. May have side effects.
  uint32_t (D::*on_read)(uint32_t stored);
  // Side effect of a write, after the store: the value before and the bits
  // written (already merged to a full word for sub-word accesses).
  void (D::*on_write)(uint32_t before, uint32_t written);
  // The read has side effects or follows every cycle (see Device).
  bool volatile_read;
};

template <class D, std::size_t N>
class RegBank {
 public:
  using Table = std::array<RegSpec<D>, N>;

  RegBank(D& owner, const Table& table) : owner_(owner), table_(table) {
    index_.fill(kNone);
    for (std::size_t i = 0; i < N; ++i)
      if (table_[i].name) index_[table_[i].offset / 4] = static_cast<uint8_t>(i);
    reset();
  }

  void reset() {
    for (std::size_t i = 0; i < N; ++i) values_[i] = table_[i].reset;
  }

  // Stored value of the register at this offset (no side effects).
  uint32_t& at(uint32_t offset) { return values_[index_of(offset)]; }
  uint32_t at(uint32_t offset) const { return values_[index_of(offset)]; }

  uint32_t read(uint32_t offset, unsigned size) {
    const std::size_t i = find(offset);
    if (i == kNone) return 0;  // reserved: reads as zero
    const RegSpec<D>& r = table_[i];
    const uint32_t word = r.on_read ? (owner_.*r.on_read)(values_[i]) : values_[i];
    return extract(word, offset, size);
  }

  void write(uint32_t offset, uint32_t value, unsigned size) {
    const std::size_t i = find(offset);
    if (i == kNone) return;  // reserved: writes are ignored
    const RegSpec<D>& r = table_[i];
    const uint32_t lane = lane_mask(offset, size);
    const uint32_t shifted = (value << (8 * (offset & 3))) & lane;
    const uint32_t before = values_[i];
    const uint32_t store = r.writable & lane;
    uint32_t after = (before & ~store) | (shifted & store);
    after &= ~(shifted & r.w1c);
    values_[i] = after;
    if (r.on_write) (owner_.*r.on_write)(before, shifted | (before & ~lane));
  }

  bool read_is_volatile(uint32_t offset) const {
    const std::size_t i = find(offset);
    return i != kNone && table_[i].volatile_read;
  }

  void dump(const char* device, RegisterDump& out) const {
    for (std::size_t i = 0; i < N; ++i)
      if (table_[i].name) out.emplace_back(std::string(device) + "." + table_[i].name, values_[i]);
  }

 private:
  static constexpr uint8_t kNone = 0xFF;
  static constexpr std::size_t kWindowWords = 1024;  // up to 4 KB windows

  std::size_t find(uint32_t offset) const {
    const uint32_t w = offset / 4;
    if (w >= kWindowWords) return kNone;
    return index_[w];
  }
  std::size_t index_of(uint32_t offset) const { return find(offset); }

  static uint32_t lane_mask(uint32_t offset, unsigned size) {
    const uint32_t m = size >= 4 ? 0xFFFFFFFFu : ((1u << (8 * size)) - 1);
    return m << (8 * (offset & 3));
  }
  static uint32_t extract(uint32_t word, uint32_t offset, unsigned size) {
    const uint32_t v = word >> (8 * (offset & 3));
    return size >= 4 ? v : v & ((1u << (8 * size)) - 1);
  }

  D& owner_;
  const Table& table_;
  std::array<uint8_t, kWindowWords> index_{};
  std::array<uint32_t, N> values_{};
};

}  // namespace f411
