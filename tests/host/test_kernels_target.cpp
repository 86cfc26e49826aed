// The kit's int8 kernels on the Cortex-M4F, whose dot products take the
// packed SXTB16/SADD16/SMLAD path there, against the host build of the kit
// (the plain loop), byte for byte, over the cases of
// tests/target/kit_int8_inputs.h. The image is tests/target/kit_int8_kernels.cc;
// the cycles it measured per call are printed, not checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../target/kit_int8_inputs.h"
#include "../target/kit_kernel_inputs.h"
#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "simulator.h"
#include "support.h"

namespace {

using kit_int8::Buffers;
using kit_int8::ConvCase;
using kit_int8::Quant;
using tflite::Span;

// The host runs each kernel call directly.
struct Direct {
  template <typename Kernel>
  bool operator()(Kernel&& kernel) const {
    return kernel();
  }
};

std::string describe_quant(const Quant& q) {
  std::ostringstream s;
  s << "zp in " << q.input_zp << " out " << q.output_zp << ", "
    << (q.per_channel ? "per-channel" : "per-tensor") << ", shift "
    << (q.extra_shift >= 0 ? "+" : "") << q.extra_shift << ", range [" << q.range_min << ", "
    << q.range_max << "]" << (q.bias ? "" : ", no bias")
    << (q.weight_max < 127 ? ", weights within +-" : "");
  if (q.weight_max < 127) s << q.weight_max;
  return s.str();
}

std::string describe_window(const ConvCase& c, const char* out_name) {
  std::ostringstream s;
  s << c.n << "x" << c.h << "x" << c.w << "x" << c.c << " " << out_name << " " << c.out << ", "
    << c.kh << "x" << c.kw << " stride " << c.stride_h << "," << c.stride_w << " dilation "
    << c.dilation_h << "," << c.dilation_w
    << (c.padding == tflite::Padding::kSame ? " SAME" : " VALID") << ", "
    << describe_quant(kit_int8::kQuants[c.quant]);
  return s.str();
}

// One kernel's cases: how many outputs each has, the call, and where the
// image left its outputs and cycle counts.
struct Kernel {
  const char* name;
  const char* outputs_symbol;
  const char* cycles_symbol;
  uint32_t cases;
  size_t (*outputs)(uint32_t);
  bool (*run)(uint32_t, Buffers&, Span<int8_t>);
  std::string (*describe)(uint32_t);
  const Quant& (*quant)(uint32_t);
};

const Kernel kKernels[] = {
    {"FullyConnected", "fc_out", "fc_cycles", kit_int8::kFcCases,
     [](uint32_t) -> size_t { return kit_int8::kFcBatches * kit_int8::kFcUnits; },
     [](uint32_t i, Buffers& b, Span<int8_t> o) { return kit_int8::run_fc(i, b, o, Direct{}); },
     [](uint32_t i) {
       return "depth " + std::to_string(kit_int8::fc_case(i).depth) + ", " +
              describe_quant(kit_int8::fc_case(i).quant);
     },
     [](uint32_t i) -> const Quant& { return kit_int8::fc_case(i).quant; }},
    {"Conv2D", "conv_out", "conv_cycles", kit_int8::kConvCount, kit_int8::conv_outputs,
     [](uint32_t i, Buffers& b, Span<int8_t> o) { return kit_int8::run_conv(i, b, o, Direct{}); },
     [](uint32_t i) { return describe_window(kit_int8::kConvCases[i], "out"); },
     [](uint32_t i) -> const Quant& { return kit_int8::kQuants[kit_int8::kConvCases[i].quant]; }},
    {"DepthwiseConv2D", "depthwise_out", "depthwise_cycles", kit_int8::kDepthwiseCount,
     kit_int8::depthwise_outputs,
     [](uint32_t i, Buffers& b, Span<int8_t> o) {
       return kit_int8::run_depthwise(i, b, o, Direct{});
     },
     [](uint32_t i) { return describe_window(kit_int8::kDepthwiseCases[i], "multiplier"); },
     [](uint32_t i) -> const Quant& {
       return kit_int8::kQuants[kit_int8::kDepthwiseCases[i].quant];
     }},
};

void PrintTo(const Kernel& k, std::ostream* os) { *os << k.name; }

// A case's outputs on the target against the host's.
struct CaseResult {
  std::string name;
  size_t outputs = 0, mismatches = 0, first = 0;
  int target = 0, host = 0;  // output `first`
  size_t inside = 0;         // host outputs strictly inside the case's range
};

std::vector<CaseResult> compare_with_host(f411::Simulator& sim, const Kernel& k) {
  std::vector<CaseResult> results;
  Buffers buffers;
  uint32_t at = f411test::address_of(sim, k.outputs_symbol);
  for (uint32_t i = 0; i < k.cases; i++) {
    CaseResult r;
    r.name = std::string(k.name) + " " + k.describe(i);
    r.outputs = k.outputs(i);
    std::vector<int8_t> host(r.outputs), target(r.outputs);
    EXPECT_TRUE(k.run(i, buffers, {host.data(), r.outputs})) << "host refused " << r.name;
    EXPECT_TRUE(sim.read_memory(at, reinterpret_cast<uint8_t*>(target.data()),
                                static_cast<uint32_t>(r.outputs)));
    at += static_cast<uint32_t>(r.outputs);
    const Quant& q = k.quant(i);
    for (size_t j = 0; j < r.outputs; j++) {
      if (target[j] != host[j] && r.mismatches++ == 0) {
        r.first = j;
        r.target = target[j];
        r.host = host[j];
      }
      if (host[j] > q.range_min && host[j] < q.range_max) r.inside++;
    }
    results.push_back(r);
  }
  return results;
}

void expect_finished(f411::Simulator& sim, const f411::RunResult& r) {
  ASSERT_EQ(r.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  ASSERT_EQ(r.exit_code, 0) << "a kernel refused case " << r.exit_code - 1
                            << " (counted across the kernels)";
  ASSERT_EQ(f411test::variable(sim, "done"), 1u);
}

class KitInt8OnTarget : public ::testing::TestWithParam<Kernel> {
 protected:
  // One run of the image serves every kernel.
  static void SetUpTestSuite() {
    sim_ = f411test::load("kit_int8_kernels").release();
    result_ = sim_->run(f411test::until(1 * f411::kPsPerS));
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }

  static f411::Simulator* sim_;
  static f411::RunResult result_;
};

f411::Simulator* KitInt8OnTarget::sim_ = nullptr;
f411::RunResult KitInt8OnTarget::result_;

TEST_P(KitInt8OnTarget, OutputsMatchTheHostBuildByteForByte) {
  const Kernel& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(expect_finished(*sim_, result_));
  const std::vector<CaseResult> results = compare_with_host(*sim_, k);
  size_t inside = 0, total = 0;
  std::printf("%s on the target, DWT cycles per call:\n", k.name);
  for (uint32_t i = 0; i < k.cases; i++) {
    const CaseResult& r = results[i];
    EXPECT_EQ(r.mismatches, 0u) << r.name << ": " << r.mismatches << " of " << r.outputs
                                << " outputs differ, first output " << r.first << ": target "
                                << r.target << ", host " << r.host;
    // Outputs strictly inside the range carry the accumulator's value, so a
    // case whose outputs all clamp would show nothing of the dot product.
    EXPECT_GT(r.inside, 0u) << r.name << ": every output clamps";
    inside += r.inside;
    total += r.outputs;
    std::printf("  %8u  %s\n", f411test::variable(*sim_, k.cycles_symbol, i),
                k.describe(i).c_str());
  }
  std::printf("  %zu of %zu outputs inside the range\n", inside, total);
  // The cases reach both the clamped and the unclamped outputs.
  EXPECT_LT(inside, total);
  EXPECT_GT(inside * 3, total);
}

// The comparison sees a fault of the packed path: with every SMLAD of the
// image turned into SMLADX (the products of a pair crossed, x0*w2 + x2*w0),
// exactly the cases with at least four values per dot product differ, in
// FULLY_CONNECTED and CONV_2D; DEPTHWISE_CONV_2D has no packed path.
TEST(KitInt8OnTargetImage, CrossedProductsInThePackedPathShowInEveryCaseThatTakesIt) {
  f411::Simulator sim(f411test::image("kit_int8_kernels"));
  constexpr uint32_t kFlash = 0x08000000, kFlashSize = 512 * 1024;
  std::vector<uint8_t> flash(kFlashSize);
  ASSERT_TRUE(sim.read_memory(kFlash, flash.data(), kFlashSize));
  int in_fc = 0, in_conv = 0;
  for (uint32_t a = 0; a + 4 <= kFlashSize; a += 2) {
    const uint32_t hw1 = flash[a] | flash[a + 1] << 8, hw2 = flash[a + 2] | flash[a + 3] << 8;
    // SMLAD T1: 1111 1011 0010 Rn | Ra Rd 000 M Rm, M = 0; Ra = PC is SMUAD.
    if ((hw1 & 0xFFF0u) != 0xFB20u || (hw2 & 0x00F0u) != 0 || (hw2 >> 12) == 0xFu) continue;
    const std::string f = sim.function_at(kFlash + a);
    if (f.find("FullyConnectedInt8") != std::string::npos) {
      in_fc++;
    } else if (f.find("Conv2DInt8") != std::string::npos &&
               f.find("Depthwise") == std::string::npos) {
      in_conv++;
    } else {
      continue;
    }
    const uint8_t smladx = static_cast<uint8_t>(flash[a + 2] | 0x10u);
    ASSERT_TRUE(sim.write_memory(kFlash + a + 2, &smladx, 1));
  }
  ASSERT_GT(in_fc, 0) << "no SMLAD in FullyConnectedInt8";
  ASSERT_GT(in_conv, 0) << "no SMLAD in Conv2DInt8";

  ASSERT_NO_FATAL_FAILURE(expect_finished(sim, sim.run(f411test::until(1 * f411::kPsPerS))));
  for (const Kernel& k : kKernels) {
    const std::vector<CaseResult> results = compare_with_host(sim, k);
    for (uint32_t i = 0; i < k.cases; i++) {
      const std::string name(k.name);
      const uint32_t per_product = name == "FullyConnected" ? kit_int8::fc_case(i).depth
                                   : name == "Conv2D"
                                       ? static_cast<uint32_t>(kit_int8::kConvCases[i].c)
                                       : 0;
      if (per_product >= 4) {
        EXPECT_GT(results[i].mismatches, 0u) << results[i].name;
      } else {
        EXPECT_EQ(results[i].mismatches, 0u) << results[i].name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, KitInt8OnTarget, ::testing::ValuesIn(kKernels),
                         [](const ::testing::TestParamInfo<Kernel>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace

namespace {

// The float CONV_2D of tests/target/kit_kernel.cc, whose inner products take
// the multiple-register loads on the Cortex-M4F, against the host build of
// the kit (the plain loop), bit for bit.
TEST(KitFloatOnTarget, ConvolutionMatchesTheHostBuildBitForBit) {
  using namespace kit_kernel;
  f411::Simulator sim(f411test::image("kit_kernel"));
  f411::RunLimits limits;
  limits.time_ps = 1 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  ASSERT_EQ(r.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  ASSERT_EQ(r.exit_code, 0);

  // The convolutions' inputs come from a generator of their own.
  Values values;
  const uint32_t base = f411test::address_of(sim, "conv_results");
  uint32_t c = 0;
  for (uint32_t ch : kConvChannels) {
    SCOPED_TRACE("channels " + std::to_string(ch));
    std::vector<float> in(kConvSide * kConvSide * ch),
        w(kConvFilters * kConvKernel * kConvKernel * ch), bias(kConvFilters),
        out(kConvOutputs);
    for (float& v : in) v = values.next();
    for (float& v : w) v = values.next();
    for (float& v : bias) v = values.next();
    tflite::ConvParams params;
    params.padding = tflite::Padding::kSame;
    const int32_t side = kConvSide, chans = static_cast<int32_t>(ch), filters = kConvFilters,
                  kern = kConvKernel;
    ASSERT_TRUE(tflite::Conv2DFloat(params, {1, side, side, chans}, {in.data(), in.size()},
                                    {filters, kern, kern, chans}, {w.data(), w.size()},
                                    {bias.data(), bias.size()}, {1, side, side, filters},
                                    {out.data(), out.size()}));
    for (uint32_t i = 0; i < kConvOutputs; i++) {
      uint32_t host = 0;
      std::memcpy(&host, &out[i], 4);
      const auto target = sim.read_word(base + 4 * (c * kConvOutputs + i));
      ASSERT_TRUE(target.has_value());
      EXPECT_EQ(*target, host) << "output " << i;
    }
    c++;
  }
}

}  // namespace

