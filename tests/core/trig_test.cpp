#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/trig_p.h"

namespace {

using namespace pavlshape::detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// pi, pi/2, pi/4, 3pi/4 and pi/6 rounded to the nearest double (hand-rounded
// from their binary expansions).
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
constexpr double k3Pio4 = 0x1.2d97c7f3321d2p+1;
constexpr double kPio6 = 0x1.0c152382d7366p-1;
constexpr double kDegToRad = 0.017453292519944444;  // the library's degree factor

std::uint64_t bits_of(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Doubles mapped onto a monotonic integer line (both zeros on the same
// point), so neighbouring doubles are one apart.
std::uint64_t ordered(double v) {
  const std::uint64_t b = bits_of(v);
  const std::uint64_t sign = std::uint64_t{1} << 63;
  return (b & sign) != 0 ? sign - (b & ~sign) : sign + b;
}

// Distance in ulps; two NaNs are equal, a NaN against a number is far.
std::uint64_t ulps(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : ~std::uint64_t{0};
  const std::uint64_t oa = ordered(a);
  const std::uint64_t ob = ordered(b);
  return oa > ob ? oa - ob : ob - oa;
}

// Tallies a comparison against the C library over a set of arguments.
struct Tally {
  const char* name;
  std::size_t count = 0;
  std::size_t differ = 0;
  std::uint64_t worst = 0;
  std::string worst_case;

  explicit Tally(const char* n) : name(n) {}

  void add(double ours, double theirs, const std::string& where) {
    ++count;
    const std::uint64_t d = ulps(ours, theirs);
    if (d != 0) ++differ;
    if (d > worst) {
      worst = d;
      worst_case = where;
    }
  }

  void report() const {
    std::printf("%-6s %zu arguments, %zu differ from the C library by 1 ulp, worst %llu ulp%s%s\n", name, count, differ,
                static_cast<unsigned long long>(worst), worst_case.empty() ? "" : " at ", worst_case.c_str());
    EXPECT_LE(worst, 1u) << name << " at " << worst_case;
  }
};

std::string arg1(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

std::string arg2(double y, double x) { return arg1(y) + ", " + arg1(x); }

// A double with a random sign, mantissa and exponent in [lo, hi].
double log_uniform(std::mt19937_64& rng, int lo, int hi) {
  std::uniform_int_distribution<int> e(lo, hi);
  std::uniform_real_distribution<double> m(1.0, 2.0);
  // Drawn one per statement: argument evaluation order differs between
  // compilers, and the sample must not.
  const double mantissa = m(rng);
  const double v = std::ldexp(mantissa, e(rng));
  return (rng() & 1u) != 0 ? -v : v;
}

// Arguments for sin and cos: the angles the shapes form (every whole and half
// degree over two turns each way, as double and through float as the arc
// code does), multiples of pi/4 and the doubles nearest multiples of pi/2
// (where the reduction cancels most), uniform angles up to 4,000 turns, and
// tiny and huge magnitudes across the whole exponent range.
std::vector<double> angle_arguments() {
  std::vector<double> xs;
  for (int h = -1440; h <= 1440; ++h) {
    const double d = 0.5 * h;
    xs.push_back(d * kDegToRad);
    xs.push_back(static_cast<double>(static_cast<float>(d)) * kDegToRad);
  }
  for (int k = -20000; k <= 20000; ++k) {
    const double m = static_cast<double>(k) * kPio4;
    xs.push_back(m);
    xs.push_back(std::nextafter(m, kInf));
    xs.push_back(std::nextafter(m, -kInf));
  }
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> big_k(-1000000, 1000000);
  for (int i = 0; i < 20000; ++i) xs.push_back(static_cast<double>(big_k(rng)) * kPio2);
  std::uniform_real_distribution<double> turns(-4000.0 * 2.0 * kPi, 4000.0 * 2.0 * kPi);
  for (int i = 0; i < 100000; ++i) xs.push_back(turns(rng));
  std::uniform_real_distribution<double> one_turn(-2.0 * kPi, 2.0 * kPi);
  for (int i = 0; i < 50000; ++i) xs.push_back(one_turn(rng));
  for (int i = 0; i < 50000; ++i) xs.push_back(log_uniform(rng, -1074, 1023));
  for (int e = -1074; e <= 1023; ++e) {
    xs.push_back(std::ldexp(1.0, e));
    xs.push_back(-std::ldexp(1.0, e));
  }
  xs.push_back(std::numeric_limits<double>::max());
  xs.push_back(std::numeric_limits<double>::denorm_min());
  return xs;
}

TEST(Trig, SinAndCosAgreeWithTheCLibraryWithinOneUlp) {
  Tally s("sin");
  Tally c("cos");
  for (const double x : angle_arguments()) {
    s.add(det_sin(x), std::sin(x), arg1(x));
    c.add(det_cos(x), std::cos(x), arg1(x));
  }
  s.report();
  c.report();
}

TEST(Trig, SincosGivesTheBitsOfSinAndCos) {
  std::vector<double> xs = angle_arguments();
  for (const double x : {0.0, -0.0, kInf, -kInf, kNaN}) xs.push_back(x);
  std::size_t differ = 0;
  for (const double x : xs) {
    double s = 1.5, c = 1.5;
    det_sincos(x, &s, &c);
    const double want_s = det_sin(x), want_c = det_cos(x);
    const bool same_s = std::isnan(want_s) ? std::isnan(s) : bits_of(s) == bits_of(want_s);
    const bool same_c = std::isnan(want_c) ? std::isnan(c) : bits_of(c) == bits_of(want_c);
    if (!same_s || !same_c) {
      if (++differ <= 5) ADD_FAILURE() << "sincos(" << arg1(x) << ") = " << arg1(s) << ", " << arg1(c);
    }
  }
  EXPECT_EQ(differ, 0u) << "of " << xs.size();
}

TEST(Trig, Atan2AgreesWithTheCLibraryWithinOneUlp) {
  Tally t("atan2");
  const auto add = [&t](double y, double x) { t.add(det_atan2(y, x), std::atan2(y, x), arg2(y, x)); };
  // Integer points around the origin, as drag points arrive.
  for (int y = -150; y <= 150; ++y)
    for (int x = -150; x <= 150; ++x) add(y, x);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> coord(-1e4, 1e4);
  for (int i = 0; i < 100000; ++i) {
    const double y = coord(rng);
    add(y, coord(rng));
  }
  // Ratios from subnormal to overflow, and near the octant lines |y| == |x|.
  for (int i = 0; i < 50000; ++i) {
    const double y = log_uniform(rng, -1074, 1023);
    add(y, log_uniform(rng, -1074, 1023));
  }
  for (int i = 0; i < 20000; ++i) {
    const double x = log_uniform(rng, -60, 60);
    const double y = std::nextafter(x, (i & 1) != 0 ? kInf : -kInf) * ((i & 2) != 0 ? -1.0 : 1.0);
    add(y, x);
  }
  t.report();
}

TEST(Trig, AsinAgreesWithTheCLibraryWithinOneUlp) {
  Tally t("asin");
  const auto add = [&t](double x) { t.add(det_asin(x), std::asin(x), arg1(x)); };
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 100000; ++i) add(unit(rng));
  // Next to +-1, where sqrt(1 - x^2) loses everything to cancellation if
  // formed naively, and across the switches at 1/2 and 1/sqrt(2).
  for (int k = 1; k <= 20000; ++k) {
    add(1.0 - k * 0x1p-53);
    add(-1.0 + k * 0x1p-53);
    add(0.5 + (k - 10000) * 0x1p-53);
    add(0.7071067811865476 + (k - 10000) * 0x1p-53);
  }
  for (int i = 0; i < 20000; ++i) add(log_uniform(rng, -1074, -1));
  // The donut's argument (0.5 - p) / 2p over float percents.
  std::uniform_real_distribution<float> percent(0.25f, 1.0f);
  for (int i = 0; i < 20000; ++i) {
    const double p = static_cast<double>(percent(rng));
    add((0.5 - p) / (p + p));
  }
  t.report();
}

struct Exact {
  const char* name;
  double got;
  double want;
};

// Bit-exact results, NaN matching any NaN.
void expect_exact(const std::vector<Exact>& cases) {
  for (const Exact& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.got;
    } else {
      EXPECT_EQ(bits_of(c.got), bits_of(c.want)) << arg1(c.got) << " want " << arg1(c.want);
    }
  }
}

TEST(Trig, SinAndCosSpecialValues) {
  expect_exact({
      {"sin(+0)", det_sin(0.0), 0.0},
      {"sin(-0) keeps the sign", det_sin(-0.0), -0.0},
      {"cos(+0)", det_cos(0.0), 1.0},
      {"cos(-0)", det_cos(-0.0), 1.0},
      {"sin(tiny) is tiny", det_sin(0x1p-1074), 0x1p-1074},
      {"sin(pi/2) rounds to 1", det_sin(kPio2), 1.0},
      {"cos(pi) rounds to -1", det_cos(kPi), -1.0},
      // pi minus its double is 0x1.1a62633145c07p-53 to 107 bits, so sin of
      // the double pi is that remainder: a reduction short of the three-part
      // constant would lose its last bits.
      {"sin(double pi)", det_sin(kPi), 0x1.1a62633145c07p-53},
      {"sin(-double pi)", det_sin(-kPi), -0x1.1a62633145c07p-53},
      // The double pi/6 exceeds pi/6 by 5.4e-17; times cos(pi/6) that is
      // 4.6e-17 over 1/2, under half an ulp (5.6e-17), so it rounds to 1/2.
      {"sin(double pi/6)", det_sin(kPio6), 0.5},
      {"sin(+inf)", det_sin(kInf), kNaN},
      {"cos(-inf)", det_cos(-kInf), kNaN},
      {"sin(NaN)", det_sin(kNaN), kNaN},
      {"cos(NaN)", det_cos(kNaN), kNaN},
  });
}

TEST(Trig, Atan2SignsAndLimitsByQuadrant) {
  // The C rules: the sign of y is kept, x negative (including -0) means the
  // left half-plane, infinities give the octant lines.
  expect_exact({
      {"(+0, +0)", det_atan2(0.0, 0.0), 0.0},          {"(-0, +0)", det_atan2(-0.0, 0.0), -0.0},
      {"(+0, -0)", det_atan2(0.0, -0.0), kPi},         {"(-0, -0)", det_atan2(-0.0, -0.0), -kPi},
      {"(+0, -1)", det_atan2(0.0, -1.0), kPi},         {"(-0, -1)", det_atan2(-0.0, -1.0), -kPi},
      {"(+0, 1)", det_atan2(0.0, 1.0), 0.0},           {"(-0, 1)", det_atan2(-0.0, 1.0), -0.0},
      {"(1, +0)", det_atan2(1.0, 0.0), kPio2},         {"(-1, -0)", det_atan2(-1.0, -0.0), -kPio2},
      {"(1, 1)", det_atan2(1.0, 1.0), kPio4},          {"(1, -1)", det_atan2(1.0, -1.0), k3Pio4},
      {"(-1, -1)", det_atan2(-1.0, -1.0), -k3Pio4},    {"(-1, 1)", det_atan2(-1.0, 1.0), -kPio4},
      {"(inf, inf)", det_atan2(kInf, kInf), kPio4},    {"(inf, -inf)", det_atan2(kInf, -kInf), k3Pio4},
      {"(-inf, inf)", det_atan2(-kInf, kInf), -kPio4}, {"(-inf, -inf)", det_atan2(-kInf, -kInf), -k3Pio4},
      {"(1, inf)", det_atan2(1.0, kInf), 0.0},         {"(-1, inf)", det_atan2(-1.0, kInf), -0.0},
      {"(1, -inf)", det_atan2(1.0, -kInf), kPi},       {"(-1, -inf)", det_atan2(-1.0, -kInf), -kPi},
      {"(inf, 5)", det_atan2(kInf, 5.0), kPio2},       {"(-inf, -5)", det_atan2(-kInf, -5.0), -kPio2},
      {"(NaN, 1)", det_atan2(kNaN, 1.0), kNaN},        {"(1, NaN)", det_atan2(1.0, kNaN), kNaN},
  });
  // Finite points: the result lies in the point's own quadrant.
  const struct {
    double y, x, lo, hi;
  } quadrants[] = {{3, 4, 0, kPio2}, {3, -4, kPio2, kPi}, {-3, -4, -kPi, -kPio2}, {-3, 4, -kPio2, 0}};
  for (const auto& q : quadrants) {
    const double a = det_atan2(q.y, q.x);
    EXPECT_GT(a, q.lo) << q.y << ", " << q.x;
    EXPECT_LT(a, q.hi) << q.y << ", " << q.x;
  }
}

TEST(Trig, AsinSpecialValues) {
  expect_exact({
      {"asin(1)", det_asin(1.0), kPio2},
      {"asin(-1)", det_asin(-1.0), -kPio2},
      {"asin(+0)", det_asin(0.0), 0.0},
      {"asin(-0)", det_asin(-0.0), -0.0},
      {"asin(1/2) is pi/6", det_asin(0.5), kPio6},
      {"asin(-1/2)", det_asin(-0.5), -kPio6},
      {"asin(subnormal)", det_asin(-0x1p-1070), -0x1p-1070},
      {"asin just over 1", det_asin(1.0000000000000002), kNaN},
      {"asin(-2)", det_asin(-2.0), kNaN},
      {"asin(inf)", det_asin(kInf), kNaN},
      {"asin(NaN)", det_asin(kNaN), kNaN},
  });
}

}  // namespace
