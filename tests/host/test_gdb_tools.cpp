// The GDB server's tools for the board: the memory map (and flash
// programming through it), `monitor reg` with fields decoded, and
// watchpoints on peripheral registers. A raw remote-protocol client against
// a server in this process, and gdb-multiarch against f411sim.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "gdb_server.h"
#include "memory_map.h"
#include "register_fields.h"
#include "support.h"

namespace {

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

// Two lower-case hex digits per byte, so "reg" becomes "726567". The loop variable is unsigned
// char because a negative char would be widened to int and print as eight digits.
std::string hex_of(const std::string& text) {
  std::string s;
  char b[4];
  for (unsigned char c : text) {
    std::snprintf(b, sizeof b, "%02x", c);
    s += b;
  }
  return s;
}

// The inverse of hex_of: "4f4b" gives "OK". An odd last digit is dropped by the loop's bound, and
// std::stoi throws if a pair does not start with a hex digit.
std::string text_of(const std::string& hex) {
  std::string s;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    s.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return s;
}

// The firmware under a GDB server on a thread of this process, and a raw
// client. Every wait is bounded.
class Session {
 public:
  // The port is given as 0 and the one really used is read back from server_.port(). connect() is
  // tried once, without a retry, so the server has to be listening by the time its constructor
  // returns, whether or not the thread has reached serve().
  explicit Session(const std::string& elf = firmware()) : sim_(elf), server_(sim_, 0) {
    f411::RunLimits limits;
    limits.time_ps = 5 * f411::kPsPerS;
    // limits is captured by value because the local is gone once the constructor returns, while
    // the thread goes on using its copy.
    thread_ = std::thread([this, limits] { server_.serve(limits); });
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server_.port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      // -1 is what connected() tests; it also keeps the destructor from sending on a closed
      // descriptor.
      fd_ = -1;
    }
  }
  // The detach packet goes out before the join, since serve() has to return for the thread to end.
  // sim_ and server_ are destroyed only after this body, so the thread does not outlive what it
  // works on.
  ~Session() {
    if (fd_ >= 0) {
      ask("D");
      close(fd_);
    }
    thread_.join();
  }
  bool connected() const { return fd_ >= 0; }
  f411::Simulator& sim() { return sim_; }

