// libFuzzer target: the GDB server's packet parser and handler. Each input
// is what a debugger sends on one connection: a freshly programmed and reset
// board (a loop that counts and stores to SRAM), a new server, a client that sends the bytes,
// closes its sending side and reads every reply. The server must neither
// crash nor trip a sanitizer, and must end when the client stops sending.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fuzz_support.h"
#include "gdb_server.h"
#include "simulator.h"

namespace {

// movs r0, #0; movs r1, #0x20; lsls r1, r1, #24; loop: adds r0, #1;
// str r0, [r1]; b loop
const std::vector<uint8_t> kLoop = {0x00, 0x20, 0x20, 0x21, 0x09, 0x06,
                                    0x01, 0x30, 0x08, 0x60, 0xfc, 0xe7};

void client(uint16_t port, const uint8_t* data, std::size_t size) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::size_t off = 0;
    while (off < size) {
      const ssize_t n = ::send(fd, data + off, size - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
  }
  // Reset rather than linger: no TIME_WAIT sockets pile up over a campaign.
  const linger hard{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silence_reports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  static fuzz::Board board;
  static const std::vector<uint8_t> flash = fuzz::flash_with_code(kLoop, 6);
  f411::Simulator& sim = board.prepare(flash);
  auto server = std::make_unique<f411::GdbServer>(sim, 0);
  std::thread peer(client, server->port(), data, size);
  f411::RunLimits limits;
  limits.time_ps = sim.time_ns() * 1000 + 2ull * 1000 * 1000 * 1000;  // 2 ms per connection
  server->serve(limits);
  // Should serve end without taking the connection, closing the listening
  // socket refuses it, so the client does not wait for replies forever.
  server.reset();
  peer.join();
  return 0;
}
