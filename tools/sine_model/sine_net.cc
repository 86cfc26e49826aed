/*
 * Fits a ReLU network with two hidden layers to sin x over one period and measures how close it
 * gets. Train fills a flat parameter array with starting values, has Gradient write a gradient of
 * the same layout on each step, applies the Adam update and finally copies the parameters into a
 * Net<double>. ToFloat narrows that result for Evaluate, and Measure compares Evaluate with the
 * library sine. The order of the generator draws and of the floating-point sums shapes the trained
 * weights, so reordering either can change the result.
 */
#include "sine_net.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace sine_model {
namespace {

constexpr double kPi = 3.141592653589793;

// splitmix64: fixed-seed generator whose stream is the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1).
  double Symmetric() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

 private:
  uint64_t state_;
};

// sin x for x in [0, 2*pi] from its Taylor series around pi, in plain double
// arithmetic, so the training targets do not depend on the C library.
double TargetSine(double x) {
  const double t = x - kPi;  // sin x = -sin t
  double term = t, sum = 0.0;
  // Each pass turns t^n/n! into the next odd term with its sign flipped, ending at t^39/39!. For x
  // = pi/2, t is -pi/2, the sum approaches -1 and the result is 1.
  for (int n = 1; n < 40; n += 2) {
    sum += term;
    term *= -t * t / ((n + 1) * (n + 2));
  }
  return -sum;
}

// With 16 hidden units the blocks start at 0 (w1), 16 (b1), 32 (w2), 288 (b2), 304 (w3) and 320
// (b3).
constexpr int kParams = 3 * kHidden + kHidden * kHidden + kHidden + 1;  // 321

// Flat parameter view: w1, b1, w2, b2, w3, b3.
struct Flat {
  double* w1;
  double* b1;
  double* w2;
  double* b2;
  double* w3;
  double* b3;
  explicit Flat(double* p)
      : w1(p),
        b1(p + kHidden),
        w2(p + 2 * kHidden),
        b2(p + 2 * kHidden + kHidden * kHidden),
        w3(p + 3 * kHidden + kHidden * kHidden),
        b3(p + 4 * kHidden + kHidden * kHidden) {}
};

// Sets `grad` to the gradient of sum over samples of weight * (y - t)^2, and
// returns that sum.
double Gradient(const double* params, const std::vector<double>& xs, const std::vector<double>& ts,
                const std::vector<double>& weights, double* grad) {
  // Flat holds only mutable pointers, hence the cast; nothing is written through p. The two arrays
  // must not overlap, because grad is cleared before params is read.
  const Flat p(const_cast<double*>(params));
  Flat g(grad);
  for (int i = 0; i < kParams; ++i) grad[i] = 0.0;
  double loss = 0.0;
  double h1[kHidden], h2[kHidden], d2[kHidden], d1[kHidden];
  for (size_t s = 0; s < xs.size(); ++s) {
    const double x = xs[s];
    for (int o = 0; o < kHidden; ++o) {
      const double a = p.w1[o] * x + p.b1[o];
      h1[o] = a > 0.0 ? a : 0.0;
    }
    for (int o = 0; o < kHidden; ++o) {
      double a = p.b2[o];
      for (int k = 0; k < kHidden; ++k) a += p.w2[o * kHidden + k] * h1[k];
      h2[o] = a > 0.0 ? a : 0.0;
    }
    double y = *p.b3;
    for (int k = 0; k < kHidden; ++k) y += p.w3[k] * h2[k];

    loss += weights[s] * (y - ts[s]) * (y - ts[s]);
    const double dy = 2.0 * weights[s] * (y - ts[s]);
    *g.b3 += dy;
    for (int k = 0; k < kHidden; ++k) {
      g.w3[k] += dy * h2[k];
      // d2 is the loss derivative before the ReLU. A clipped unit passes nothing back, and the
      // slope at exactly 0 counts as 0.
      d2[k] = h2[k] > 0.0 ? dy * p.w3[k] : 0.0;
    }
    for (int k = 0; k < kHidden; ++k) d1[k] = 0.0;
    for (int o = 0; o < kHidden; ++o) {
      if (d2[o] == 0.0) continue;
      g.b2[o] += d2[o];
      for (int k = 0; k < kHidden; ++k) {
        g.w2[o * kHidden + k] += d2[o] * h1[k];
        d1[k] += d2[o] * p.w2[o * kHidden + k];
      }
    }
    for (int k = 0; k < kHidden; ++k) {
      // d1 has summed contributions from every active second-layer unit; the first layer's own
      // ReLU slope is applied only here.
      if (h1[k] <= 0.0) continue;
      g.w1[k] += d1[k] * x;
      g.b1[k] += d1[k];
    }
  }
  return loss;
}

}  // namespace