  // The reply to one packet; console output ('O' packets) sent before it
  // is collected in output().
  std::string ask(const std::string& payload) {
    // A packet is "$payload#xx", where xx is the sum of the payload's bytes modulo 256: "c" is
    // sent as "$c#63". An escaped payload is summed as it stands, escapes included.
    unsigned sum = 0;
    for (char c : payload) sum = (sum + static_cast<unsigned char>(c)) & 0xFF;
    char tail[4];
    std::snprintf(tail, sizeof tail, "#%02x", sum);
    const std::string out = "$" + payload + tail;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the whole test process. A short send is reported as closed too.
    if (send(fd_, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
      return "<closed>";
    // One deadline for the whole exchange, set before the loop, so that console packets arriving
    // one after another do not extend the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      // Searching for '$' skips the '+' acknowledgements in front of a reply. Without a '$' yet,
      // hash becomes npos as well and the loop goes on to receive more.
      const auto start = in_.find('$');
      const auto hash = start == std::string::npos ? start : in_.find('#', start);
      // Both checksum digits must be there before the packet is taken. For "+$OK#9a" start is 1,
      // hash is 4 and the size is 7: 6 < 7 holds, the reply is "OK" and seven characters are
      // erased. The digits themselves are dropped without being compared.
      if (hash != std::string::npos && hash + 2 < in_.size()) {
        const std::string reply = in_.substr(start + 1, hash - start - 1);
        in_.erase(0, hash + 3);
        // "OK" also begins with 'O' but is a final reply, not console text, hence the exception.
        // Console packets are decoded and the loop looks for the next packet, which may already be
        // in the buffer.
        if (reply.size() > 1 && reply[0] == 'O' && reply != "OK") {
          output_ += text_of(reply.substr(1));
          continue;
        }
        return reply;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      pollfd pfd{fd_, POLLIN, 0};
      // left is tested before poll() is called because a negative timeout would make poll() wait
      // without limit.
      if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) return "<timeout>";
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // 0 means that the server closed the connection, a negative value that recv() failed;
      // callers see the same text for both.
      if (n <= 0) return "<closed>";
      // TCP keeps no packet borders: a reply may come in pieces, or several packets at once. What
      // follows the first complete reply stays in in_ for the next call.
      in_.append(buf, static_cast<std::size_t>(n));
    }
  }
  // A monitor command's output.
  std::string monitor(const std::string& command) {
    // Cleared first, so that the text returned belongs to this command alone and not to an earlier
    // run of the core.
    output_.clear();
    // The command travels in hex: "reg" is sent as "qRcmd,726567". Its text comes back in 'O'
    // packets, which ask() gathers before it returns the closing "OK".
    const std::string reply = ask("qRcmd," + hex_of(command));
    EXPECT_EQ(reply, "OK") << command;
    return output_;
  }
  const std::string& output() const { return output_; }
  void clear_output() { output_.clear(); }

 private:
  // Declared before server_, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  f411::Simulator sim_;
  f411::GdbServer server_;
  std::thread thread_;
  int fd_ = -1;
  // in_ holds bytes received but not yet consumed, output_ the decoded console text, which grows
  // from one ask() to the next until it is cleared.
  std::string in_, output_;
};

// The whole document of a qXfer object, read in small parts.
std::string xfer(Session& s, const std::string& object) {
  std::string doc;
  // The bound keeps a server that answers 'm' each time from looping forever; 100 parts of up to
  // 0x80 bytes leave room for 12800 bytes.
  for (int guard = 0; guard < 100; ++guard) {
    char range[32];
    // Offset and length are both hex. The offset is what has been collected so far: after a first
    // full part of 128 bytes, "0,80" is followed by "80,80".
    std::snprintf(range, sizeof range, "%zx,80", doc.size());
    const std::string reply = s.ask(object + range);
    // 'm' marks a part with more to follow and 'l' the last one. Anything else, an empty reply or
    // an error such as "E01", fails the test and returns what was read so far.
    if (reply.empty() || (reply[0] != 'm' && reply[0] != 'l')) {
      ADD_FAILURE() << object << ": " << reply;
      return doc;
    }
    doc += reply.substr(1);
    if (reply[0] == 'l') return doc;
  }
  ADD_FAILURE() << object << " never ended";
  return doc;
}

TEST(GdbMemoryMap, FlashBySectorsRamAndDeviceRegions) {
  Session s;
  ASSERT_TRUE(s.connected());
  // gdb asks for the map only if the server announces it in its qSupported reply.
  EXPECT_NE(s.ask("qSupported:multiprocess+").find("qXfer:memory-map:read+"), std::string::npos);
  const std::string xml = xfer(s, "qXfer:memory-map:read::");
  struct Region {
    std::string type;
    uint64_t start, length, blocksize;
  };
  std::vector<Region> regions;
  // A region is either self-closed or carries a blocksize property. In the first form group 4 does
  // not match, and the blocksize is stored as 0.
  const std::regex region_re(
      "<memory type=\"(\\w+)\" start=\"(0x[0-9a-f]+)\" length=\"(0x[0-9a-f]+)\""
      "(?:/>|><property name=\"blocksize\">(0x[0-9a-f]+)</property></memory>)");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), region_re);
       it != std::sregex_iterator(); ++it)
    regions.push_back({(*it)[1], std::stoull((*it)[2], nullptr, 16),
                       std::stoull((*it)[3], nullptr, 16),
                       (*it)[4].matched ? std::stoull((*it)[4], nullptr, 16) : 0});
  ASSERT_FALSE(regions.empty()) << xml;
  // The flash: four 16 KB sectors, one of 64 KB, three of 128 KB.
  std::vector<std::pair<uint64_t, uint64_t>> sectors;
  // A flash region may cover several sectors of equal size, so each is split by its blocksize:
  // 0x10000 bytes in blocks of 0x4000 give four entries. The comparison therefore does not depend
  // on how the server groups its sectors.
  for (const Region& r : regions)
    if (r.type == "flash")
      for (uint64_t a = r.start; a < r.start + r.length; a += r.blocksize)
        sectors.emplace_back(a, r.blocksize);
  const std::vector<std::pair<uint64_t, uint64_t>> expected = {
      {0x08000000, 0x4000},  {0x08004000, 0x4000},  {0x08008000, 0x4000},  {0x0800C000, 0x4000},
      {0x08010000, 0x10000}, {0x08020000, 0x20000}, {0x08040000, 0x20000}, {0x08060000, 0x20000}};
  EXPECT_EQ(sectors, expected);
  // Where each kind of memory is, by address.
  const auto type_at = [&](uint64_t address) {
    // The end of a region is exclusive, so 0x2001FFFF is still RAM and 0x20020000 is outside.
    for (const Region& r : regions)
      if (address >= r.start && address < r.start + r.length) return r.type;
    return std::string("none");
  };
  // Device registers are expected as "ram" because the map format has only ram, rom and flash, and
  // of these ram is the one gdb reads and writes freely.
  const struct {
    uint64_t address;
    const char* type;
  } places[] = {{0x20000000, "ram"}, {0x2001FFFF, "ram"},   {0x20020000, "none"},
                {0x40023800, "ram"}, {0xE000ED00, "ram"},   {0x1FFF0000, "rom"},
                {0x00000000, "rom"}, {0x0807FFFF, "flash"}, {0x08080000, "none"}};
  for (const auto& p : places) EXPECT_EQ(type_at(p.address), p.type) << std::hex << p.address;
  // No two regions overlap.
  for (std::size_t i = 0; i < regions.size(); ++i)
    for (std::size_t j = i + 1; j < regions.size(); ++j)
      EXPECT_TRUE(regions[i].start + regions[i].length <= regions[j].start ||
                  regions[j].start + regions[j].length <= regions[i].start)
          << i << " " << j;
}

