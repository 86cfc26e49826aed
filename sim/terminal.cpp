// The console: bytes that leave USART2 through the probe's serial bridge, to
// the console text, its sink and the pseudo-terminal; and bytes a terminal
// sends on the pseudo-terminal, to USART2's RX line.

#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "board.h"

namespace f411 {

// ---------------------------------------------------------------------------
// The pseudo-terminal

PseudoTerminal::~PseudoTerminal() {
  // Closing the board's side hangs the terminal up and drops what its
  // client has not read yet: give the client up to half a second to take
  // the last bytes (the kernel hands written bytes to the terminal side a
  // moment later, hence the wait before the first look).
  for (int waited_ms = 0; written_ && slave_ >= 0 && waited_ms < 500; waited_ms += 5) {
    usleep(5000);
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0 || unread <= 0) break;
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

std::string PseudoTerminal::open() {
  if (master_ >= 0) return ptsname(master_);
  const int m = posix_openpt(O_RDWR | O_NOCTTY);
  if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
    if (m >= 0) close(m);
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  const std::string path = ptsname(m);
  // Keep the terminal side open and raw, so bytes pass unchanged and the
  // board side works before and between clients.
  const int sl = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  if (sl >= 0) {
    termios t{};
    if (tcgetattr(sl, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(sl, TCSANOW, &t);
    }
  }
  fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
  master_ = m;
  slave_ = sl;
  return path;
}

bool PseudoTerminal::wait_for_client(const std::function<bool()>& give_up) {
  if (master_ < 0) return false;
  // The master reports POLLHUP while no process holds the terminal side
  // open. Our own descriptor would hide the client's, so it is closed while
  // waiting; the raw settings stay with the terminal.
  if (slave_ >= 0) {
    close(slave_);
    slave_ = -1;
  }
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP)) break;
    if (give_up()) return false;
    const timespec tick{0, 10 * 1000 * 1000};
    nanosleep(&tick, nullptr);
  }
  // Held again, so that the board's bytes wait for the next client when
  // this one leaves.
  slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
  return true;
}

void PseudoTerminal::write(uint8_t byte) {
  if (master_ < 0) return;
  written_ = true;
  const ssize_t ignored = ::write(master_, &byte, 1);  // a full terminal drops bytes
  (void)ignored;
}

std::vector<uint8_t> PseudoTerminal::read(std::size_t max) {
  if (master_ < 0 || max == 0) return {};
  uint8_t buf[256];
  const ssize_t n = ::read(master_, buf, std::min(max, sizeof buf));
  if (n <= 0) return {};
  return std::vector<uint8_t>(buf, buf + n);
}

// ---------------------------------------------------------------------------
// The console

void Simulator::Impl::console_byte(uint8_t byte) {
  if (!board_.console_connected()) {
    // The probe's serial bridge only sees TX through PA2's alternate function.
    if (!console_.cut_reported) {
      console_.cut_reported = true;
      report("console output lost: PA2 is not in alternate function 7 (USART2_TX)");
    }
    return;
  }
  const uint64_t t_ns = now_ps() / kPsPerNs;
  console_.text.push_back(static_cast<char>(byte));
  if (console_.sink) console_.sink(t_ns, byte);
  pty_.write(byte);
  if (byte == '\n') {
    ++console_.lines;
    if (console_.line_limit && console_.lines >= console_.line_limit) force_stop();
  }
}

void Simulator::Impl::poll_pty() {
  // The RX line takes one byte per frame (86.8 us), far slower than a peer
  // can write. Rather than drop bytes or queue without end, stop reading
  // while the board's queue is full: the bytes wait in the terminal's own
  // buffer and a writer blocks, as under flow control, and none is lost.
  const std::size_t pending = board_.rx_pending();
  if (pending >= NucleoBoard::kRxQueueLimit) return;
  const std::vector<uint8_t> bytes = pty_.read(NucleoBoard::kRxQueueLimit - pending);
  if (!bytes.empty()) board_.send(now_ps(), bytes);
  // An input stream (stdin) waits for the receiver, as a pipe's bytes
  // would otherwise be gone before the firmware is up.
  if (console_input_fd_ >= 0 && console_held_.size() < NucleoBoard::kRxQueueLimit &&
      bytes.size() < NucleoBoard::kRxQueueLimit - pending) {
    uint8_t buf[256];
    const ssize_t n =
        ::read(console_input_fd_, buf,
               std::min(sizeof buf, NucleoBoard::kRxQueueLimit - pending - bytes.size()));
    if (n > 0) hold_console_input(std::vector<uint8_t>(buf, buf + n));
    if (n == 0) console_input_fd_ = -1;  // end of input
  }
  poll_serial_lines();
}

void Simulator::Impl::hold_console_input(const std::vector<uint8_t>& bytes) {
  console_held_.insert(console_held_.end(), bytes.begin(), bytes.end());
  if (usart2_.receiver_on()) usart2_.on_receiver_on();
}

void Simulator::Impl::poll_serial_lines() {
  // As the console: read only while the USART's line queue has room.
  for (SerialLine& line : serial_) {
    if (!line.polled()) continue;
    const std::size_t pending = line.usart->line_pending();
    if (pending >= Usart::kLineQueueLimit) continue;
    std::vector<uint8_t> bytes = line.pty.read(Usart::kLineQueueLimit - pending);
    if (line.input_fd >= 0) {
      uint8_t buf[256];
      const ssize_t n =
          ::read(line.input_fd, buf,
                 std::min(sizeof buf, Usart::kLineQueueLimit - pending - bytes.size()));
      if (n > 0) bytes.insert(bytes.end(), buf, buf + n);
      if (n == 0) line.input_fd = -1;  // end of input
    }
    if (bytes.empty()) continue;
    std::vector<Usart::LineFrame> frames;
    for (uint8_t b : bytes) frames.push_back({b, false, false, false, false});
    line.usart->line_send(now_ps(), frames);
  }
}

}  // namespace f411
