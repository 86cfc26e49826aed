#include "tensorflow/lite/micro/kernels/fully_connected.h"

#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/float_dot.h"
#include "tensorflow/lite/micro/kernels/kernel_util.h"

namespace tflite {

float ApplyActivation(float v, TfLiteFusedActivation activation) {
  switch (activation) {
    case kTfLiteActRelu:
      return v < 0.0f ? 0.0f : v;
    case kTfLiteActRelu1:
      return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    case kTfLiteActRelu6:
      return v < 0.0f ? 0.0f : (v > 6.0f ? 6.0f : v);
    default:
      return v;
  }
}

namespace {

#if defined(__ARM_ARCH_7EM__) && defined(__ARM_FP) && (__ARM_FP & 4)
#define TFLITE_FC_M4F 1
#endif

// The kernel's shape: batches rows of depth inputs, units outputs each.
struct FloatShape {
  size_t batches;
  size_t units;
  size_t depth;
};

template <TfLiteFusedActivation kActivation, bool kHasBias>
inline float Finish(float acc, const float* bias, size_t o) {
  if (kHasBias) acc = acc + bias[o];
  return ApplyActivation(acc, kActivation);
}

// Why RELU needs no "0 +": a sum that starts from +0, as the plain loop's
// does, is never -0 (x + -x is +0, and -0 needs two -0 terms), and neither is
// that sum plus a bias. The same sum started from its first product instead
// differs from it only where the plain one is +0 and this one -0 (every term
// a zero). So, with a RELU that maps every value <= 0 (-0 included) to +0 —
// identical to v < 0 ? 0 : v on every value the plain loop can produce — the
// sum may start from its first product: the results are bit for bit those
// of the plain loop.
//
// Depth 1: out[o] = activation((0 + x * w[o]) + bias[o]) for every batch's
// x; no activation or RELU. On the Cortex-M4F eight units at a time: the
// weights and the biases from one multiple-register load each, the results
// stored by one.
template <TfLiteFusedActivation kActivation, bool kHasBias>
__attribute__((always_inline)) inline void Depth1(const float* in, const float* w,
                                                  const float* bias, float* out,
                                                  const FloatShape& s) {
  static_assert(kActivation == kTfLiteActNone || kActivation == kTfLiteActRelu,
                "depth 1 path: no activation or RELU");
  const float zero = 0.0f;
  for (size_t b = 0; b < s.batches; ++b, out += s.units) {
    const float x = in[b];
    size_t o = 0;
#if defined(TFLITE_FC_M4F)
    if (const size_t chunks = s.units / 8) {
      const float* wp = w;
      const float* bp = bias;
      float* op = out;
      size_t n = chunks;
      // y_i = 0 + x * w_i (x * w_i before RELU), then + bias_i, then RELU.
#define TFLITE_FC_D1(i)          \
  "vmul.f32 s" #i ", %[x], s" #i \
  "\n\t"                         \
  "vadd.f32 s" #i ", %[zero], s" #i "\n\t"
#define TFLITE_FC_D1_MUL(i) "vmul.f32 s" #i ", %[x], s" #i "\n\t"
#define TFLITE_FC_RELU(i)     \
  "vcmpe.f32 s" #i            \
  ", #0\n\t"                  \
  "vmrs APSR_nzcv, fpscr\n\t" \
  "it ls\n\t"                 \
  "vmovls.f32 s" #i ", %[zero]\n\t"
#define TFLITE_FC_D1_MUL_ALL                                                      \
  TFLITE_FC_D1_MUL(0)                                                             \
  TFLITE_FC_D1_MUL(1)                                                             \
  TFLITE_FC_D1_MUL(2) TFLITE_FC_D1_MUL(3) TFLITE_FC_D1_MUL(4) TFLITE_FC_D1_MUL(5) \
      TFLITE_FC_D1_MUL(6) TFLITE_FC_D1_MUL(7)
#define TFLITE_FC_D1_ALL \
  TFLITE_FC_D1(0)        \
  TFLITE_FC_D1(1)        \
  TFLITE_FC_D1(2) TFLITE_FC_D1(3) TFLITE_FC_D1(4) TFLITE_FC_D1(5) TFLITE_FC_D1(6) TFLITE_FC_D1(7)
#define TFLITE_FC_BIAS_ALL     \
  "vldmia %[b]!, {s8-s15}\n\t" \
  "vadd.f32 s0, s0, s8\n\t"    \
  "vadd.f32 s1, s1, s9\n\t"    \
  "vadd.f32 s2, s2, s10\n\t"   \
  "vadd.f32 s3, s3, s11\n\t"   \
  "vadd.f32 s4, s4, s12\n\t"   \
  "vadd.f32 s5, s5, s13\n\t"   \
  "vadd.f32 s6, s6, s14\n\t"   \
  "vadd.f32 s7, s7, s15\n\t"
#define TFLITE_FC_RELU_ALL                                                                  \
  TFLITE_FC_RELU(0)                                                                         \
  TFLITE_FC_RELU(1)                                                                         \
  TFLITE_FC_RELU(2) TFLITE_FC_RELU(3) TFLITE_FC_RELU(4) TFLITE_FC_RELU(5) TFLITE_FC_RELU(6) \
      TFLITE_FC_RELU(7)
#define TFLITE_FC_D1_LOOP(body)                                                                 \
  __asm__ volatile(                                                                             \
      "1:\n\t"                                                                                  \
      "vldmia %[w]!, {s0-s7}\n\t" body                                                          \
      "vstmia %[o]!, {s0-s7}\n\t"                                                               \
      "subs %[n], %[n], #1\n\t"                                                                 \
      "bne 1b"                                                                                  \
      : [w] "+r"(wp), [b] "+r"(bp), [o] "+r"(op), [n] "+r"(n)                                   \
      : [x] "t"(x), [zero] "t"(zero)                                                            \
      : "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13", \
        "s14", "s15", "cc", "memory")
      if constexpr (kHasBias && kActivation == kTfLiteActRelu) {
        TFLITE_FC_D1_LOOP(TFLITE_FC_D1_MUL_ALL TFLITE_FC_BIAS_ALL TFLITE_FC_RELU_ALL);
      } else if constexpr (kHasBias) {
        TFLITE_FC_D1_LOOP(TFLITE_FC_D1_ALL TFLITE_FC_BIAS_ALL);
      } else if constexpr (kActivation == kTfLiteActRelu) {
        TFLITE_FC_D1_LOOP(TFLITE_FC_D1_MUL_ALL TFLITE_FC_RELU_ALL);
      } else {
        TFLITE_FC_D1_LOOP(TFLITE_FC_D1_ALL);
      }
#undef TFLITE_FC_D1
#undef TFLITE_FC_RELU
#undef TFLITE_FC_D1_ALL
#undef TFLITE_FC_D1_MUL
#undef TFLITE_FC_D1_MUL_ALL
#undef TFLITE_FC_BIAS_ALL
#undef TFLITE_FC_RELU_ALL
#undef TFLITE_FC_D1_LOOP
      o = chunks * 8;
    }
#endif
    for (; o < s.units; ++o) out[o] = Finish<kActivation, kHasBias>(zero + x * w[o], bias, o);
  }
}

// One 16-wide block of every unit's inner product: for each unit o,
// acc = (kFirst ? 0 : out[o]), then acc = acc + x[k] * w_o[k] for k = 0..15
// in that order (w_o = w + o * stride; kContiguous: stride 16); the block
// that ends the product adds the bias and applies the activation. On the
// Cortex-M4F the sixteen inputs stay in s16-s31 for all units, each unit's
// weights come from two eight-register loads (every weight is read once),
// and units go in pairs whose sums sit in s14 and s15, so that two biases
// and two results move in one multiple-register access each.
template <TfLiteFusedActivation kActivation, bool kHasBias, bool kFirst, bool kLast,
          bool kContiguous>
__attribute__((always_inline)) inline void Block16Rows(const float* x, const float* w,
                                                       size_t stride, const float* bias, float* out,
                                                       size_t units) {
  const float zero = 0.0f;
#if defined(TFLITE_FC_M4F)
  register float x0 __asm__("s16");
  register float x1 __asm__("s17");
  register float x2 __asm__("s18");
  register float x3 __asm__("s19");
  register float x4 __asm__("s20");
  register float x5 __asm__("s21");
  register float x6 __asm__("s22");
  register float x7 __asm__("s23");
  register float x8 __asm__("s24");
  register float x9 __asm__("s25");
  register float x10 __asm__("s26");
  register float x11 __asm__("s27");
  register float x12 __asm__("s28");
  register float x13 __asm__("s29");
  register float x14 __asm__("s30");
  register float x15 __asm__("s31");
  __asm__("vldmia %[x], {s16-s31}"
          : "=t"(x0), "=t"(x1), "=t"(x2), "=t"(x3), "=t"(x4), "=t"(x5), "=t"(x6), "=t"(x7),
            "=t"(x8), "=t"(x9), "=t"(x10), "=t"(x11), "=t"(x12), "=t"(x13), "=t"(x14), "=t"(x15)
          : [x] "r"(x)
          : "memory");
  // Bytes from the end of one unit's sixteen weights to the next unit's.
  const size_t skip = (stride - 16) * sizeof(float);
  // acc = acc + x_k * w_k for k = 0..15 (the first add from `from`: zero for
  // a first block), w_k loaded eight at a time; then on to the next unit.
#define TFLITE_FC_MAC(acc, xk, wk) \
  "vmul.f32 s8, %[" #xk "], " #wk  \
  "\n\t"                           \
  "vadd.f32 " acc ", " acc ", s8\n\t"
#define TFLITE_FC_ROW(acc, from)                                                                 \
  "vldmia %[w]!, {s0-s7}\n\t"                                                                    \
  "vmul.f32 s8, %[x0], s0\n\t"                                                                   \
  "vadd.f32 " acc ", " from                                                                      \
  ", s8\n\t" TFLITE_FC_MAC(acc, x1, s1) TFLITE_FC_MAC(acc, x2, s2) TFLITE_FC_MAC(acc, x3, s3)    \
      TFLITE_FC_MAC(acc, x4, s4) TFLITE_FC_MAC(acc, x5, s5) TFLITE_FC_MAC(acc, x6, s6)           \
          TFLITE_FC_MAC(acc, x7, s7) "vldmia %[w]!, {s0-s7}\n\t" TFLITE_FC_MAC(acc, x8, s0)      \
              TFLITE_FC_MAC(acc, x9, s1) TFLITE_FC_MAC(acc, x10, s2) TFLITE_FC_MAC(acc, x11, s3) \
                  TFLITE_FC_MAC(acc, x12, s4) TFLITE_FC_MAC(acc, x13, s5)                        \
                      TFLITE_FC_MAC(acc, x14, s6) TFLITE_FC_MAC(acc, x15, s7)
#define TFLITE_FC_SKIP "add %[w], %[w], %[skip]\n\t"
#define TFLITE_FC_X_INPUTS                                                                    \
  [x0] "t"(x0), [x1] "t"(x1), [x2] "t"(x2), [x3] "t"(x3), [x4] "t"(x4), [x5] "t"(x5),         \
      [x6] "t"(x6), [x7] "t"(x7), [x8] "t"(x8), [x9] "t"(x9), [x10] "t"(x10), [x11] "t"(x11), \
      [x12] "t"(x12), [x13] "t"(x13), [x14] "t"(x14), [x15] "t"(x15)
#define TFLITE_FC_CLOBBERS "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "memory"
  // The pair's two sums: a first block starts from zero, a later one from
  // the running sums in out (F: first, N: next; C: contiguous, S: skip).
#define TFLITE_FC_PAIR(load, from0, from1, skip) \
  load TFLITE_FC_ROW("s14", from0)               \
  skip TFLITE_FC_ROW("s15", from1) skip
#define TFLITE_FC_PAIR_FC TFLITE_FC_PAIR("", "%[zero]", "%[zero]", "")
  // A first and last block before RELU: each sum from its first product.
#define TFLITE_FC_ROW_RELU(acc)                                                                 \
  "vldmia %[w]!, {s0-s7}\n\t"                                                                   \
  "vmul.f32 " acc ", %[x0], s0\n\t" TFLITE_FC_MAC(acc, x1, s1) TFLITE_FC_MAC(acc, x2, s2)       \
      TFLITE_FC_MAC(acc, x3, s3) TFLITE_FC_MAC(acc, x4, s4) TFLITE_FC_MAC(acc, x5, s5)          \
          TFLITE_FC_MAC(acc, x6, s6)                                                            \
              TFLITE_FC_MAC(acc, x7, s7) "vldmia %[w]!, {s0-s7}\n\t" TFLITE_FC_MAC(acc, x8, s0) \
                  TFLITE_FC_MAC(acc, x9, s1) TFLITE_FC_MAC(acc, x10, s2)                        \
                      TFLITE_FC_MAC(acc, x11, s3) TFLITE_FC_MAC(acc, x12, s4)                   \
                          TFLITE_FC_MAC(acc, x13, s5) TFLITE_FC_MAC(acc, x14, s6)               \
                              TFLITE_FC_MAC(acc, x15, s7)
#define TFLITE_FC_PAIR_RELU_FC TFLITE_FC_ROW_RELU("s14") TFLITE_FC_ROW_RELU("s15")
#define TFLITE_FC_PAIR_FS TFLITE_FC_PAIR("", "%[zero]", "%[zero]", TFLITE_FC_SKIP)
#define TFLITE_FC_PAIR_NC TFLITE_FC_PAIR("vldmia %[o], {s14-s15}\n\t", "s14", "s15", "")
#define TFLITE_FC_PAIR_NS TFLITE_FC_PAIR("vldmia %[o], {s14-s15}\n\t", "s14", "s15", TFLITE_FC_SKIP)
#define TFLITE_FC_BIAS2         \
  "vldmia %[b]!, {s12-s13}\n\t" \
  "vadd.f32 s14, s14, s12\n\t"  \
  "vadd.f32 s15, s15, s13\n\t"
#define TFLITE_FC_RELU2         \
  "vcmpe.f32 s14, #0\n\t"       \
  "vmrs APSR_nzcv, fpscr\n\t"   \
  "it ls\n\t"                   \
  "vmovls.f32 s14, %[zero]\n\t" \
  "vcmpe.f32 s15, #0\n\t"       \
  "vmrs APSR_nzcv, fpscr\n\t"   \
  "it ls\n\t"                   \
  "vmovls.f32 s15, %[zero]\n\t"
  // A pair done in one sequence: sums, bias, RELU, the two results stored.
  // Every pair in one loop: n pairs.
#define TFLITE_FC_DONE_ASM(code)                                            \
  __asm__ volatile("1:\n\t" code                                            \
                   "vstmia %[o]!, {s14-s15}\n\t"                            \
                   "subs %[n], %[n], #1\n\t"                                \
                   "bne 1b"                                                 \
                   : [w] "+r"(w), [b] "+r"(bp), [o] "+r"(op), [n] "+r"(n)   \
                   : [zero] "t"(zero), [skip] "r"(skip), TFLITE_FC_X_INPUTS \
                   : "s12", "s13", "s14", "s15", "cc", TFLITE_FC_CLOBBERS);
#define TFLITE_FC_DONE(pair)                                 \
  if constexpr (kHasBias && kActivation == kTfLiteActRelu) { \
    TFLITE_FC_DONE_ASM(pair TFLITE_FC_BIAS2 TFLITE_FC_RELU2) \
  } else if constexpr (kHasBias) {                           \
    TFLITE_FC_DONE_ASM(pair TFLITE_FC_BIAS2)                 \
  } else if constexpr (kActivation == kTfLiteActRelu) {      \
    TFLITE_FC_DONE_ASM(pair TFLITE_FC_RELU2)                 \
  } else {                                                   \
    TFLITE_FC_DONE_ASM(pair)                                 \
  }
  // A pair whose sums the C code finishes.
#define TFLITE_FC_OPEN(pair)                                                    \
  __asm__(pair                                                                  \
          : "=&t"(acc0), "=&t"(acc1), [w] "+r"(w)                               \
          : [o] "r"(op), [zero] "t"(zero), [skip] "r"(skip), TFLITE_FC_X_INPUTS \
          : TFLITE_FC_CLOBBERS);
#define TFLITE_FC_SELECT(M)                                                        \
  if constexpr (kFirst && kContiguous && kLast && kActivation == kTfLiteActRelu) { \
    M(TFLITE_FC_PAIR_RELU_FC)                                                      \
  } else if constexpr (kFirst && kContiguous) {                                    \
    M(TFLITE_FC_PAIR_FC)                                                           \
  } else if constexpr (kFirst) {                                                   \
    M(TFLITE_FC_PAIR_FS)                                                           \
  } else if constexpr (kContiguous) {                                              \
    M(TFLITE_FC_PAIR_NC)                                                           \
  } else {                                                                         \
    M(TFLITE_FC_PAIR_NS)                                                           \
  }
  size_t o = 0;
  float* op = out;
  [[maybe_unused]] const float* bp = bias;
  // The last block with no activation or RELU: bias, activation and store
  // in the pair's sequence.
  constexpr bool kPairDone =
      kLast && (kActivation == kTfLiteActNone || kActivation == kTfLiteActRelu);
  if constexpr (kPairDone) {
    if (size_t n = units / 2) {
      TFLITE_FC_SELECT(TFLITE_FC_DONE)
      o = units / 2 * 2;
    }
  } else {
    for (; o + 2 <= units; o += 2) {
      register float acc0 __asm__("s14");
      register float acc1 __asm__("s15");
      TFLITE_FC_SELECT(TFLITE_FC_OPEN)
      op[0] = kLast ? Finish<kActivation, kHasBias>(acc0, bias, o) : acc0;
      op[1] = kLast ? Finish<kActivation, kHasBias>(acc1, bias, o + 1) : acc1;
      op += 2;
    }
  }
  if (o < units) {
    register float acc __asm__("s14");
    if constexpr (kFirst) {
      __asm__(TFLITE_FC_ROW("s14", "%[zero]")
              : "=&t"(acc), [w] "+r"(w)
              : [zero] "t"(zero), TFLITE_FC_X_INPUTS
              : TFLITE_FC_CLOBBERS);
    } else {
      __asm__("vldr s14, [%[o]]\n\t" TFLITE_FC_ROW("s14", "s14")
              : "=&t"(acc), [w] "+r"(w)
              : [o] "r"(op), TFLITE_FC_X_INPUTS
              : TFLITE_FC_CLOBBERS);
    }
    *op = kLast ? Finish<kActivation, kHasBias>(acc, bias, o) : acc;
  }
#undef TFLITE_FC_MAC
#undef TFLITE_FC_ROW
#undef TFLITE_FC_SKIP
#undef TFLITE_FC_X_INPUTS
#undef TFLITE_FC_CLOBBERS
#undef TFLITE_FC_PAIR
#undef TFLITE_FC_PAIR_FC
#undef TFLITE_FC_ROW_RELU
#undef TFLITE_FC_PAIR_RELU_FC
#undef TFLITE_FC_PAIR_FS
#undef TFLITE_FC_PAIR_NC
#undef TFLITE_FC_PAIR_NS
#undef TFLITE_FC_BIAS2
#undef TFLITE_FC_RELU2
#undef TFLITE_FC_DONE_ASM
#undef TFLITE_FC_DONE
#undef TFLITE_FC_OPEN
#undef TFLITE_FC_SELECT
#else
  for (size_t o = 0; o < units; ++o, w += stride) {
    float acc = kFirst ? zero : out[o];
    for (size_t k = 0; k < 16; ++k) acc = acc + x[k] * w[k];
    out[o] = kLast ? Finish<kActivation, kHasBias>(acc, bias, o) : acc;
  }
#endif
}

// Depth 16: one block per batch.
template <TfLiteFusedActivation kActivation, bool kHasBias>
__attribute__((always_inline)) inline void Depth16(const float* in, const float* w,
                                                   const float* bias, float* out,
                                                   const FloatShape& s) {
  for (size_t b = 0; b < s.batches; ++b, in += 16, out += s.units) {
    Block16Rows<kActivation, kHasBias, true, true, true>(in, w, 16, bias, out, s.units);
  }
}

// The last n < 16 products of every unit, from the running sum in out[o]
// (or 0 when they are the whole product), then bias and activation; with
// n = depth and first, the whole product.
template <TfLiteFusedActivation kActivation, bool kHasBias>
__attribute__((always_inline)) inline void TailRows(const float* x, const float* w, size_t stride,
                                                    const float* bias, float* out, size_t units,
                                                    size_t n, bool first) {
  for (size_t o = 0; o < units; ++o, w += stride) {
    const float acc = DotAccumulate(first ? 0.0f : out[o], x, w, n);
    out[o] = Finish<kActivation, kHasBias>(acc, bias, o);
  }
}

// Fewer units than kBlockUnits and a depth of whole eights: each unit's
// product on its own, eight inputs and eight weights per pair of
// multiple-register loads (the 16 inputs' load into s16-s31, and their
// callee-saved spill, would cost more than they save).
constexpr size_t kBlockUnits = 4;

template <TfLiteFusedActivation kActivation, bool kHasBias>
__attribute__((always_inline)) inline void FewUnits(const float* in, const float* w,
                                                    const float* bias, float* out,
                                                    const FloatShape& s) {
  for (size_t b = 0; b < s.batches; ++b, in += s.depth, out += s.units) {
#if defined(TFLITE_FC_M4F)
    const float zero = 0.0f;
    const float* wp = w;
    for (size_t o = 0; o < s.units; ++o) {
      const float* xp = in;
      size_t n = s.depth / 8;
      float acc;
      __asm__(
          "vldmia %[x]!, {s0-s7}\n\t"
          "vldmia %[w]!, {s8-s15}\n\t"
          "vmul.f32 s8, s0, s8\n\t"
          "vadd.f32 %[acc], %[zero], s8\n\t"
          "vmul.f32 s9, s1, s9\n\t"
          "vadd.f32 %[acc], %[acc], s9\n\t"
          "vmul.f32 s10, s2, s10\n\t"
          "vadd.f32 %[acc], %[acc], s10\n\t"
          "vmul.f32 s11, s3, s11\n\t"
          "vadd.f32 %[acc], %[acc], s11\n\t"
          "vmul.f32 s12, s4, s12\n\t"
          "vadd.f32 %[acc], %[acc], s12\n\t"
          "vmul.f32 s13, s5, s13\n\t"
          "vadd.f32 %[acc], %[acc], s13\n\t"
          "vmul.f32 s14, s6, s14\n\t"
          "vadd.f32 %[acc], %[acc], s14\n\t"
          "vmul.f32 s15, s7, s15\n\t"
          "vadd.f32 %[acc], %[acc], s15\n\t"
          "subs %[n], %[n], #1\n\t"
          "beq 2f\n"
          "1:\n\t"
          "vldmia %[x]!, {s0-s7}\n\t"
          "vldmia %[w]!, {s8-s15}\n\t"
          "vmul.f32 s8, s0, s8\n\t"
          "vadd.f32 %[acc], %[acc], s8\n\t"
          "vmul.f32 s9, s1, s9\n\t"
          "vadd.f32 %[acc], %[acc], s9\n\t"
          "vmul.f32 s10, s2, s10\n\t"
          "vadd.f32 %[acc], %[acc], s10\n\t"
          "vmul.f32 s11, s3, s11\n\t"
          "vadd.f32 %[acc], %[acc], s11\n\t"
          "vmul.f32 s12, s4, s12\n\t"
          "vadd.f32 %[acc], %[acc], s12\n\t"
          "vmul.f32 s13, s5, s13\n\t"
          "vadd.f32 %[acc], %[acc], s13\n\t"
          "vmul.f32 s14, s6, s14\n\t"
          "vadd.f32 %[acc], %[acc], s14\n\t"
          "vmul.f32 s15, s7, s15\n\t"
          "vadd.f32 %[acc], %[acc], s15\n\t"
          "subs %[n], %[n], #1\n\t"
          "bne 1b\n"
          "2:"
          : [acc] "=&t"(acc), [x] "+r"(xp), [w] "+r"(wp), [n] "+r"(n)
          : [zero] "t"(zero)
          : "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13",
            "s14", "s15", "cc", "memory");
      out[o] = Finish<kActivation, kHasBias>(acc, bias, o);
    }
#else
    TailRows<kActivation, kHasBias>(in, w, s.depth, bias, out, s.units, s.depth, true);
#endif
  }
}

// A block out of line, for the general path.
template <TfLiteFusedActivation kActivation, bool kHasBias, bool kFirst, bool kLast>
__attribute__((noinline)) void Block16RowsCall(const float* x, const float* w, size_t stride,
                                               const float* bias, float* out, size_t units) {
  Block16Rows<kActivation, kHasBias, kFirst, kLast, false>(x, w, stride, bias, out, units);
}

// Any depth: 16-wide blocks over every unit, the running sums kept in the
// output, then the tail. Every unit's sum sees its products in the plain
// loop's order.
template <TfLiteFusedActivation kActivation, bool kHasBias>
__attribute__((always_inline)) inline void AnyDepth(const float* in, const float* w,
                                                    const float* bias, float* out,
                                                    const FloatShape& s) {
  const size_t blocks = s.depth / 16, tail = s.depth % 16;
  for (size_t b = 0; b < s.batches; ++b, in += s.depth, out += s.units) {
    for (size_t k = 0; k < blocks; ++k) {
      const float* x = in + 16 * k;
      const float* wk = w + 16 * k;
      const bool first = k == 0, last = k + 1 == blocks && tail == 0;
      if (first && last) {
        Block16RowsCall<kActivation, kHasBias, true, true>(x, wk, s.depth, bias, out, s.units);
      } else if (last) {
        Block16RowsCall<kActivation, kHasBias, false, true>(x, wk, s.depth, bias, out, s.units);
      } else if (first) {
        Block16RowsCall<kTfLiteActNone, false, true, false>(x, wk, s.depth, bias, out, s.units);
      } else {
        Block16RowsCall<kTfLiteActNone, false, false, false>(x, wk, s.depth, bias, out, s.units);
      }
    }
    if (tail != 0) {
      TailRows<kActivation, kHasBias>(in + 16 * blocks, w + 16 * blocks, s.depth, bias, out,
                                      s.units, tail, blocks == 0);
    }
  }
}

using RowsFn = void (*)(const float* in, const float* w, const float* bias, float* out,
                        const FloatShape& s);

// What a node's invoke runs: node->user_data points to a record whose
// first member is this (a static one per float kernel, the int8 node's data
// in the arena), so that the float path keeps no data of its own.
using EvalFn = TfLiteStatus (*)(TfLiteContext* context, TfLiteNode* node);
struct NodeKernel {
  EvalFn eval;
};

// A float kernel over a node: the tensors from the node's indices, units
// and depth from the weights' dimensions (prepare checked them all). One
// batch: the kernel inlined, an invoke costs one call.
template <RowsFn kRows, bool kHasBias, bool kBatches>
TfLiteStatus Run(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* t = context->tensors;
  const int* in = node->inputs->data;
  const TfLiteTensor& input = t[in[0]];
  const TfLiteTensor& weights = t[in[1]];
  const size_t units = static_cast<size_t>(weights.dims->data[0]);
  const size_t depth = static_cast<size_t>(weights.dims->data[1]);
  const size_t batches = kBatches ? input.bytes / (depth * sizeof(float)) : 1;
  kRows(input.data.f, weights.data.f, kHasBias ? t[in[2]].data.f : nullptr,
        t[node->outputs->data[0]].data.f, {batches, units, depth});
  return kTfLiteOk;
}

template <RowsFn kRows, bool kHasBias, bool kBatches>
struct RunKernel {
  static const NodeKernel kernel;
};
template <RowsFn kRows, bool kHasBias, bool kBatches>
const NodeKernel RunKernel<kRows, kHasBias, kBatches>::kernel = {&Run<kRows, kHasBias, kBatches>};

template <RowsFn kRows, bool kHasBias>
const NodeKernel* Kernel(const FloatShape& s) {
  return s.batches == 1 ? &RunKernel<kRows, kHasBias, false>::kernel
                        : &RunKernel<kRows, kHasBias, true>::kernel;
}

// The kernel for a shape, an activation and a bias, chosen once: depth 1,
// few units and depth 16 on their own paths with no activation or RELU (the
// activations of nearly every model), the general one otherwise.
template <TfLiteFusedActivation kActivation, bool kHasBias>
const NodeKernel* ChooseKernel(const FloatShape& s) {
  if constexpr (kActivation == kTfLiteActNone || kActivation == kTfLiteActRelu) {
    if (s.depth == 1) return Kernel<&Depth1<kActivation, kHasBias>, kHasBias>(s);
    if (s.units < kBlockUnits && s.depth % 8 == 0) {
      return Kernel<&FewUnits<kActivation, kHasBias>, kHasBias>(s);
    }
    if (s.depth == 16) return Kernel<&Depth16<kActivation, kHasBias>, kHasBias>(s);
  }
  return Kernel<&AnyDepth<kActivation, kHasBias>, kHasBias>(s);
}

template <TfLiteFusedActivation kActivation>
const NodeKernel* ChooseKernel(const FloatShape& s, bool has_bias) {
  return has_bias ? ChooseKernel<kActivation, true>(s) : ChooseKernel<kActivation, false>(s);
}

const NodeKernel* ChooseKernel(const FloatShape& s, TfLiteFusedActivation activation,
                               bool has_bias) {
  switch (activation) {
    case kTfLiteActRelu:
      return ChooseKernel<kTfLiteActRelu>(s, has_bias);
    case kTfLiteActRelu1:
      return ChooseKernel<kTfLiteActRelu1>(s, has_bias);
    case kTfLiteActRelu6:
      return ChooseKernel<kTfLiteActRelu6>(s, has_bias);
    default:
      return ChooseKernel<kTfLiteActNone>(s, has_bias);
  }
}

// An integer array of up to three entries, laid out as TfLiteIntArray.
struct IntArray3 {
  int size;
  int data[3];
};
const TfLiteIntArray* AsIntArray(const IntArray3& a) {
  return reinterpret_cast<const TfLiteIntArray*>(&a);
}

}  // namespace

bool FullyConnectedFloat(Span<const float> input, Span<const float> weights, Span<const float> bias,
                         Span<float> output, size_t units, TfLiteFusedActivation activation) {
  if (units == 0 || weights.size % units != 0) return false;
  const size_t depth = weights.size / units;
  if (depth == 0 || input.size % depth != 0) return false;
  const size_t batches = input.size / depth;
  if (output.size != batches * units) return false;
  if (bias.data != nullptr && bias.size != units) return false;
  // The node's path, over a node and tensor records holding only what the
  // kernels read.
  const FloatShape shape = {batches, units, depth};
  const IntArray3 weights_dims = {2, {static_cast<int>(units), static_cast<int>(depth), 0}};
  const IntArray3 inputs = {3, {0, 1, bias.data != nullptr ? 2 : -1}};
  const IntArray3 outputs = {1, {3, 0, 0}};
  TfLiteTensor tensors[4] = {};
  tensors[0].data.f = const_cast<float*>(input.data);
  tensors[0].bytes = input.size * sizeof(float);
  tensors[1].data.f = const_cast<float*>(weights.data);
  tensors[1].dims = const_cast<TfLiteIntArray*>(AsIntArray(weights_dims));
  tensors[2].data.f = const_cast<float*>(bias.data);
  tensors[3].data.f = output.data;
  TfLiteContext context = {};
  context.tensors_size = 4;
  context.tensors = tensors;
  TfLiteNode node = {};
  node.inputs = AsIntArray(inputs);
  node.outputs = AsIntArray(outputs);
  return ChooseKernel(shape, activation, bias.data != nullptr)->eval(&context, &node) == kTfLiteOk;
}

namespace ops {
namespace micro {
namespace {

enum { kInput = 0, kWeights = 1, kBias = 2 };
constexpr char kOp[] = "FULLY_CONNECTED";

// What int8 prepare computes once, in the node's kernel data: the
// requantization of every unit (or one for per-tensor weights) and the
// activation's range.
struct Int8Data {
  NodeKernel kernel;  // EvalInt8
  int32_t input_zp;
  int32_t output_zp;
  Int8Range range;
  ChannelMultipliers channels;
};

TfLiteStatus EvalInt8(TfLiteContext* context, TfLiteNode* node);

TfLiteStatus Prepare(TfLiteContext* context, TfLiteNode* node) {
  if (node->inputs->size != 2 && node->inputs->size != 3) {
    context->ReportError(context, "FULLY_CONNECTED: expected 2 or 3 inputs, got %d",
                         node->inputs->size);
    return kTfLiteError;
  }
  if (node->outputs->size != 1) {
    context->ReportError(context, "FULLY_CONNECTED: expected 1 output, got %d",
                         node->outputs->size);
    return kTfLiteError;
  }
  const TfLiteTensor* input = GetInput(context, node, kInput);
  const TfLiteTensor* weights = GetInput(context, node, kWeights);
  const TfLiteTensor* bias = GetInput(context, node, kBias);
  TfLiteTensor* output = GetOutput(context, node, 0);
  if (input == nullptr || weights == nullptr) {
    context->ReportError(context, "FULLY_CONNECTED: input and weights are required");
    return kTfLiteError;
  }
  // The weights decide the kernel: FLOAT32 throughout, or INT8 with an INT32
  // bias.
  if (weights->type != kTfLiteFloat32 && weights->type != kTfLiteInt8) {
    context->ReportError(context,
                         "FULLY_CONNECTED: type %s (%d) not supported, only FLOAT32 or INT8",
                         TfLiteTypeGetName(weights->type), static_cast<int>(weights->type));
    return kTfLiteError;
  }
  const bool int8 = weights->type == kTfLiteInt8;
  const TfLiteType data_type = int8 ? kTfLiteInt8 : kTfLiteFloat32;
  const struct {
    const TfLiteTensor* t;
    TfLiteType type;
  } expected[] = {
      {input, data_type}, {bias, int8 ? kTfLiteInt32 : kTfLiteFloat32}, {output, data_type}};
  for (const auto& e : expected) {
    if (e.t != nullptr && e.t->type != e.type) {
      context->ReportError(context, "FULLY_CONNECTED: type %s (%d) not supported, only %s",
                           TfLiteTypeGetName(e.t->type), static_cast<int>(e.t->type),
                           TfLiteTypeGetName(e.type));
      return kTfLiteError;
    }
  }
  const auto* params = static_cast<const TfLiteFullyConnectedParams*>(node->builtin_data);
  if (params->weights_format != kTfLiteFullyConnectedWeightsFormatDefault) {
    context->ReportError(context, "FULLY_CONNECTED: weights format %d not supported",
                         static_cast<int>(params->weights_format));
    return kTfLiteError;
  }
  switch (params->activation) {
    case kTfLiteActNone:
    case kTfLiteActRelu:
    case kTfLiteActRelu1:
    case kTfLiteActRelu6:
      break;
    default:
      context->ReportError(context, "FULLY_CONNECTED: activation %d not supported",
                           static_cast<int>(params->activation));
      return kTfLiteError;
  }
  // weights [units, depth]; input [batches * depth]; bias [units]; output
  // [batches * units].
  const TfLiteIntArray* wd = weights->dims;
  const bool fits = [&] {
    if (wd->size != 2 || wd->data[0] <= 0 || wd->data[1] <= 0) return false;
    const size_t units = static_cast<size_t>(wd->data[0]);
    const size_t depth = static_cast<size_t>(wd->data[1]);
    if (NumElements(input) == 0 || NumElements(input) % depth != 0) return false;
    const size_t batches = NumElements(input) / depth;
    if (bias != nullptr && NumElements(bias) != units) return false;
    return NumElements(output) == batches * units;
  }();
  if (!fits) {
    context->ReportError(context,
                         "FULLY_CONNECTED: shapes do not fit (input %u, weights %dx%d, bias %u, "
                         "output %u elements)",
                         static_cast<unsigned>(NumElements(input)), wd->size > 0 ? wd->data[0] : 0,
                         wd->size > 1 ? wd->data[1] : 0,
                         static_cast<unsigned>(bias != nullptr ? NumElements(bias) : 0),
                         static_cast<unsigned>(NumElements(output)));
    return kTfLiteError;
  }
  if (!int8) {
    const size_t depth = static_cast<size_t>(wd->data[1]);
    const FloatShape shape = {NumElements(input) / depth, static_cast<size_t>(wd->data[0]), depth};
    node->user_data =
        const_cast<NodeKernel*>(ChooseKernel(shape, params->activation, bias != nullptr));
    return kTfLiteOk;
  }

  auto* data = static_cast<Int8Data*>(AllocateNodeData(context, sizeof(Int8Data), kOp));
  if (data == nullptr) return kTfLiteError;
  data->kernel.eval = EvalInt8;
  if (!PrepareChannelMultipliers(context, kOp, input, weights, bias, output, wd->data[0], 0,
                                 &data->channels)) {
    return kTfLiteError;
  }
  data->input_zp = input->params.zero_point;
  data->output_zp = output->params.zero_point;
  data->range = ActivationRangeInt8(params->activation, Quant(output));
  node->user_data = data;
  return kTfLiteOk;
}

TfLiteStatus EvalInt8(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, kInput);
  const TfLiteTensor* weights = GetInput(context, node, kWeights);
  const TfLiteTensor* bias = GetInput(context, node, kBias);
  TfLiteTensor* output = GetOutput(context, node, 0);
  const size_t units = static_cast<size_t>(weights->dims->data[0]);
  const auto* data = static_cast<const Int8Data*>(node->user_data);
  const Span<const int32_t> no_bias = {nullptr, 0};
  if (!FullyConnectedInt8(ConstSpan<int8_t>(input), data->input_zp, ConstSpan<int8_t>(weights),
                          bias != nullptr ? ConstSpan<int32_t>(bias) : no_bias,
                          MutableSpan<int8_t>(output), units, data->channels.multipliers(),
                          data->channels.shifts(), data->output_zp, data->range)) {
    context->ReportError(context, "FULLY_CONNECTED: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// Prepare checked the shapes and chose the kernel the node's data names.
TfLiteStatus Eval(TfLiteContext* context, TfLiteNode* node) {
  return static_cast<const NodeKernel*>(node->user_data)->eval(context, node);
}

}  // namespace

TfLiteRegistration* Register_FULLY_CONNECTED() {
  static TfLiteRegistration r = {Prepare, Eval, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
