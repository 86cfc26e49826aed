// The int8 FULLY_CONNECTED, CONV_2D and DEPTHWISE_CONV_2D kernels on the
// Cortex-M4F, where their dot products take the packed SXTB16/SMLAD path,
// over the cases of kit_int8_inputs.h at 84 MHz. Outputs are left in
// fc_out, conv_out and depthwise_out, case after case, for the host to
// compare byte for byte with its own build of the kit; the DWT cycle count
// of each kernel call goes to fc_cycles, conv_cycles and depthwise_cycles.
// Exit code 0, or 1 + the index of the first failing case (FULLY_CONNECTED,
// then CONV_2D, then DEPTHWISE_CONV_2D, counted on) when a kernel refused it.
#include <stdint.h>

extern "C" {
#include "board.h"
#include "regs.h"
#include "semihost.h"
}
#include "kit_int8_inputs.h"

using namespace kit_int8;

namespace {

Buffers buffers;

// Runs kernel() between two reads of the cycle counter.
struct Timed {
  uint32_t* cycles;
  template <typename Kernel>
  bool operator()(Kernel&& kernel) const {
    const uint32_t start = DWT_CYCCNT;
    const bool ok = kernel();
    *cycles = DWT_CYCCNT - start;
    return ok;
  }
};

}  // namespace

extern "C" {
int8_t fc_out[kFcOutputBytes];
int8_t conv_out[kConvOutputBytes];
int8_t depthwise_out[kDepthwiseOutputBytes];
uint32_t fc_cycles[kFcCases];
uint32_t conv_cycles[kConvCount];
uint32_t depthwise_cycles[kDepthwiseCount];
volatile uint32_t done;
}

int main() {
  clock_84mhz();
  DEMCR |= DEMCR_TRCENA;
  DWT_CYCCNT = 0;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;

  uint32_t index = 0;  // of the case across the three kernels, for the exit code
  for (uint32_t i = 0; i < kFcCases; i++, index++) {
    const size_t n = kFcBatches * kFcUnits;
    if (!run_fc(i, buffers, {fc_out + i * n, n}, Timed{&fc_cycles[i]}))
      sh_exit(1 + static_cast<int>(index));
  }
  size_t at = 0;
  for (uint32_t i = 0; i < kConvCount; i++, index++) {
    const size_t n = conv_outputs(i);
    if (at + n > kConvOutputBytes ||
        !run_conv(i, buffers, {conv_out + at, n}, Timed{&conv_cycles[i]})) {
      sh_exit(1 + static_cast<int>(index));
    }
    at += n;
  }
  at = 0;
  for (uint32_t i = 0; i < kDepthwiseCount; i++, index++) {
    const size_t n = depthwise_outputs(i);
    if (at + n > kDepthwiseOutputBytes ||
        !run_depthwise(i, buffers, {depthwise_out + at, n}, Timed{&depthwise_cycles[i]})) {
      sh_exit(1 + static_cast<int>(index));
    }
    at += n;
  }
  done = 1;
  sh_exit(0);
}
