// tools/plot.sh (make plot): the picture of the model and of the points the
// firmware printed in the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support.h"

namespace {

struct Shell {
  int code;
  std::string output;  // standard output, then errors
};

Shell sh(const std::string& command) {
  const f411test::CommandResult r = f411test::run_command(command);
  return {r.exit_code, r.out + r.err};
}

std::string build_dir() {
  const std::string host = F411_HOST_DIR;
  return host.substr(0, host.rfind('/'));
}

uint32_t be32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

TEST(Plot, WritesAPngWithTheFirmwaresCycleOfPoints) {
  const std::string out = f411test::temp_dir() + "/sine.png";
  const Shell r = sh("cd " F411_SOURCE_DIR " && BUILD=" + build_dir() + " sh tools/plot.sh " + out);
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string png = f411test::read_file(out);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_GE(be32(png, 16), 640u);  // width
  EXPECT_GE(be32(png, 20), 480u);  // height

  // The points drawn over the curve: one cycle of the console, x from pi/10
  // to 2 pi (printed as 0.000 after the wrap), y close to sin x.
  const auto rows = f411test::lines_of(f411test::read_file(build_dir() + "/plot/firmware.dat"));
  ASSERT_EQ(rows.size(), 20u);
  for (size_t i = 0; i < rows.size(); ++i) {
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf %lf", &x, &y), 2) << rows[i];
    const double expected_x = i == 19 ? 0.0 : 0.3141592653589793 * static_cast<double>(i + 1);
    EXPECT_NEAR(x, expected_x, 0.0006) << rows[i];
    EXPECT_NEAR(y, std::sin(x), 0.01) << rows[i];
  }
}

TEST(Plot, MissingBuildIsOneLineAndExitOne) {
  const Shell r = sh("cd " F411_SOURCE_DIR " && BUILD=/nonexistent sh tools/plot.sh " +
                     f411test::temp_dir() + "/x.png");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(f411test::lines_of(r.output).size(), 1u) << r.output;
  EXPECT_EQ(r.output.rfind("plot: /nonexistent/host/f411sim is missing", 0), 0u) << r.output;
}

}  // namespace
