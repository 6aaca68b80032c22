// SPDX-License-Identifier: GPL-2.0-or-later
// Sine and arc tangent from +, -, * and / alone, each in one fixed order: IEEE arithmetic
// rounds every one of those the same way on every CPU, where C libraries differ in the last bit
// (and one library can pick another variant of sin by CPU). Built without contraction, so no
// multiply and add is fused into one rounding on one machine and not on another.
#include "pc/real_math.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace pc::runtime {

namespace {

// pi/2 as three parts: the first two hold 33 bits each, so their products with a quadrant
// count below 2^20 are exact and the reduction below keeps about 119 bits of pi/2.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// pi/2 and pi/4 rounded, and what the rounding left out.
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0, kHalfPiLow = 0x1.1a62633145c07p-54;
constexpr double kQuarterPiHigh = 0x1.921fb54442d18p-1, kQuarterPiLow = 0x1.1a62633145c07p-55;
constexpr double kTanEighthPi = 0x1.a827999fcef32p-2;  // tan(pi/8), rounded
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kOneOverTwoPi = 0x1.45f306dc9c883p-3;
// Up to here the quadrant count stays below 2^19: the reduction is exact enough.
constexpr double kReducedExactly = 0x1p+19;

constexpr double Factorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;  // exact up to 22!
  return f;
}

// sin r = r + r * z * (S[0] + z * (S[1] + ...)), z = r^2, S[k] = (-1)^(k+1) / (2k+3)!:
// on |r| <= pi/4 the terms left out are below 2^-60 of the sine.
constexpr std::array<double, 8> kSinTerms = [] {
  std::array<double, 8> t{};
  for (int k = 0; k < 8; ++k) t[k] = (k % 2 == 0 ? -1 : 1) / Factorial(2 * k + 3);
  return t;
}();

// cos r = 1 - z/2 + z^2 * (C[0] + z * (C[1] + ...)), C[k] = (-1)^k / (2k+4)!.
constexpr std::array<double, 8> kCosTerms = [] {
  std::array<double, 8> t{};
  for (int k = 0; k < 8; ++k) t[k] = (k % 2 == 0 ? 1 : -1) / Factorial(2 * k + 4);
  return t;
}();

// atan r = r + r * z * (A[0] + z * (A[1] + ...)), A[k] = (-1)^(k+1) / (2k+3): on
// |r| <= tan(pi/8) the terms left out are below 2^-60 of the arc tangent.
constexpr std::array<double, 22> kArcTanTerms = [] {
  std::array<double, 22> t{};
  for (int k = 0; k < 22; ++k) t[k] = (k % 2 == 0 ? -1.0 : 1.0) / (2 * k + 3);
  return t;
}();

// The sum of terms[from..] as a polynomial in z, the last term innermost.
template <size_t N>
double Horner(const std::array<double, N>& terms, double z, size_t from = 0) {
  double sum = terms[N - 1];
  for (size_t k = N - 1; k-- > from;) sum = terms[k] + z * sum;
  return sum;
}

// A number as a rounded high part and the low part the rounding left out.
struct TwoDoubles {
  double high, low;
};

// Dekker's split and product: a * b exactly as high + low (no contraction may fuse them).
TwoDoubles Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double high = c - (c - a);
  return {high, a - high};
}

TwoDoubles ExactProduct(double a, double b) {
  const double p = a * b;
  const TwoDoubles x = Split(a), y = Split(b);
  return {p, ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low};
}

// a + b exactly as high + low, whichever is larger.
TwoDoubles ExactSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// (high + low) / divisor, a small integer, as a quotient and what it left out, divided too.
TwoDoubles Divide(TwoDoubles n, double divisor) {
  const double q = n.high / divisor;
  const TwoDoubles back = ExactProduct(q, divisor);
  return {q, (((n.high - back.high) - back.low) + n.low) / divisor};
}

// The angle hi + lo, with |lo| far below |hi| and |hi| at most a little above pi/4. The first
// two terms of each series are summed with what their roundings left out, so nearly every
// answer is the double nearest the true one, as a careful C library's is.
double SinNearZero(double hi, double lo) {
  const TwoDoubles z = ExactProduct(hi, hi);
  const TwoDoubles cube = ExactProduct(hi, z.high);
  const TwoDoubles sixth = Divide({cube.high, cube.low + hi * z.low}, 6);  // hi^3 / 6
  const TwoDoubles sum = ExactSum(hi, -sixth.high);
  const double rest =
      hi * (z.high * (z.high * Horner(kSinTerms, z.high, 1))) + lo * (1 - 0.5 * z.high);
  return sum.high + ((sum.low - sixth.low) + rest);
}

double CosNearZero(double hi, double lo) {
  const TwoDoubles z = ExactProduct(hi, hi);
  const TwoDoubles one = ExactSum(1, -0.5 * z.high);  // 1 - hi^2 / 2
  const TwoDoubles square = ExactProduct(z.high, z.high);
  const TwoDoubles fourth = Divide({square.high, square.low + 2 * z.high * z.low}, 24);
  const TwoDoubles sum = ExactSum(one.high, fourth.high);
  const double rest = z.high * z.high * (z.high * Horner(kCosTerms, z.high, 1)) - hi * lo;
  return sum.high + (((sum.low + one.low) - 0.5 * z.low) + (fourth.low + rest));
}

// Brings a far angle nearer zero by whole turns. Not exact, but the same everywhere, and no
// flight comes this far.
double WithinReach(double x) {
  while (std::fabs(x) > kReducedExactly) x = x - std::round(x * kOneOverTwoPi) * kTwoPi;
  return x;
}

// ArcTan on 0 <= x <= tan(pi/8).
double ArcTanNearZero(double x) {
  const double z = x * x;
  return x + x * (z * Horner(kArcTanTerms, z));
}

}  // namespace

double Sin(double radians) {
  if (!std::isfinite(radians)) return radians - radians;
  if (std::fabs(radians) <= kQuarterPi) return SinNearZero(radians, 0);
  const double x = WithinReach(radians);
  const double n = std::round(x * kTwoOverPi);
  // x - n * pi/2 as hi + lo: the first two products and the first difference are exact.
  const double t = x - n * kHalfPi1;
  const double w = n * kHalfPi2;
  const double r = t - w;
  const double tail = n * kHalfPi3 - ((t - r) - w);
  const double hi = r - tail;
  const double lo = (r - hi) - tail;
  switch (static_cast<int64_t>(n) & 3) {
    case 0: return SinNearZero(hi, lo);
    case 1: return CosNearZero(hi, lo);
    case 2: return -SinNearZero(hi, lo);
    default: return -CosNearZero(hi, lo);
  }
}

double ArcTan(double x) {
  if (std::isnan(x)) return x;
  if (x < 0) return -ArcTan(-x);
  if (x <= kTanEighthPi) return ArcTanNearZero(x);
  if (x <= 1) {
    // atan x = pi/4 + atan((x - 1) / (x + 1)), the second below tan(pi/8) in size.
    return kQuarterPiHigh + (kQuarterPiLow - ArcTan((1 - x) / (x + 1)));
  }
  // atan x = pi/2 - atan(1 / x).
  return kHalfPiHigh - (ArcTan(1 / x) - kHalfPiLow);
}

}  // namespace pc::runtime
