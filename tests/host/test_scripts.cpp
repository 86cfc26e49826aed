// The board scripts behind make flash, make monitor and make debug, where
// they can run without a board, and make fuzz's arguments: each missing piece
// or bad value is one line and exit 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support.h"

namespace {

struct Shell {
  int code;
  std::string output;  // standard output, then errors
};

Shell sh(const std::string& command) {
  const f411test::CommandResult r = f411test::run_command("cd " F411_SOURCE_DIR " && " + command);
  return {r.exit_code, r.out + r.err};
}

TEST(BoardScripts, MissingProbePortOrDebuggerIsOneLineAndExitOne) {
  const std::string build = std::string(F411_HOST_DIR).substr(0, std::string(F411_HOST_DIR).rfind('/'));
  const std::string no_usb = f411test::temp_dir();  // a USB tree with no device
  const struct {
    std::string command;
    std::string message;
  } cases[] = {
      {"BUILD=" + build + " F411_USB_DEVICES=" + no_usb + " sh tools/flash.sh",
       "flash: no ST-LINK probe found (connect the NUCLEO-F411RE's USB)"},
      {"sh tools/flash.sh /nonexistent/firmware.elf",
       "flash: /nonexistent/firmware.elf is missing (run make fw)"},
      {"MONITOR_PORT=/dev/ttyNOPE sh tools/monitor.sh", "monitor: no serial port /dev/ttyNOPE"},
      {"PATH=/nonexistent /bin/sh tools/debug.sh",
       "debug: gdb-multiarch not installed (run make setup)"},
      {"BUILD=" + build + " GDB_PORT=70000 sh tools/debug.sh", "debug: GDB_PORT must be"},
      // make fuzz refuses a bad FUZZ_SECONDS or target before building anything.
      {"FUZZ_BUILD=" + no_usb + "/fuzz sh tests/fuzz/run.sh 10s",
       "fuzz: FUZZ_SECONDS must be a whole number of seconds above 0, not '10s'"},
      {"FUZZ_BUILD=" + no_usb + "/fuzz sh tests/fuzz/run.sh 0",
       "fuzz: FUZZ_SECONDS must be a whole number of seconds above 0, not '0'"},
      {"FUZZ_BUILD=" + no_usb + "/fuzz sh tests/fuzz/run.sh 5 fuzz_nothing",
       "fuzz: unknown target 'fuzz_nothing'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Shell r = sh(c.command);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(f411test::lines_of(r.output).size(), 1u) << r.output;
    EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << r.output;
  }
}

}  // namespace