TEST(GdbMemoryMap, FlashIsErasedAndProgrammedThroughVFlash) {
  Session s;
  ASSERT_TRUE(s.connected());
  const uint32_t sector = 0x08060000;  // the last, unused by the firmware
  // 0x20000 is the full 128 KB of this sector. Erased flash reads as ones, which the next read
  // checks before anything is programmed.
  EXPECT_EQ(s.ask("vFlashErase:08060000,20000"), "OK");
  EXPECT_EQ(s.ask("m08060000,4"), "ffffffff");
  // Binary data with the protocol's escapes: '}' 0x7d, '#' 0x23, '$' 0x24.
  const std::string escaped = std::string("\x01}\x5d}\x03}\x04") + "A";
  // An escaped byte is sent as '}' and the byte XOR 0x20: 0x5d stands for 0x7d, 0x03 for 0x23 and
  // 0x04 for 0x24. Eight characters thus program the five bytes 01 7d 23 24 41.
  EXPECT_EQ(s.ask("vFlashWrite:8060010:" + escaped), "OK");
  EXPECT_EQ(s.ask("vFlashDone"), "OK");
  EXPECT_EQ(s.ask("m08060010,5"), "017d232441");
  // The same bytes seen by the simulator itself, without the protocol: 01 7d 23 24 read as a
  // little-endian word.
  EXPECT_EQ(*s.sim().read_word(sector + 0x10), 0x24237D01u);
  // Outside flash, or past its end: refused.
  EXPECT_EQ(s.ask("vFlashErase:20000000,400"), "E01");
  // One byte more than the sector, so the range would end past 0x08080000, the end of the flash.
  EXPECT_EQ(s.ask("vFlashErase:08060000,20001"), "E01");
  // Two data bytes from the last flash address; the first would still fit, the second would not.
  EXPECT_EQ(s.ask("vFlashWrite:807ffff:ab"), "E01");
}

