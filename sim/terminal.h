// A pseudo-terminal that offers USART2 to a terminal program on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace f411 {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool is_open() const { return master_ >= 0; }
  // Opens the terminal once; returns its path. Throws std::runtime_error
  // when none can be opened.
  std::string open();
  // Holds until a terminal program opens the terminal side, checking
  // `give_up` every 10 ms; false when it gave up (or nothing is open).
  bool wait_for_client(const std::function<bool()>& give_up);
  // A byte the board sent; a full terminal drops it.
  void write(uint8_t byte);
  // Up to `max` bytes the terminal sent since the last call (none when
  // closed).
  std::vector<uint8_t> read(std::size_t max);

 private:
  int master_ = -1, slave_ = -1;
  bool written_ = false;  // the board sent bytes: wait for the client before closing
};

}  // namespace f411
