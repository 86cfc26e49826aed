// model-inspect against hostile models written here with the model builder:
// tensors too large to count or to set up, names carrying terminal escape
// sequences, and long chains whose arena tensors share bytes with thousands of
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model_builder.h"
#include "support.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {

namespace mb = model_builder;
using f411test::CommandResult;
using f411test::lines_of;
using f411test::temp_dir;
using tflite::TensorType_FLOAT32;

const std::string kInspect = std::string(F411_HOST_DIR) + "/model-inspect";

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// y = 2x + 1 through one FULLY_CONNECTED operator: tensors x, w, b, y.
void AddLine(mb::ModelBuilder& b, const std::string& input_name = "x") {
  const int x = b.AddTensor(input_name, TensorType_FLOAT32, {1, 1});
  const int w = b.AddConstant("w", TensorType_FLOAT32, {1, 1}, mb::Bytes(std::vector<float>{2}));
  const int bias = b.AddConstant("b", TensorType_FLOAT32, {1}, mb::Bytes(std::vector<float>{1}));
  const int y = b.AddTensor("y", TensorType_FLOAT32, {1, 1});
  b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {x, w, bias}, {y}, mb::FullyConnected{});
  b.SetInputs({x});
  b.SetOutputs({y});
}

// Overwrites the one occurrence of `from` in the blob with `to` of the same
// length: flatbuffer strings carry their length, so the model stays valid.
void Patch(std::vector<uint8_t>& blob, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  const auto at = std::search(blob.begin(), blob.end(), from.begin(), from.end());
  ASSERT_NE(at, blob.end()) << from;
  std::copy(to.begin(), to.end(), at);
}

