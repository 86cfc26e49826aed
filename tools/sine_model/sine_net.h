// The 1 -> 16 (ReLU) -> 16 (ReLU) -> 1 sine network: training and evaluation.
#ifndef TOOLS_SINE_MODEL_SINE_NET_H_
#define TOOLS_SINE_MODEL_SINE_NET_H_

#include <array>
#include <functional>

namespace sine_model {

constexpr int kHidden = 16;
constexpr double kTwoPi = 6.283185307179586;

// Training inputs: kTrainingSamples evenly spaced x over [0, 2*pi].
constexpr int kTrainingSamples = 512;
inline double TrainingInput(int s) { return kTwoPi * s / (kTrainingSamples - 1); }

// Weights are [output units][inputs], row by row, as the model stores them.
template <typename T>
struct Net {
  std::array<T, kHidden> w1;  // [16, 1]
  std::array<T, kHidden> b1;
  std::array<T, kHidden * kHidden> w2;  // [16, 16]
  std::array<T, kHidden> b2;
  std::array<T, kHidden> w3;  // [1, 16]
  T b3;
};

// Called after some epochs (full-batch steps) with the mean squared error of
// the parameters the last epoch started from.
using Progress = std::function<void(int epoch, int epochs, double loss)>;

// Trains in double precision from a fixed seed; the result depends only on
// IEEE double arithmetic (+ - * / sqrt), never on the C library. `progress`,
// when set, is called every `progress_every` epochs and after the last one;
// it only observes, the result is the same with or without it.
Net<double> Train(const Progress& progress = nullptr, int progress_every = 1000);

Net<float> ToFloat(const Net<double>& net);

// One inference with the kernel's arithmetic: sums from 0 in increasing k,
// every product and addition rounded to float, bias after the sum, then ReLU.
float Evaluate(const Net<float>& net, float x);

struct Accuracy {
  double max_error;
  double max_error_x;
  double rms_error;
};

// Deviation from sin x over `points` evenly spaced inputs covering [0, 2*pi].
Accuracy Measure(const Net<float>& net, int points);

}  // namespace sine_model

#endif  // TOOLS_SINE_MODEL_SINE_NET_H_
