// The float inner product the kernels share: the plain loop, and on the
// Cortex-M4F the same roundings in the same order from multiple-register
// loads.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_FLOAT_DOT_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_FLOAT_DOT_H_

#include <cstddef>

namespace tflite {

// acc = acc + a[k] * b[k] for k = 0..n-1, each product and each sum rounded
// to float in that order, from the given acc. On the Cortex-M4F eight products
// at a time come from two multiple-register loads; the order of the roundings
// is the same as in the plain loop, so the results are bit-identical.
inline float DotAccumulate(float acc, const float* a, const float* b, size_t n) {
#if defined(__ARM_ARCH_7EM__) && defined(__ARM_FP) && (__ARM_FP & 4)
  for (; n >= 8; n -= 8) {
    __asm__(
        "vldmia %[a]!, {s0-s7}\n\t"
        "vldmia %[b]!, {s8-s15}\n\t"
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
        "vadd.f32 %[acc], %[acc], s15"
        : [a] "+r"(a), [b] "+r"(b), [acc] "+t"(acc)
        :
        : "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13",
          "s14", "s15", "memory");
  }
#endif
  for (; n > 0; --n) acc = acc + *a++ * *b++;
  return acc;
}

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_FLOAT_DOT_H_