// Tensors without data beyond what the tool sets up, or whose byte count
// overflows, are refused with one line naming the tensor; a model exactly at
// the 1 MiB limit is still described.
TEST(ModelInspectHostile, RefusesTensorsTooLargeToSetUp) {
  constexpr int32_t kMi = 1 << 20;
  constexpr int32_t kLimitFloats = kMi / 4;  // 1 MiB of floats
  const struct {
    const char* file;
    std::vector<std::vector<int32_t>> unused;  // extra tensors "t0", "t1", ... without data
    const char* problem;                       // nullptr: described, exit 0
  } cases[] = {
      {"2^62.tflite", {{kMi, kMi, kMi}}, "tensor 4 \"t0\" needs 4611686018427387904 bytes"},
      {"overflow.tflite", {{kMi, kMi, kMi, kMi}}, "tensor 4 \"t0\" has shape [1048576, 1048576"},
      {"256mib.tflite", {{64, kMi}}, "tensor 4 \"t0\" needs 268435456 bytes"},
      {"sum.tflite", {{100000}, {100000}, {100000}}, "up to tensor 6 \"t2\" need 1200008 bytes"},
      // x and y take 8 bytes: the rest of the limit is one tensor.
      {"at_limit.tflite", {{kLimitFloats - 2}}, nullptr},
      {"over_limit.tflite", {{kLimitFloats - 1}}, "up to tensor 4 \"t0\" need 1048580 bytes"},
  };
  const std::string dir = temp_dir();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    mb::ModelBuilder b;
    AddLine(b);
    for (size_t i = 0; i < c.unused.size(); ++i) {
      b.AddTensor("t" + std::to_string(i), TensorType_FLOAT32, c.unused[i]);
    }
    const std::string path = dir + "/" + c.file;
    WriteBytes(path, b.Build());
    const CommandResult r = f411test::run_command(kInspect + " " + path);
    if (!c.problem) {
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find("[262142]       0 1048568  arena     t0"), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("model-inspect: " + path + ": unsupported: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

// Tensors no operator writes, unused or only read, are set up once and left
// alone by every run: a model with an unused tensor of the whole 1 MiB gives
// the plain model's table over many rows, and an operator reading a tensor
// nothing writes sees zeros on every row (y is then the bias, 1).
TEST(ModelInspectHostile, TensorsNoOperatorWritesKeepTheirSetUp) {
  constexpr int kRows = 200000;
  constexpr int32_t kLimitFloats = (1 << 20) / 4;
  const std::string dir = temp_dir();
  auto table = [&](const std::string& name, const std::vector<uint8_t>& blob) {
    WriteBytes(dir + "/" + name, blob);
    return f411test::run_command(kInspect + " --table " + std::to_string(kRows) + " " + dir + "/" +
                                 name);
  };
  mb::ModelBuilder plain;
  AddLine(plain);
  const CommandResult reference = table("plain.tflite", plain.Build());
  ASSERT_EQ(reference.exit_code, 0) << reference.err;
  ASSERT_EQ(lines_of(reference.out).size(), static_cast<size_t>(kRows));

  const struct {
    const char* name;
    std::vector<int32_t> unused;  // shape of a tensor no operator touches
  } cases[] = {{"unused_1mib.tflite", {kLimitFloats - 2}}, {"unused_3.tflite", {3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mb::ModelBuilder b;
    AddLine(b);
    b.AddTensor("t0", TensorType_FLOAT32, c.unused);
    const CommandResult r = table(c.name, b.Build());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == reference.out) << "the tables differ";
  }

  // x feeds nothing; the operator reads z, which has no data and no writer.
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_FLOAT32, {1, 1});
  const int z = b.AddTensor("z", TensorType_FLOAT32, {1, 1});
  const int w = b.AddConstant("w", TensorType_FLOAT32, {1, 1}, mb::Bytes(std::vector<float>{2}));
  const int bias = b.AddConstant("b", TensorType_FLOAT32, {1}, mb::Bytes(std::vector<float>{1}));
  const int y = b.AddTensor("y", TensorType_FLOAT32, {1, 1});
  b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {z, w, bias}, {y}, mb::FullyConnected{});
  b.SetInputs({x});
  b.SetOutputs({y});
  const CommandResult r = table("reads_z.tflite", b.Build());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> rows = lines_of(r.out);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
  for (size_t i : {size_t{0}, size_t{1}, rows.size() / 2, rows.size() - 1}) {
    const std::string row = rows[i];
    const size_t first = row.find(' '), second = row.find(' ', first + 1);
    ASSERT_NE(second, std::string::npos) << row;
    EXPECT_EQ(row.substr(first + 1, second - first - 1), "1") << "row " << i << ": " << row;
  }
}

// Names and the description reach the terminal with every control and
// non-ASCII byte escaped, and the model is still described in full.
TEST(ModelInspectHostile, EscapesControlBytesInNames) {
  mb::ModelBuilder b;
  AddLine(b, "input_name_here!");
  std::vector<uint8_t> blob = b.Build();
  Patch(blob, "input_name_here!",
        std::string("a\x1b[2J\a\x9b"
                    "31m\\b\n\r\x7f!",
                    16));
  Patch(blob, "model_builder", std::string("\x1b]0;owned\a\r\n\x7f", 13));
  const std::string path = temp_dir() + "/names.tflite";
  WriteBytes(path, blob);
  const CommandResult r = f411test::run_command(kInspect + " " + path);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (unsigned char c : r.out) {
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte " << int{c};
  }
  for (const char* text : {
           "description \"\\x1b]0;owned\\x07\\x0d\\x0a\\x7f\"",
           "a\\x1b[2J\\x07\\x9b31m\\\\b\\x0a\\x0d\\x7f!\n",
           "subgraph 0 \"main\": 4 tensors, 1 operators",
       }) {
    EXPECT_NE(r.out.find(text), std::string::npos) << "missing: " << text << "\n" << r.out;
  }
}

// A chain of FULLY_CONNECTED operators over [1, 2] tensors: the plan puts the
// even activations at offset 0 and the odd ones at 16, so activation 0 shares
// bytes with every other even one. The summary names the first three and
// counts them; the text stays linear in the model's size.
TEST(ModelInspectHostile, SummarisesSharingLinearly) {
  const struct { int operators; } cases[] = {{4}, {7}, {4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operators);
    mb::ModelBuilder b;
    const int w =
        b.AddConstant("w", TensorType_FLOAT32, {1, 1}, mb::Bytes(std::vector<float>{0.5f}));
    std::vector<int> acts = {b.AddTensor("a0", TensorType_FLOAT32, {1, 2})};
    for (int n = 1; n <= c.operators; ++n) {
      acts.push_back(b.AddTensor("a" + std::to_string(n), TensorType_FLOAT32, {1, 2}));
      b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {acts[n - 1], w, -1}, {acts[n]},
                    mb::FullyConnected{});
    }
    b.SetInputs({acts.front()});
    b.SetOutputs({acts.back()});
    const std::vector<uint8_t> blob = b.Build();
    const std::string path = temp_dir() + "/chain.tflite";
    WriteBytes(path, blob);
    const CommandResult r = f411test::run_command(kInspect + " " + path);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    std::vector<int> partners;  // of activation 0: the other even activations
    for (int n = 2; n <= c.operators; n += 2) partners.push_back(acts[n]);
    std::string expected = "  tensor " + std::to_string(acts[0]) + " shares bytes with ";
    for (size_t i = 0; i < std::min<size_t>(partners.size(), 3); ++i) {
      expected += (i ? ", tensor " : "tensor ") + std::to_string(partners[i]);
    }
    if (partners.size() > 3)
      expected += " \u2026 (" + std::to_string(partners.size()) + " tensors)";
    const std::vector<std::string> lines = lines_of(r.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << "missing: " << expected << "\n"
        << r.out.substr(0, 4000);
    const size_t share_lines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("shares bytes with") != std::string::npos;
    });
    EXPECT_EQ(share_lines, acts.size());  // one per activation, each shares with some
    // Every line is a tensor, an operator, a plan row or a sharing summary
    // of bounded width.
    EXPECT_LE(r.out.size(), 2000 + 4 * 120 * acts.size()) << r.out.size() << " bytes";
  }
}

}  // namespace
