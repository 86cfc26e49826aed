/*
 * Serves one gdb connection over the remote serial protocol on a loopback TCP socket and lets it
 * drive the simulator. serve is the main loop: read_packet turns socket bytes into packets through
 * parse, handle answers them or asks for the core to run, and resume runs it in slices until it
 * stops. parse keeps its state in members because both read_packet and interrupted feed it, and a
 * packet may be split between them. A failed send sets lost_, which ends the loops. The breakpoint
 * and watchpoint sets record what gdb planted, so that it can be taken out when the debugger
 * leaves.
 */
#include "gdb_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "memory_map.h"
#include "register_fields.h"
#include "thumb.h"

namespace f411 {

namespace {

// Remote register numbers: r0-r12, sp, lr, pc, xpsr; d0-d15, fpscr; then
// the M-profile system registers.
constexpr int kXpsr = 16, kD0 = 17, kFpscr = 33, kMsp = 34, kRegisterCount = 40;

// Simulator register number for a remote one (not for d0-d15).
int sim_register(int n) {
  // r0 to xpsr have the same number on both sides. fpscr is 23 in the simulator, and the system
  // registers start at 17 there, so msp (34) becomes 17 and control (39) becomes 22.
  if (n <= kXpsr) return n;
  if (n == kFpscr) return 23;
  if (n >= kMsp && n < kRegisterCount) return 17 + (n - kMsp);
  return -1;
}

// gdb numbers the registers upwards from each regnum, so the order here must agree with the
// constants above and with the order of read_registers: xpsr is 16, d0 to d15 are 17 to 32, fpscr
// is 33 and control is 39, the last of kRegisterCount.
const char kTargetXml[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n"
    "<target version=\"1.0\">\n"
    "<architecture>arm</architecture>\n"
    "<feature name=\"org.gnu.gdb.arm.m-profile\">\n"
    "<reg name=\"r0\" bitsize=\"32\" regnum=\"0\"/>\n"
    "<reg name=\"r1\" bitsize=\"32\"/>\n<reg name=\"r2\" bitsize=\"32\"/>\n"
    "<reg name=\"r3\" bitsize=\"32\"/>\n<reg name=\"r4\" bitsize=\"32\"/>\n"
    "<reg name=\"r5\" bitsize=\"32\"/>\n<reg name=\"r6\" bitsize=\"32\"/>\n"
    "<reg name=\"r7\" bitsize=\"32\"/>\n<reg name=\"r8\" bitsize=\"32\"/>\n"
    "<reg name=\"r9\" bitsize=\"32\"/>\n<reg name=\"r10\" bitsize=\"32\"/>\n"
    "<reg name=\"r11\" bitsize=\"32\"/>\n<reg name=\"r12\" bitsize=\"32\"/>\n"
    "<reg name=\"sp\" bitsize=\"32\" type=\"data_ptr\"/>\n"
    "<reg name=\"lr\" bitsize=\"32\"/>\n"
    "<reg name=\"pc\" bitsize=\"32\" type=\"code_ptr\"/>\n"
    "<reg name=\"xpsr\" bitsize=\"32\"/>\n"
    "</feature>\n"
    "<feature name=\"org.gnu.gdb.arm.vfp\">\n"
    "<reg name=\"d0\" bitsize=\"64\" type=\"ieee_double\" regnum=\"17\"/>\n"
    "<reg name=\"d1\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d2\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d3\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d4\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d5\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d6\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d7\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d8\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d9\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d10\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d11\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d12\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d13\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d14\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"d15\" bitsize=\"64\" type=\"ieee_double\"/>\n"
    "<reg name=\"fpscr\" bitsize=\"32\" type=\"int\" group=\"float\"/>\n"
    "</feature>\n"
    "<feature name=\"org.gnu.gdb.arm.m-system\">\n"
    "<reg name=\"msp\" bitsize=\"32\" type=\"data_ptr\" group=\"system\"/>\n"
    "<reg name=\"psp\" bitsize=\"32\" type=\"data_ptr\" group=\"system\"/>\n"
    "<reg name=\"primask\" bitsize=\"32\" type=\"int\" group=\"system\"/>\n"
    "<reg name=\"basepri\" bitsize=\"32\" type=\"int\" group=\"system\"/>\n"
    "<reg name=\"faultmask\" bitsize=\"32\" type=\"int\" group=\"system\"/>\n"
    "<reg name=\"control\" bitsize=\"32\" type=\"int\" group=\"system\"/>\n"
    "</feature>\n"
    "</target>\n";

// The memory map gdb reads with qXfer:memory-map:read: flash with its
// sector sizes (16 KB x4, 64 KB, 128 KB x3), so that gdb erases and programs
// it by sector; SRAM; system memory and option bytes (read-only); the
// peripheral and system regions, where register reads and writes act.
const char kMemoryMapXml[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE memory-map PUBLIC \"+//IDN gnu.org//DTD GDB Memory Map V1.0//EN\" "
    "\"http://sourceware.org/gdb/gdb-memory-map.dtd\">\n"
    "<memory-map>\n"
    "<memory type=\"rom\" start=\"0x00000000\" length=\"0x80000\"/>\n"
    "<memory type=\"flash\" start=\"0x08000000\" length=\"0x10000\">"
    "<property name=\"blocksize\">0x4000</property></memory>\n"
    "<memory type=\"flash\" start=\"0x08010000\" length=\"0x10000\">"
    "<property name=\"blocksize\">0x10000</property></memory>\n"
    "<memory type=\"flash\" start=\"0x08020000\" length=\"0x60000\">"
    "<property name=\"blocksize\">0x20000</property></memory>\n"
    "<memory type=\"rom\" start=\"0x1fff0000\" length=\"0x7c00\"/>\n"
    "<memory type=\"rom\" start=\"0x1fffc000\" length=\"0x400\"/>\n"
    "<memory type=\"ram\" start=\"0x20000000\" length=\"0x20000\"/>\n"
    "<memory type=\"ram\" start=\"0x22000000\" length=\"0x400000\"/>\n"
    "<memory type=\"ram\" start=\"0x40000000\" length=\"0x20000000\"/>\n"
    "<memory type=\"ram\" start=\"0xe0000000\" length=\"0x20000000\"/>\n"
    "</memory-map>\n";

constexpr char kHex[] = "0123456789abcdef";

// Two digits a byte, high digit first, in memory order: the bytes 0xAB 0x01 give "ab01".
std::string hex_bytes(const uint8_t* p, std::size_t n) {
  std::string s;
  s.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    s.push_back(kHex[p[i] >> 4]);
    s.push_back(kHex[p[i] & 15]);
  }
  return s;
}

std::string hex_text(const std::string& text) {
  return hex_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Returns -1 for a character that is no hex digit; callers must test for it before they shift the
// value.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An odd length or a bad digit fails, while an empty string succeeds with no bytes. After a
// failure out may hold the bytes before the bad digit, so it is to be used only on true.
bool parse_hex_bytes(const std::string& s, std::vector<uint8_t>& out) {
  if (s.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return true;
}

// Sixteen digits just fill the 64 bits, so the shift loses nothing. An empty string fails, so that
// a missing number is not taken for 0.
bool parse_hex(const std::string& s, uint64_t& v) {
  if (s.empty() || s.size() > 16) return false;
  v = 0;
  for (char c : s) {
    const int d = hex_digit(c);
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

// "ADDR,LEN" at the start of s.
bool parse_range(const std::string& s, uint32_t& addr, uint32_t& len) {
  // The limit of 0x10000 on the length bounds the buffer that one 'm' packet can ask for. addr and
  // len are written only when both numbers are good.
  const auto comma = s.find(',');
  uint64_t a = 0, l = 0;
  if (comma == std::string::npos || !parse_hex(s.substr(0, comma), a) ||
      !parse_hex(s.substr(comma + 1), l) || a > 0xFFFFFFFFu || l > 0x10000u)
    return false;
  addr = static_cast<uint32_t>(a);
  len = static_cast<uint32_t>(l);
  return true;
}

// The first address a load or store reads or writes, from the registers
// as they are before it executes (literal and stack accesses, which never
// reach a device, are left out).
struct DataAccess {
  uint32_t address;
  bool write;
};
// Tells the forms apart by their fixed bits and calls reg for the value of a register. The 16-bit
// forms can be tried first, because a 32-bit instruction has 0x1D to 0x1F in the top five bits of
// its first halfword and so matches none of the cases. An instruction that is not covered gives
// nullopt.
template <class Reg>
std::optional<DataAccess> data_access(uint16_t hw1, uint16_t hw2, Reg reg) {
  const unsigned rn16 = (hw1 >> 3) & 7, imm5 = (hw1 >> 6) & 0x1F;
  switch (hw1 >> 11) {
    case 0x0C:  // STR/LDR (immediate), word
    case 0x0D:
      // imm5 counts units of the access size. 0x68C8 (LDR r0, [r1, #12]) has rn16 = 1 and imm5 =
      // 3, so the address is r1 + 3 * 4; bit 11 is set, so it is a load.
      return DataAccess{reg(rn16) + imm5 * 4, !(hw1 & 0x0800)};
    case 0x0E:  // STRB/LDRB (immediate)
    case 0x0F:
      return DataAccess{reg(rn16) + imm5, !(hw1 & 0x0800)};
    case 0x10:  // STRH/LDRH (immediate)
    case 0x11:
      return DataAccess{reg(rn16) + imm5 * 2, !(hw1 & 0x0800)};
    case 0x0A:  // register offset: STR STRH STRB LDRSB LDR LDRH LDRB LDRSH
    case 0x0B:
      // Bits 9 to 11 number the eight forms in the order listed above; 0 to 2 are the stores.
      return DataAccess{reg(rn16) + reg((hw1 >> 6) & 7), ((hw1 >> 9) & 7) < 3};
    case 0x18:  // STM/LDM
    case 0x19:
      return DataAccess{reg((hw1 >> 8) & 7), !(hw1 & 0x0800)};
    default:
      break;
  }
  if (!thumb::is_32bit(hw1)) return std::nullopt;
  const unsigned rn = hw1 & 0xF;
  if (rn == 15) return std::nullopt;  // literal
  const bool load = hw1 & 0x0010;
  // Bits 5 and 6 are the access size (0 byte, 1 halfword, 2 word); 3 is left to the tests below.
  if ((hw1 & 0xFE00) == 0xF800 && (hw1 & 0x0060) != 0x0060) {
    // Single loads and stores (byte, halfword, word).
    if (hw1 & 0x0080) return DataAccess{reg(rn) + (hw2 & 0xFFFu), !load};  // imm12
    if (hw2 & 0x0800) {
      // imm8, with pre/post-indexing and up/down.
      const uint32_t imm8 = hw2 & 0xFF;
      const bool pre = hw2 & 0x0400, up = hw2 & 0x0200;
      // Post-indexing uses the base as it is and moves it afterwards, so the offset counts only
      // with pre. With a base of 0x40020010 and imm8 = 4, pre and down gives 0x4002000C, post
      // gives 0x40020010.
      return DataAccess{pre ? (up ? reg(rn) + imm8 : reg(rn) - imm8) : reg(rn), !load};
    }
    // Register offset: the index register is shifted left by 0 to 3, so an index of 5 with a shift
    // of 2 adds 20.
    if ((hw2 & 0x0FC0) == 0)
      return DataAccess{reg(rn) + (reg(hw2 & 0xFu) << ((hw2 >> 4) & 3)), !load};
    return std::nullopt;
  }
  // 0x0120 covers the pre-index and write-back bits. With both clear the encoding belongs to other
  // instructions, such as the exclusive accesses and table branches.
  if ((hw1 & 0xFE40) == 0xE840 && (hw1 & 0x0120)) {
    // LDRD/STRD (immediate).
    const uint32_t imm = (hw2 & 0xFFu) * 4;
    const bool pre = hw1 & 0x0100, up = hw1 & 0x0080;
    return DataAccess{pre ? (up ? reg(rn) + imm : reg(rn) - imm) : reg(rn), !load};
  }
  if ((hw1 & 0xFE40) == 0xE800 && ((hw1 >> 7) & 3) == 1) {
    // LDM/STM increment after (LDMDB/STMDB start lower).
    return DataAccess{reg(rn), !load};
  }
  return std::nullopt;
}

// One qXfer read of a document: "m" and a part, or "l" and the last part.
std::string xfer(const std::string& document, const std::string& range) {
  // gdb asks again at a higher offset until it gets an "l". For a document of 100 bytes, "0,40"
  // gives "m" and 64 bytes, then "40,40" gives "l" and the last 36. An offset at or past the end
  // gives a bare "l", not an error.
  uint32_t off = 0, len = 0;
  if (!parse_range(range, off, len)) return "E01";
  if (off >= document.size()) return "l";
  const std::string part = document.substr(off, len);
  return (off + part.size() >= document.size() ? "l" : "m") + part;
}

// Binary data of a packet with its escapes ('}' then the byte xor 0x20).
std::vector<uint8_t> unescape_binary(const std::string& s) {
  std::vector<uint8_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The bytes '}' 0x03 become 0x23, a '#', which could not stand in a packet unescaped. A '}' at
    // the very end has nothing to escape and is kept.
    if (s[i] == '}' && i + 1 < s.size())
      out.push_back(static_cast<uint8_t>(s[++i] ^ 0x20));
    else
      out.push_back(static_cast<uint8_t>(s[i]));
  }
  return out;
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can have, hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string hex_word(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

// Register values travel in target byte order, lowest byte first: 0x12345678 becomes "78563412".
std::string le32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return hex_bytes(b, 4);
}

// The inverse of le32. It wants exactly eight digits, so a piece cut short by the end of a packet
// fails here and callers need no length check of their own.
bool from_le32(const std::string& s, uint32_t& v) {
  std::vector<uint8_t> b;
  if (s.size() != 8 || !parse_hex_bytes(s, b)) return false;
  // The top byte is widened to unsigned before its shift; as an int, a value of 0x80 or more would
  // run into the sign bit.
  v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

}  // namespace

// Binds and listens straight away, so a port that is taken shows up as a std::runtime_error here
// and not later in serve. The simulator is held by reference and must outlive the server.
GdbServer::GdbServer(Simulator& sim, uint16_t port) : sim_(sim) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0)
    throw std::runtime_error(std::string("cannot open a socket: ") + strerror(errno));
  // SO_REUSEADDR lets a new run take the port while connections of an earlier one are still in
  // TIME_WAIT.
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another host
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    // close may overwrite errno, so the reason for the failure is saved before it.
    const int e = errno;
    ::close(listen_fd_);
    listen_fd_ = -1;
    if (e == EADDRINUSE)
      throw std::runtime_error("port " + std::to_string(port) + " is already in use");
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             strerror(e));
  }
  if (::listen(listen_fd_, 1) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    throw std::runtime_error(std::string("cannot listen: ") + strerror(errno));
  }
  // With port 0 the system picks a free one, so the real number has to be read back.
  socklen_t len = sizeof a;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

// serve sets each descriptor to -1 as it closes it, so none is closed twice here.
GdbServer::~GdbServer() {
  if (fd_ >= 0) ::close(fd_);
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

// Blocks until a debugger connects, then serves it until it detaches, kills, is lost or the
// program ends. The listening socket is closed on the way, so this can be called once per object.
GdbServer::End GdbServer::serve(const RunLimits& limits) {
  // A signal handled while waiting (one installed without SA_RESTART) is
  // no reason to give up the debugger.
  do {
    fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return End::kLost;
  // The protocol is a ping-pong of short packets; without TCP_NODELAY each could be held back to
  // be merged with later data.
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::close(listen_fd_);  // one debugger at a time
  listen_fd_ = -1;

  // Stays kLost unless handle or resume sets both end and done.
  End end = End::kLost;
  bool done = false;
  Packet packet;
  auto held_since = std::chrono::steady_clock::now();  // the core waits for gdb
  // done comes from handle or resume and lost_ from a failed send or read; read_packet returns
  // false once gdb closes the connection.
  while (!done && !lost_ && read_packet(packet)) {
    if (packet.oversize) {
      std::fprintf(stderr, "f411sim: gdb packet longer than %zu bytes dropped\n", kMaxPacket);
      // The packet was already acknowledged in parse, so gdb still waits for a reply to it.
      send_packet("E01");
      continue;
    }
    bool resume_now = false, step = false;
    std::string reply = handle(packet.payload, resume_now, step, end, done);
    if (resume_now) {
      // What DBGMCU does not freeze (the watchdogs, the RTC) counted the hold.
      const auto held = std::chrono::steady_clock::now() - held_since;
      // Passed on before the core runs, so that the clocks that went on during the hold are up to
      // date at the first instruction. The count is wall time in nanoseconds turned into
      // picoseconds.
      sim_.debugger_held(
          static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(held).count()) *
          kPsPerNs);
      // A run packet is answered only when the core stops, so the empty reply of handle is
      // replaced here.
      reply = resume(step, limits, end, done);
      // Kept for '?', which asks again why the core stopped. A lost connection gives an empty
      // reply, which must not replace the last real stop.
      if (!reply.empty()) last_stop_ = reply;
      // Restarted after the run, so that the time spent running does not count as a hold.
      held_since = std::chrono::steady_clock::now();
    }
    if (packet.payload != "k") send_packet(reply);  // 'k' has no reply
  }
  // The board runs on without the debugger's stops.
  release_stops();
  ::close(fd_);
  fd_ = -1;
  // If even the last reply could not be sent, the connection counts as lost, whatever end says.
  return done && !lost_ ? end : End::kLost;
}

// Goes by the sets that handle keeps, so stops planted in the simulator by others are not looked
// up here. The sets are cleared last, as they are the only record of what to remove.
void GdbServer::release_stops() {
  for (uint32_t a : software_breakpoints_) sim_.remove_breakpoint(a);
  for (uint32_t a : hardware_breakpoints_) sim_.remove_breakpoint(a);
  for (const auto& [addr, len, kind] : watchpoints_)
    sim_.remove_watchpoint(addr, len, static_cast<Simulator::Watch>(kind));
  software_breakpoints_.clear();
  hardware_breakpoints_.clear();
  watchpoints_.clear();
}

// Consumes pending_ from read_ on. It returns true with a packet, or false with interrupt set for
// a Ctrl-C, or false without it when the bytes have run out. Either way read_ stays behind the
// last byte used, so a caller can call again for what follows.
bool GdbServer::parse(Packet& packet, bool& interrupt) {
  interrupt = false;
  while (read_ < pending_.size()) {
    const char c = pending_[read_++];
    switch (state_) {
      case Parse::kIdle:
        // Acks and stray bytes between packets are dropped.
        if (c == '$') {
          state_ = Parse::kBody;
          skipping_ = false;
          body_.clear();
        } else if (c == '\x03') {
          // 0x03 is a Ctrl-C only between packets; inside a body it is data, as in the binary part
          // of vFlashWrite.
          interrupt = true;
          return false;
        }
        break;
      case Parse::kBody:
        if (c == '#') {
          state_ = Parse::kSum1;
        } else if (!skipping_ && body_.size() >= kMaxPacket) {
          skipping_ = true;  // the rest up to '#' is dropped unread
          body_.clear();
          body_.shrink_to_fit();
        } else if (!skipping_) {
          body_.push_back(c);
        }
        break;
      case Parse::kSum1:
        sum_[0] = c;
        state_ = Parse::kSum2;
        break;
      case Parse::kSum2: {
        sum_[1] = c;
        state_ = Parse::kIdle;
        // The body is gone, so its checksum cannot be tested. It is acknowledged all the same, or
        // gdb would send the same long packet again.
        if (skipping_) {
          skipping_ = false;
          send_bytes("+", 1);
          packet.payload.clear();
          packet.oversize = true;
          return true;
        }
        unsigned computed = 0;
        // The sum runs over the bytes as they were sent, with escapes still in place, modulo 256.
        // For "OK" it is 0x4F + 0x4B = 0x9A, so the packet reads $OK#9a.
        for (char b : body_) computed = (computed + static_cast<unsigned char>(b)) & 0xFF;
        uint64_t given = 0;
        if (!parse_hex(std::string(sum_, 2), given) || given != computed) {
          // '-' asks gdb to send the packet again. state_ is already kIdle, so the loop goes on
          // and looks for the next '$'.
          send_bytes("-", 1);
          break;
        }
        send_bytes("+", 1);
        // The swap hands the body over without a copy; the old payload that lands in body_ is
        // cleared next.
        packet.payload.swap(body_);
        body_.clear();
        packet.oversize = false;
        return true;
      }
    }
  }
  // A packet that has only partly arrived stays in state_, body_ and sum_ and is continued when
  // more bytes come.
  return false;
}

bool GdbServer::read_packet(Packet& packet) {
  // These packets arrived while the core ran and were set aside by interrupted. They come before
  // newer bytes, so that gdb gets its replies in order.
  if (!queued_.empty()) {
    packet = std::move(queued_.front());
    queued_.pop_front();
    return true;
  }
  for (;;) {
    bool interrupt = false;
    // A Ctrl-C while the core is held has nothing to stop: dropped.
    do {
      if (parse(packet, interrupt)) return true;
    } while (interrupt);
    // parse has used all the bytes by now, and a partial packet lives in body_, so nothing is lost
    // by clearing.
    pending_.clear();
    read_ = 0;
    char buf[4096];
    ssize_t n;
    do {
      n = ::read(fd_, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    // 0 means gdb closed the connection, a negative value an error; serve ends on both.
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

// send may take only part of the data, so it is repeated from off until all is out. After a
// failure lost_ makes later calls return without sending.
void GdbServer::send_bytes(const char* data, std::size_t size) {
  std::size_t off = 0;
  while (off < size && !lost_) {
    // MSG_NOSIGNAL: a debugger that went away is a lost connection, not a
    // SIGPIPE that ends the simulator.
    const ssize_t n = ::send(fd_, data + off, size - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lost_ = true;
      return;
    }
    off += static_cast<std::size_t>(n);
  }
}

// Frames the payload as $payload#sum and does not wait for the ack, which parse drops between
// packets. The payload is not escaped, so it must hold no '$', '#', '}' or '*'; hex digits and the
// two XML documents meet this.
void GdbServer::send_packet(const std::string& payload) {
  unsigned sum = 0;
  for (char c : payload) sum = (sum + static_cast<unsigned char>(c)) & 0xFF;
  char tail[4];
  std::snprintf(tail, sizeof tail, "#%02x", sum);
  const std::string out = "$" + payload + tail;
  send_bytes(out.data(), out.size());
}

std::string GdbServer::read_registers() {
  std::string out;
  for (int n = 0; n < kRegisterCount; ++n) {
    if (n >= kD0 && n < kD0 + 16) {
      // The simulator numbers the FPU's single registers from 32, two to a double with the low
      // half first: d1 is remote number 18, so its halves are 34 and 35.
      const int s = 32 + 2 * (n - kD0);
      out += le32(sim_.core_register(s).value_or(0)) + le32(sim_.core_register(s + 1).value_or(0));
    } else {
      // A register that cannot be read is sent as 0. Leaving it out would shift all those after
      // it, since gdb finds them by position.
      out += le32(sim_.core_register(sim_register(n)).value_or(0));
    }
  }
  return out;
}

// Takes PERIPH, PERIPH.REG or a hex address with 0x and returns the text to print, error messages
// included. Names are compared in upper case, so "rcc.cr" finds RCC.CR.
std::string GdbServer::registers(const std::string& argument) {
  std::string what = argument;
  while (!what.empty() && what.front() == ' ') what.erase(0, 1);
  while (!what.empty() && what.back() == ' ') what.pop_back();
  if (what.empty()) return "f411sim: monitor reg PERIPH[.REG] or reg ADDRESS (e.g. reg RCC.CR)\n";
  // An address names the register there.
  uint64_t address = 0;
  // An address is first turned into its register's name, so the search below serves both forms.
  // Text after 0x that is not a number goes on as a device name and ends in the message that lists
  // the devices.
  if (what.rfind("0x", 0) == 0 && parse_hex(what.substr(2), address) && address <= 0xFFFFFFFFu) {
    const auto name = register_at(static_cast<uint32_t>(address));
    if (!name) return "f411sim: no described register at " + what + "\n";
    what = *name;
  }
  const auto dot = what.find('.');
  const std::string device = upper(what.substr(0, dot));
  // An empty reg stands for all registers of the device.
  const std::string reg = dot == std::string::npos ? "" : upper(what.substr(dot + 1));
  std::string out;
  bool device_known = false;
  for (const auto& [name, value] : sim_.registers()) {
    const auto d = name.find('.');
    if (upper(name.substr(0, d)) != device) continue;
    device_known = true;
    if (!reg.empty() && upper(name.substr(d + 1)) != reg) continue;
    for (const std::string& line : describe_register(name.substr(0, d), name.substr(d + 1), value))
      out += line + "\n";
  }
  if (out.empty()) {
    // Tells a wrong register of a known device from an unknown device, so that the message names
    // the part that is wrong.
    if (device_known)
      return "f411sim: " + what.substr(0, dot) + " has no register '" + what.substr(dot + 1) +
             "'\n";
    std::string devices;
    for (const auto& [name, value] : sim_.registers()) {
      const std::string d = name.substr(0, name.find('.'));
      // The space and comma around the name keep one name from matching inside another: " TIM1,"
      // is not found in " TIM10,".
      if (devices.find(" " + d + ",") == std::string::npos) devices += " " + d + ",";
    }
    if (!devices.empty()) devices.pop_back();
    return "f411sim: no modelled device '" + what.substr(0, dot) + "' (devices:" + devices + ")\n";
  }
  return out;
}

// Tells the user which device register the instruction at a breakpoint is about to use. This works
// only before the instruction runs, while its base registers still hold the values the address is
// made from. It is a courtesy message: on any doubt it returns without a word.
void GdbServer::report_device_access() {
  const uint32_t pc = sim_.core_register(15).value_or(0);
  uint8_t code[4] = {0, 0, 0, 0};
  // Only two bytes are read at first, because a 16-bit instruction may be the last thing in its
  // memory region; the second halfword is fetched only if the first calls for it.
  if (!sim_.read_memory(pc, code, 2)) return;
  const uint16_t hw1 = static_cast<uint16_t>(code[0] | code[1] << 8);
  uint16_t hw2 = 0;
  if (thumb::is_32bit(hw1)) {
    if (!sim_.read_memory(pc + 2, code + 2, 2)) return;
    hw2 = static_cast<uint16_t>(code[2] | code[3] << 8);
  }
  const auto access = data_access(
      hw1, hw2, [this](unsigned r) { return sim_.core_register(static_cast<int>(r)).value_or(0); });
  if (!access) return;
  const auto reg = register_at(access->address);
  if (!reg) return;
  char text[160];
  std::snprintf(text, sizeof text,
                "f411sim: breakpoint at 0x%08x: the instruction %s %s (0x%08x)\n", pc,
                access->write ? "writes" : "reads", reg->c_str(), access->address);
  // An "O" packet is console output in hex. gdb accepts it while it waits for the stop reply, so
  // it has to go out before resume returns "T05".
  send_packet("O" + hex_text(text));
}

// Runs the text of gdb's monitor command. Output goes out as "O" packets first, and the "OK"
// returned then ends the command for gdb.
std::string GdbServer::monitor(const std::string& command) {
  if (command == "reset" || command == "reset halt" || command == "reset init") {
    sim_.reset();
    send_packet("O" + hex_text("f411sim: board reset; the core waits at the reset vector\n"));
    return "OK";
  }
  if (command == "time") {
    char text[128];
    std::snprintf(text, sizeof text, "f411sim: simulated time %llu ns, %llu instructions\n",
                  static_cast<unsigned long long>(sim_.time_ns()),
                  static_cast<unsigned long long>(sim_.instructions()));
    send_packet("O" + hex_text(text));
    return "OK";
  }
  if (command == "reg" || command.rfind("reg ", 0) == 0) {
    // substr(4) skips "reg " with its space; a bare "reg" passes an empty argument, which gets the
    // usage line.
    send_packet("O" + hex_text(registers(command.size() > 4 ? command.substr(4) : "")));
    return "OK";
  }
  if (command == "help" || command.empty()) {
    send_packet("O" + hex_text("f411sim monitor commands: reset (also 'reset halt'): reset the "
                               "board and hold the core at the reset vector; time: simulated "
                               "time and instructions so far; reg PERIPH[.REG] or reg ADDRESS: "
                               "modelled registers with their fields decoded; help\n"));
    return "OK";
  }
  send_packet(
      "O" + hex_text("f411sim: unknown monitor command '" + command + "' (try 'monitor help')\n"));
  // An unknown command is still "OK" to the protocol; the user learns of it from the text.
  return "OK";
}

// Answers one packet with the reply to send. "" tells gdb that a packet is not supported and "E01"
// that it failed. For a run packet it only sets resume_now and step, and serve does the running;
// end and done are set when the session is over.
std::string GdbServer::handle(const std::string& p, bool& resume_now, bool& step, End& end,
                              bool& done) {
  if (p.empty()) return "";
  switch (p[0]) {
    case '?':
      return last_stop_;
    case 'g':
      return read_registers();
    case 'G': {
      // A quick lower bound. A full packet is longer, since the 24 plain registers take 8 digits
      // and the 16 doubles 16, 448 in all; from_le32 refuses any piece that is cut short.
      if (p.size() < 1 + 8 * kRegisterCount) return "E01";
      std::size_t off = 1;
      for (int n = 0; n < kRegisterCount; ++n) {
        uint32_t v = 0, hi = 0;
        // Same layout as read_registers writes: a double is its low word, then its high word.
        if (n >= kD0 && n < kD0 + 16) {
          if (!from_le32(p.substr(off, 8), v) || !from_le32(p.substr(off + 8, 8), hi)) return "E01";
          sim_.set_core_register(32 + 2 * (n - kD0), v);
          sim_.set_core_register(33 + 2 * (n - kD0), hi);
          off += 16;
        } else {
          if (!from_le32(p.substr(off, 8), v)) return "E01";
          sim_.set_core_register(sim_register(n), v);
          off += 8;
        }
      }
      return "OK";
    }
    case 'p': {
      uint64_t n = 0;
      // Register numbers are hex: "p10" asks for 16, which is xpsr.
      if (!parse_hex(p.substr(1), n) || n >= kRegisterCount) return "E01";
      const int r = static_cast<int>(n);
      if (r >= kD0 && r < kD0 + 16) {
        const int s = 32 + 2 * (r - kD0);
        return le32(*sim_.core_register(s)) + le32(*sim_.core_register(s + 1));
      }
      return le32(sim_.core_register(sim_register(r)).value_or(0));
    }
    case 'P': {
      const auto eq = p.find('=');
      uint64_t n = 0;
      if (eq == std::string::npos || !parse_hex(p.substr(1, eq - 1), n) || n >= kRegisterCount)
        return "E01";
      const int r = static_cast<int>(n);
      const std::string value = p.substr(eq + 1);
      uint32_t v = 0, hi = 0;
      if (r >= kD0 && r < kD0 + 16) {
        if (value.size() != 16 || !from_le32(value.substr(0, 8), v) ||
            !from_le32(value.substr(8), hi))
          return "E01";
        sim_.set_core_register(32 + 2 * (r - kD0), v);
        sim_.set_core_register(33 + 2 * (r - kD0), hi);
        return "OK";
      }
      if (!from_le32(value, v)) return "E01";
      // Unlike 'G', a write to a single register reports it when the simulator refuses the value.
      return sim_.set_core_register(sim_register(r), v) ? "OK" : "E01";
    }
    case 'm': {
      uint32_t addr = 0, len = 0;
      if (!parse_range(p.substr(1), addr, len)) return "E01";
      std::vector<uint8_t> buf(len);
      if (!sim_.read_memory(addr, buf.data(), len)) return "E01";
      return hex_bytes(buf.data(), len);
    }
    case 'M': {
      const auto colon = p.find(':');
      uint32_t addr = 0, len = 0;
      std::vector<uint8_t> data;
      // The length is given twice, as a number and by the digits themselves; if the two differ
      // nothing is written.
      if (colon == std::string::npos || !parse_range(p.substr(1, colon - 1), addr, len) ||
          !parse_hex_bytes(p.substr(colon + 1), data) || data.size() != len)
        return "E01";
      return sim_.write_memory(addr, data.data(), len) ? "OK" : "E01";
    }
    case 'c':
    case 's': {
      // An optional address makes the core go on from there instead of from the current pc.
      if (p.size() > 1) {
        uint64_t addr = 0;
        if (!parse_hex(p.substr(1), addr)) return "E01";
        sim_.set_core_register(15, static_cast<uint32_t>(addr));
      }
      resume_now = true;
      step = p[0] == 's';
      return "";
    }
    case 'Z':
    case 'z': {
      // Z<type>,<addr>,<kind>
      if (p.size() < 4 || p[2] != ',') return "E01";
      const char type = p[1];
      const auto comma = p.find(',', 3);
      uint64_t addr = 0, kind = 0;
      if (comma == std::string::npos || !parse_hex(p.substr(3, comma - 3), addr) ||
          !parse_hex(p.substr(comma + 1), kind))
        return "E01";
      const bool insert = p[0] == 'Z';
      const auto a = static_cast<uint32_t>(addr);
      if (type == '0') {
        if (insert) {
          // Only a new address is planted, so gdb may repeat the packet without effect. When one
          // is removed, the simulator's breakpoint stays as long as the hardware set still has the
          // same address, since both kinds share it.
          if (software_breakpoints_.insert(a).second) sim_.add_breakpoint(a);
        } else if (software_breakpoints_.erase(a) && !hardware_breakpoints_.count(a)) {
          sim_.remove_breakpoint(a);
        }
        return "OK";
      }
      if (type == '1') {
        // The Cortex-M4's breakpoint unit has six instruction comparators.
        if (insert) {
          // Tested before the limit, so repeating a breakpoint that is already set succeeds even
          // when all comparators are taken.
          if (hardware_breakpoints_.count(a)) return "OK";
          if (hardware_breakpoints_.size() >= kHardwareBreakpoints) return "E01";
          hardware_breakpoints_.insert(a);
          sim_.add_breakpoint(a);
        } else if (hardware_breakpoints_.erase(a) && !software_breakpoints_.count(a)) {
          sim_.remove_breakpoint(a);
        }
        return "OK";
      }
      // Types 2, 3 and 4 are write, read and access watchpoints, and the kind field is the number
      // of bytes watched. Z2,20000010,4 watches writes to the four bytes from 0x20000010.
      if (type >= '2' && type <= '4') {
        const Simulator::Watch w = type == '2'   ? Simulator::Watch::kWrite
                                   : type == '3' ? Simulator::Watch::kRead
                                                 : Simulator::Watch::kAccess;
        // One of the DWT's four comparators each: refused when none is free.
        const auto key = std::make_tuple(a, static_cast<uint32_t>(kind), static_cast<int>(w));
        if (insert) {
          if (!sim_.add_watchpoint(a, static_cast<uint32_t>(kind), w)) return "E01";
          // Recorded only after the simulator took it, so release_stops does not remove what was
          // never planted.
          watchpoints_.insert(key);
        } else {
          sim_.remove_watchpoint(a, static_cast<uint32_t>(kind), w);
          watchpoints_.erase(key);
        }
        return "OK";
      }
      // Any other type is answered as unsupported.
      return "";
    }
    case 'D':
      // The "OK" returned still reaches gdb, because serve sends the reply before it tests done.
      end = End::kDetached;
      done = true;
      return "OK";
    case 'k':
      end = End::kKilled;
      done = true;
      return "";
    // There is one thread, so choosing it or asking whether it is alive succeeds.
    case 'H':
    case 'T':
      return "OK";
    default:
      break;
  }
  if (p.rfind("qSupported", 0) == 0) {
    char features[128];
    // PacketSize is a hex number in this protocol, hence %zx.
    std::snprintf(features, sizeof features,
                  "PacketSize=%zx;qXfer:features:read+;qXfer:memory-map:read+;vContSupported+",
                  kPacketSize);
    return features;
  }
  // "1" says that gdb attached to something already running, so it detaches on quitting rather
  // than killing it.
  if (p == "qAttached") return "1";
  if (p == "qC") return "QC1";
  // The thread list is the single thread 1, and the "l" that follows ends it.
  if (p == "qfThreadInfo") return "m1";
  if (p == "qsThreadInfo") return "l";
  static const char kFeatures[] = "qXfer:features:read:target.xml:";
  // What follows the prefix is the "OFFSET,LENGTH" that xfer takes.
  if (p.rfind(kFeatures, 0) == 0) return xfer(kTargetXml, p.substr(std::strlen(kFeatures)));
  static const char kMemoryMap[] = "qXfer:memory-map:read::";
  if (p.rfind(kMemoryMap, 0) == 0) return xfer(kMemoryMapXml, p.substr(std::strlen(kMemoryMap)));
  // Flash programming (gdb's load into the flash regions of the memory map):
  // the sectors are erased to 0xFF, then written.
  if (p.rfind("vFlashErase:", 0) == 0) {
    uint32_t addr = 0, len = 0;
    const std::string range = p.substr(std::strlen("vFlashErase:"));
    // Not done with parse_range, whose limit of 0x10000 would refuse the 0x20000 bytes of a 128 KB
    // sector.
    const auto comma = range.find(',');
    uint64_t a = 0, l = 0;
    if (comma == std::string::npos || !parse_hex(range.substr(0, comma), a) ||
        !parse_hex(range.substr(comma + 1), l) || a > 0xFFFFFFFFu || l > kFlashSize)
      return "E01";
    addr = static_cast<uint32_t>(a);
    len = static_cast<uint32_t>(l);
    // The offset into flash is checked first, then the length against what is left after it.
    // Adding addr and len instead could wrap past 32 bits.
    if (addr < kFlashBase || addr - kFlashBase > kFlashSize ||
        len > kFlashSize - (addr - kFlashBase))
      return "E01";
    const std::vector<uint8_t> erased(len, 0xFF);
    return sim_.write_memory(addr, erased.data(), len) ? "OK" : "E01";
  }
  if (p.rfind("vFlashWrite:", 0) == 0) {
    const std::size_t at = std::strlen("vFlashWrite:");
    // The first colon ends the address. The binary data after it may hold colons too, so it must
    // not be searched from the back.
    const auto colon = p.find(':', at);
    uint64_t a = 0;
    if (colon == std::string::npos || !parse_hex(p.substr(at, colon - at), a) || a > 0xFFFFFFFFu)
      return "E01";
    // The limits below apply to the length after unescaping, which can be shorter than the text.
    const std::vector<uint8_t> data = unescape_binary(p.substr(colon + 1));
    const auto addr = static_cast<uint32_t>(a);
    if (addr < kFlashBase || addr - kFlashBase > kFlashSize ||
        data.size() > kFlashSize - (addr - kFlashBase))
      return "E01";
    return sim_.write_memory(addr, data.data(), static_cast<uint32_t>(data.size())) ? "OK" : "E01";
  }
  // Erases and writes took effect as they came, so there is nothing left to do.
  if (p == "vFlashDone") return "OK";
  if (p.rfind("qRcmd,", 0) == 0) {
    std::vector<uint8_t> bytes;
    // The command text is hex encoded: "74696d65" is "time".
    if (!parse_hex_bytes(p.substr(6), bytes)) return "E01";
    return monitor(std::string(bytes.begin(), bytes.end()));
  }
  // With vCont's step, gdb steps with the core instead of planting
  // breakpoints, which fails across an exception return.
  if (p == "vCont?") return "vCont;c;C;s;S";
  if (p.rfind("vCont;", 0) == 0) {
    // One thread: the first action decides.
    const char action = p.size() > 6 ? p[6] : '?';
    if (action != 'c' && action != 'C' && action != 's' && action != 'S') return "E01";
    resume_now = true;
    // C and S also carry a signal number; it is ignored and they act as c and s.
    step = action == 's' || action == 'S';
    return "";
  }
  // Unlike 'k', this packet expects a reply.
  if (p.rfind("vKill", 0) == 0) {
    end = End::kKilled;
    done = true;
    return "OK";
  }
  return "";  // not supported
}

// Runs the core until something stops it and returns the stop reply. When the program or the
// connection ends it also sets end and done. An empty string means that the connection was lost.
std::string GdbServer::resume(bool step, const RunLimits& limits, End& end, bool& done) {
  constexpr uint64_t kChunkPs = 10 * kPsPerMs;  // look for Ctrl-C this often (simulated)
  for (;;) {
    // Looked at before each slice, the first included, so a Ctrl-C sent right behind the run
    // packet stops the core before it moves. T02 reports SIGINT, as T05 below reports SIGTRAP.
    if (interrupted()) return "T02";
    if (lost_) {
      end = End::kLost;
      done = true;
      return "";
    }
    RunLimits l = limits;
    l.lines = 0;
    l.step = step;
    // time_ps is a point in simulated time, not a duration. At 25 ms a slice ends at 35 ms, or at
    // the caller's limit if that comes sooner. A step needs no slice, as it ends by itself.
    if (!step) l.time_ps = std::min(limits.time_ps, sim_.time_ns() * kPsPerNs + kChunkPs);
    last_ = sim_.run(l);
    switch (last_.reason) {
      case StopReason::kBreakpoint:
        report_device_access();
        return "T05";
      case StopReason::kStep:
      // The core stands still but the program has not ended, so gdb keeps control.
      case StopReason::kHalted:
      case StopReason::kLineLimit:
        return "T05";
      case StopReason::kWatchpoint: {
        const Simulator::WatchHit hit = sim_.last_watch_hit();
        // These are the names gdb expects in a stop reply for the packets Z2, Z3 and Z4.
        const char* what = hit.kind == Simulator::Watch::kWrite  ? "watch"
                           : hit.kind == Simulator::Watch::kRead ? "rwatch"
                                                                 : "awatch";
        // On a device register, say which one, and its value now.
        if (const auto reg = register_at(hit.address)) {
          const auto value = sim_.register_value(*reg);
          char text[160];
          std::snprintf(text, sizeof text, "f411sim: %s at 0x%08x hit %s (%s)%s%s\n", what,
                        hit.address, reg->c_str(),
                        hit.kind == Simulator::Watch::kWrite  ? "written"
                        : hit.kind == Simulator::Watch::kRead ? "read"
                                                              : "accessed",
                        value ? ", now " : "", value ? hex_word(*value).c_str() : "");
          send_packet("O" + hex_text(text));
        }
        char reply[48];
        // Gives for example "T05watch:20000010;", from which gdb finds the watchpoint that was
        // hit.
        std::snprintf(reply, sizeof reply, "T05%s:%08x;", what, hit.address);
        return reply;
      }
      case StopReason::kSemihostExit: {
        end = End::kExited;
        done = true;
        char reply[8];
        // The exit status is a single byte on the wire; exit code 3 gives "W03".
        std::snprintf(reply, sizeof reply, "W%02x", last_.exit_code & 0xFF);
        return reply;
      }
      case StopReason::kTimeLimit:
        break;
    }
    // Reached when a slice has run out. Short of the caller's own limit this was just the pause to
    // look for Ctrl-C, and the loop goes on; at the limit gdb is told of an exit with status 0.
    if (sim_.time_ns() * kPsPerNs >= limits.time_ps) {
      end = End::kExited;
      done = true;
      return "W00";
    }
  }
}

// Ctrl-C from gdb arrives as a single 0x03 byte, perhaps in the same read as
// the packet that resumed the core: the bytes left over are looked at first.
bool GdbServer::interrupted() {
  // Repeats until the socket has no more to give, so a Ctrl-C behind other bytes is still found in
  // this call.
  for (;;) {
    Packet packet;
    bool interrupt = false;
    while (parse(packet, interrupt)) {
      // gdb sends nothing but Ctrl-C while the core runs; keep a few.
      if (queued_.size() < kMaxQueued) queued_.push_back(std::move(packet));
      packet = Packet{};
    }
    // Bytes after the Ctrl-C stay in pending_ for the next read_packet.
    if (interrupt) return true;
    pollfd pfd{fd_, POLLIN, 0};
    // A timeout of 0 makes this a check that does not wait, so a quiet debugger does not hold up
    // the core.
    if (::poll(&pfd, 1, 0) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {
      // The core must not run on without its debugger: resume sees lost_ and gives up.
      lost_ = true;
      return false;
    }
    // Drops what parse has used and sets read_ back to match, so the buffer does not grow during a
    // long run.
    pending_.erase(0, read_);
    read_ = 0;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace f411