Net<double> Train(const Progress& progress, int progress_every) {
  double params[kParams];
  Flat p(params);
  Rng rng(0x51e0u);

  // Layer 1: one ReLU hinge per unit, the hinges spread over the interval.
  for (int o = 0; o < kHidden; ++o) {
    const double hinge = kTwoPi * (o + 0.5) / kHidden;
    const double w = (rng.Next() & 1 ? 1.0 : -1.0) * (0.5 + 0.25 * (rng.Symmetric() + 1.0));
    p.w1[o] = w;
    // This makes the unit compute w * (x - hinge), which bends exactly at the hinge. The hinges
    // run from about 0.196 for unit 0 to about 6.087 for unit 15, and |w| lies in [0.5, 1).
    p.b1[o] = -w * hinge;
  }
  for (int i = 0; i < kHidden * kHidden; ++i) p.w2[i] = 0.6 * rng.Symmetric();
  for (int o = 0; o < kHidden; ++o) p.b2[o] = 0.1 + 0.05 * rng.Symmetric();
  for (int k = 0; k < kHidden; ++k) p.w3[k] = 0.6 * rng.Symmetric();
  *p.b3 = 0.0;

  constexpr int kSamples = kTrainingSamples;
  // Equal weights of 1/512 turn Gradient's weighted sum into the mean squared error.
  std::vector<double> xs(kSamples), ts(kSamples), weights(kSamples, 1.0 / kSamples);
  for (int s = 0; s < kSamples; ++s) {
    xs[s] = TrainingInput(s);
    ts[s] = TargetSine(xs[s]);
  }

  // Full-batch Adam on the mean squared error, step size decaying in stages.
  double grad[kParams], m[kParams] = {}, v[kParams] = {};
  const double beta1 = 0.9, beta2 = 0.999, eps = 1e-12;
  double beta1_t = 1.0, beta2_t = 1.0;
  constexpr int kSteps = 24000;
  for (int step = 0; step < kSteps; ++step) {
    const double rate = step < 8000 ? 1e-2 : step < 14000 ? 3e-3 : step < 19000 ? 1e-3 : 3e-4;
    const double loss = Gradient(params, xs, ts, weights, grad);
    // The running powers must advance before the divisions below, or the first step would divide
    // by zero. On that step m is 0.1 * grad and the divisor is 0.1, so mh equals the gradient
    // itself.
    beta1_t *= beta1;
    beta2_t *= beta2;
    for (int i = 0; i < kParams; ++i) {
      m[i] = beta1 * m[i] + (1.0 - beta1) * grad[i];
      v[i] = beta2 * v[i] + (1.0 - beta2) * grad[i] * grad[i];
      const double mh = m[i] / (1.0 - beta1_t);
      const double vh = v[i] / (1.0 - beta2_t);
      // eps keeps the quotient at 0 instead of 0/0 for a parameter whose gradient has been zero so
      // far, such as the weight of a unit that has not been active.
      params[i] -= rate * mh / (std::sqrt(vh) + eps);
    }
    const int epoch = step + 1;
    // The second test reports the final epoch when the interval does not divide 24000: with 7000,
    // calls come at 7000, 14000, 21000 and 24000.
    if (progress && (epoch % progress_every == 0 || epoch == kSteps)) {
      progress(epoch, kSteps, loss);
    }
  }

  Net<double> net;
  for (int i = 0; i < kHidden; ++i) {
    net.w1[i] = p.w1[i];
    net.b1[i] = p.b1[i];
    net.b2[i] = p.b2[i];
    net.w3[i] = p.w3[i];
  }
  for (int i = 0; i < kHidden * kHidden; ++i) net.w2[i] = p.w2[i];
  net.b3 = *p.b3;
  return net;
}

Net<float> ToFloat(const Net<double>& net) {
  Net<float> f;
  for (int i = 0; i < kHidden; ++i) {
    f.w1[i] = static_cast<float>(net.w1[i]);
    f.b1[i] = static_cast<float>(net.b1[i]);
    f.b2[i] = static_cast<float>(net.b2[i]);
    f.w3[i] = static_cast<float>(net.w3[i]);
  }
  for (int i = 0; i < kHidden * kHidden; ++i) f.w2[i] = static_cast<float>(net.w2[i]);
  f.b3 = static_cast<float>(net.b3);
  return f;
}

float Evaluate(const Net<float>& net, float x) {
  float h1[kHidden], h2[kHidden];
  for (int o = 0; o < kHidden; ++o) {
    float acc = 0.0f;
    acc = acc + net.w1[o] * x;
    acc = acc + net.b1[o];
    h1[o] = acc < 0.0f ? 0.0f : acc;
  }
  for (int o = 0; o < kHidden; ++o) {
    float acc = 0.0f;
    for (int k = 0; k < kHidden; ++k) acc = acc + net.w2[o * kHidden + k] * h1[k];
    acc = acc + net.b2[o];
    h2[o] = acc < 0.0f ? 0.0f : acc;
  }
  float acc = 0.0f;
  for (int k = 0; k < kHidden; ++k) acc = acc + net.w3[k] * h2[k];
  return acc + net.b3;
}

Accuracy Measure(const Net<float>& net, int points) {
  Accuracy a{0.0, 0.0, 0.0};
  double sum_sq = 0.0;
  for (int i = 0; i < points; ++i) {
    // points must be at least 2, since points - 1 is the divisor that puts the last input at 2*pi.
    // The reference sine is taken at the rounded float x, so input rounding is not counted as
    // error.
    const float x = static_cast<float>(kTwoPi * i / (points - 1));
    const double err = std::fabs(static_cast<double>(Evaluate(net, x)) - std::sin(double{x}));
    sum_sq += err * err;
    if (err > a.max_error) {
      a.max_error = err;
      a.max_error_x = x;
    }
  }
  a.rms_error = std::sqrt(sum_sq / points);
  return a;
}

}  // namespace sine_model