TEST(MonitorReg, RegistersPrintWithTheirFieldsDecoded) {
  Session s;
  ASSERT_TRUE(s.connected());
  // Taken from the model before any packet lets the core run, so it equals what the command is to
  // print. HSITRIM is bits 7 to 3: a CR of 0x00000083 would give 16.
  const uint32_t cr = *s.sim().register_value("RCC.CR");
  char head[64];
  std::snprintf(head, sizeof head, "RCC.CR = 0x%08x (at 0x40023800)\n", cr);
  char trim[64];
  std::snprintf(trim, sizeof trim, "  HSITRIM        [7:3]   = %u", (cr >> 3) & 0x1F);
  const struct {
    const char* command;
    std::vector<std::string> expected;
  } cases[] = {
      {"reg RCC.CR",
       {head, "  HSION          [0]     = 1\n", trim, "  PLLON          [24]    = 0\n"}},
      {"reg rcc.cr", {head}},  // names in any case
      {"reg 0x40023800", {head}},
      {"reg GPIOA.AFRH",
       {"GPIOA.AFRH = 0x00000000 (at 0x40020024)\n", "  AFRH15         [31:28] = 0"}},
      {"reg USART2.BRR",
       {"(at 0x40004408)\n", "  DIV_Fraction   [3:0]", "  DIV_Mantissa   [15:4]"}},
      {"reg 0x40004405", {"USART2.DR = "}},  // any byte of the register
      {"reg SysTick.CTRL", {"(at 0xe000e010)\n", "  COUNTFLAG      [16]    = 0"}},
      {"reg SCB.CFSR", {"(at 0xe000ed28)\n", "  DIVBYZERO      [25]    = 0"}},
      {"reg NVIC.ISER1", {"NVIC.ISER1 = 0x00000000 (at 0xe000e104)\n", "  set: none\n"}},
      {"reg FLASH.ACR", {"  LATENCY        [3:0]   = 0"}},
      {"reg PWR.CR", {"  VOS            [15:14] = "}},
      {"reg EXTI.IMR", {"  set: none\n"}},
      {"reg TIM5.CR1", {"  CEN            [0]     = 0"}},
      {"reg DWT.CTRL", {"DWT.CTRL = 0x"}},  // no field table: the value alone
      {"reg FOO", {"no modelled device 'FOO' (devices: ", " RCC,"}},
      {"reg RCC.NOPE", {"f411sim: RCC has no register 'NOPE'\n"}},
      {"reg 0x20000000", {"no described register at 0x20000000"}},
      {"reg", {"monitor reg PERIPH[.REG]"}},
  };
  // Only the listed pieces are looked for, not the whole output. Unknown names and a missing
  // argument go through monitor() too, so they must end in "OK" with their message as console
  // text, not in an error packet.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string out = s.monitor(c.command);
    for (const std::string& e : c.expected) EXPECT_NE(out.find(e), std::string::npos) << out;
  }
  // A whole device: every register it has, once each.
  const std::string all = s.monitor("reg SCB");
  std::size_t scb_registers = 0;
  // rfind with position 0 tests for a prefix: it matches at the start of the name or not at all.
  for (const auto& [name, value] : s.sim().registers())
    if (name.rfind("SCB.", 0) == 0) {
      ++scb_registers;
      EXPECT_NE(all.find(name + " = "), std::string::npos) << name;
    }
  std::size_t heads = 0;
  // Field lines start with blanks, so just the register heads are counted. With each name found
  // above, equal counts rule out repeated or extra heads.
  for (const std::string& line : f411test::lines_of(all)) heads += line.rfind("SCB.", 0) == 0;
  EXPECT_EQ(heads, scb_registers);
  // The help names the command.
  EXPECT_NE(s.monitor("help").find("reg PERIPH[.REG]"), std::string::npos);
}

