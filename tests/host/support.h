// Helpers shared by the host tests.
#pragma once

#include <string>

namespace f411test {

// Path of a target test image in the firmware build tree.
std::string image(const std::string& name);

struct CommandResult {
  int exit_code = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

// Runs build/host/f411sim with these arguments (shell-quoted by the caller).
CommandResult run_f411sim(const std::string& args);

std::string read_file(const std::string& path);

// A fresh empty temporary directory for this test.
std::string temp_dir();

}  // namespace f411test