TEST(RegisterFields, LayoutsCoverTheModelledDevicesAndMatchTheirAddresses) {
  const f411::Simulator sim(firmware());
  std::set<std::string> covered;
  for (const auto& [name, value] : sim.registers()) {
    const std::string device = name.substr(0, name.find('.'));
    const std::string reg = name.substr(name.find('.') + 1);
    const f411::RegisterLayout* layout = f411::register_layout(device, reg);
    for (const char* must :
         {"RCC",  "GPIOA", "GPIOB", "GPIOC", "GPIOH", "USART2", "SCB",   "NVIC",   "SysTick",
          "TIM5", "FLASH", "PWR",   "EXTI",  "TIM1",  "TIM9",   "TIM11", "USART1", "USART6",
          "DMA1", "DMA2",  "CRC",   "IWDG",  "WWDG",  "DBGMCU", "RTC"})
      if (device == must) {
        // The devices in this list must have a table for every register the simulator reports.
        // Others may lack one and are skipped below.
        EXPECT_NE(layout, nullptr) << name << " has no field table";
      }
    if (!layout) continue;
    covered.insert(device);
    SCOPED_TRACE(name);
    // The address found from the name names the register back.
    const uint32_t address = *f411::device_base(device) + layout->offset;
    // A round trip from name to address and back; a wrong offset that lands on another register
    // shows up here as a different name.
    EXPECT_EQ(f411::register_at(address), name);
    // Fields inside 32 bits, apart and uniquely named.
    uint32_t used = 0;
    std::set<std::string> field_names;
    for (const f411::RegField& f : layout->fields) {
      EXPECT_GE(f.width, 1u);
      EXPECT_LE(f.lsb + f.width, 32u) << f.name;
      // used gathers the masks of the fields seen so far, so a shared bit gives a nonzero AND. Bit
      // 0 (0x01) and bits 7 to 3 (0xF8) do not meet.
      EXPECT_EQ(used & f.mask(), 0u) << f.name << " overlaps another field";
      used |= f.mask();
      EXPECT_TRUE(field_names.insert(f.name).second) << f.name << " twice";
    }
  }
  // The list above has 25 devices. The loop cannot notice one that is absent from registers()
  // altogether; this count can.
  EXPECT_GE(covered.size(), 25u);
}

TEST(RegisterFields, OffsetsAreWhereTheDevicesAnswer) {
  // Writing a register through its described address changes the register
  // of that name: the tables and the device models agree on the layout.
  f411::Simulator sim(firmware());
  // The cases run in order on one simulator. CRC.IDR comes twice, with 0x5A and 0xA5, so that
  // between them each of its low eight bits is seen set.
  const struct {
    const char* name;
    uint32_t value;  // writable bits of that register
  } cases[] = {
      {"RCC.PLLCFGR", 0x04403010}, {"RCC.APB1ENR", 0x00020008}, {"GPIOA.MODER", 0x5},
      {"GPIOA.AFRH", 0x70000000},  {"FLASH.ACR", 0x00000702},   {"SCB.VTOR", 0x08000200},
      {"SysTick.LOAD", 0x123},     {"NVIC.ISER1", 1u << 18},    {"EXTI.IMR", 1u << 13},
      {"PWR.CR", 0x0000C000},      {"TIM5.ARR", 0x1234},        {"TIM1.BDTR", 0x00008C42},
      {"TIM11.OR", 0x2},           {"DMA2.S5M1AR", 0x20001000}, {"DMA1.S7NDTR", 0x40},
      {"CRC.IDR", 0x5A},           {"WWDG.CFR", 0x0000027F},    {"DBGMCU.APB2_FZ", 1u << 17}, {"DMA2.S7M1AR", 0x20001230},
      {"DMA1.S3NDTR", 0x42},       {"CRC.IDR", 0xA5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string n = c.name;
    const std::string device = n.substr(0, n.find('.')), reg = n.substr(n.find('.') + 1);
    const f411::RegisterLayout* layout = f411::register_layout(device, reg);
    ASSERT_NE(layout, nullptr);
    // Clocks first, so that gated peripherals take the write.
    const uint32_t enable_all = 0xFFFFFFFF;
    // Repeated for each case because an earlier one may have undone it: the RCC.APB1ENR case
    // leaves just bits 3 and 17 set in that register, and other peripherals would then have no
    // clock.
    for (const uint32_t enr : {0x40023830u, 0x40023840u, 0x40023844u})
      sim.write_memory(enr, reinterpret_cast<const uint8_t*>(&enable_all), 4);
    const uint32_t address = *f411::device_base(device) + layout->offset;
    ASSERT_TRUE(sim.write_memory(address, reinterpret_cast<const uint8_t*>(&c.value), 4));
    // Only the bits written as ones are compared, so bits that the device sets itself or keeps
    // fixed do not matter.
    EXPECT_EQ(*sim.register_value(c.name) & c.value, c.value);
  }
}

TEST(PeripheralWatch, StopsAfterTheAccessAndNamesTheRegister) {
  Session s;
  ASSERT_TRUE(s.connected());
  // RCC.CR is written while the clocks come up; USART2.SR is polled by every
  // character sent.
  const struct {
    // Z2 is a write watchpoint, Z3 a read one and Z4, used further down, stops on either; address
    // and length follow in hex.
    const char* insert;
    const char* stop;
    const char* said;
  } cases[] = {
      {"Z2,40023800,4", "T05watch:40023800;", "f411sim: watch at 0x40023800 hit RCC.CR (written)"},
      {"Z3,40004400,4", "T05rwatch:40004400;",
       "f411sim: rwatch at 0x40004400 hit USART2.SR (read)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.insert);
    ASSERT_EQ(s.ask(c.insert), "OK");
    s.clear_output();
    // "c" gets no reply until the core stops, so this call waits for the hit. The second case
    // continues from where the first one stopped.
    EXPECT_EQ(s.ask("c"), c.stop);
    EXPECT_NE(s.output().find(c.said), std::string::npos) << s.output();
    // The value shown is the register's after the access.
    const std::string reg = std::string(c.said).substr(
        std::string(c.said).find("hit ") + 4,
        std::string(c.said).find(" (") - std::string(c.said).find("hit ") - 4);
    // reg is the text between "hit " and " (" in the expected message, RCC.CR for the first case.
    // The model is asked while the core is stopped, so it still holds the value that the server
    // printed.
    char now[32];
    std::snprintf(now, sizeof now, ", now 0x%08x", *s.sim().register_value(reg));
    EXPECT_NE(s.output().find(now), std::string::npos) << s.output();
    std::string remove = c.insert;
    // A removal packet is the insertion with a small 'z'. Left in place, the first watchpoint
    // could stop the core in the next case.
    remove[0] = 'z';
    EXPECT_EQ(s.ask(remove), "OK");
  }
  // A debugger's own read of a watched register is no access of the program.
  ASSERT_EQ(s.ask("Z4,40004400,4"), "OK");
  // Eight digits are the four bytes of the register; an error reply would be shorter.
  EXPECT_EQ(s.ask("m40004400,4").size(), 8u);
  EXPECT_EQ(s.ask("s").rfind("T05", 0), 0u);
  EXPECT_EQ(s.ask("z4,40004400,4"), "OK");
}

TEST(PeripheralBreak, ABreakpointOnADeviceAccessNamesTheRegister) {
  Session s(f411test::image("diagnosis/diagnosis_stuck"));
  ASSERT_TRUE(s.connected());
  // A 16-bit store and a 32-bit load, to RCC.AHB1ENR and RCC.CSR.
  const struct {
    const char* label;
    const char* said;
  } cases[] = {
      {"device_store", "the instruction writes RCC.AHB1ENR (0x40023830)"},
      {"device_load", "the instruction reads RCC.CSR (0x40023874)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    char insert[40];
    // The length 2 is the breakpoint kind for a 16-bit Thumb instruction.
    std::snprintf(insert, sizeof insert, "Z0,%x,2", f411test::address_of(s.sim(), c.label));
    ASSERT_EQ(s.ask(insert), "OK");
    s.clear_output();
    // A bare "T05", unlike the watchpoint stops, which add the kind and the address. The device is
    // named in the console text alone.
    EXPECT_EQ(s.ask("c"), "T05");
    // The pc is still at the label: the core stops before the instruction runs, so the message
    // tells what it is about to access.
    EXPECT_EQ(*s.sim().core_register(15), f411test::address_of(s.sim(), c.label));
    EXPECT_NE(s.output().find(c.said), std::string::npos) << s.output();
    insert[0] = 'z';
    EXPECT_EQ(s.ask(insert), "OK");
  }
  // A breakpoint elsewhere (main's first instruction, after a reset) says
  // nothing of devices.
  s.monitor("reset");
  char insert[40];
  std::snprintf(insert, sizeof insert, "Z0,%x,2", f411test::address_of(s.sim(), "main"));
  ASSERT_EQ(s.ask(insert), "OK");
  s.clear_output();
  EXPECT_EQ(s.ask("c"), "T05");
  EXPECT_EQ(*s.sim().core_register(15), f411test::address_of(s.sim(), "main"));
  EXPECT_EQ(s.output().find("the instruction"), std::string::npos) << s.output();
}

bool have_gdb() { return std::system("command -v gdb-multiarch >/dev/null 2>&1") == 0; }

TEST(GdbTools, GdbMultiarchUsesTheMapLoadsFlashAndPrintsRegisters) {
  ASSERT_TRUE(have_gdb()) << "gdb-multiarch not installed (make setup installs it)";
  f411test::GdbServerProcess sim("--gdb 0 --quiet --time 20s " + firmware());
  ASSERT_GT(sim.port(), 0) << sim.first_line();
  const std::string dir = f411test::temp_dir();
  std::ofstream script(dir + "/commands.gdb");
  // The order matters: load has to come before compare-sections, and the breakpoint at main is
  // deleted before the read watchpoint is set, so that the last continue can stop only for the
  // latter.
  script << "set confirm off\nset pagination off\ntarget remote :" << sim.port() << "\n"
         << "info mem\n"
         << "load\n"
         << "compare-sections\n"
         << "monitor reg RCC.CR\n"
         << "break main\ncontinue\ndelete\n"
         << "rwatch *(volatile unsigned int *)0x40004400\ncontinue\n"
         << "detach\n";
  // Closing flushes the script to disk before gdb opens it.
  script.close();
  // -nx keeps the user's own gdb settings out, -batch makes gdb exit after the script, and timeout
  // ends it after 120 seconds if it hangs.
  const f411test::CommandResult r = f411test::run_command(
      "timeout 120 gdb-multiarch -q -nx -batch -x " + dir + "/commands.gdb " + firmware());
  const std::string out = r.out + r.err;
  // gdb takes the target's map: flash with its sector sizes.
  EXPECT_NE(out.find("Using memory regions provided by the target."), std::string::npos) << out;
  // The end address is exclusive: four sectors of 0x4000 make 0x10000. In the same way the three
  // of 0x20000 below reach from 0x08020000 to 0x08080000.
  EXPECT_TRUE(std::regex_search(out, std::regex("0x08000000 0x08010000 flash blocksize 0x4000")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("0x08020000 0x08080000 flash blocksize 0x20000")))
      << out;
  // load programs the flash through the map; every section then matches.
  EXPECT_TRUE(std::regex_search(out, std::regex("Transfer rate|Start address"))) << out;
  // Both checks are needed: without the second, a compare-sections that printed nothing would
  // pass. The capitals of "MIS-MATCHED" cannot satisfy the search for "matched".
  EXPECT_EQ(out.find("MIS-MATCHED"), std::string::npos) << out;
  EXPECT_NE(out.find("matched"), std::string::npos) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("RCC\\.CR = 0x[0-9a-f]{8} \\(at 0x40023800\\)")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("  HSIRDY         \\[1\\]     = 1"))) << out;
  EXPECT_NE(out.find("Breakpoint 1, main ()"), std::string::npos) << out;
  // The peripheral watchpoint stops gdb and the server names the register.
  EXPECT_NE(out.find("f411sim: rwatch at 0x40004400 hit USART2.SR (read)"), std::string::npos)
      << out;
  // Number 2, since gdb does not reuse the number of the deleted breakpoint at main.
  EXPECT_TRUE(std::regex_search(out, std::regex("Hardware read watchpoint 2: .*0x40004400")))
      << out;
  std::string rest;
  // The script's detach lets f411sim finish; it has to exit with 0, and its remaining output is
  // shown if it does not.
  EXPECT_EQ(sim.wait(rest), 0) << rest;
}

}  // namespace
