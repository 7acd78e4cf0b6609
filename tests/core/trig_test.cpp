#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Sine and cosine settle most arguments with a short evaluation and a
// rounding test, and must give the long evaluation's bits for every argument.
// Across families of arguments: the bits agree, the short evaluation's
// distance from the long one stays within the bound its rounding test
// assumes (so the proof's error terms hold in practice, not only the few
// roundings a wrong bound would flip), and the share it settles is printed.
TEST(Trig, ShortEvaluationGivesTheLongBits) {
  // Short plus long error bounds, relative to the result, by kernel.
  const double kSinBound = 0x1.6a09e667f3bcdp-63 + 0x1p-63;  // 2^-62.5 + 2^-63
  const double kCosBound = 0x1p-66 + 0x1p-63;
  std::mt19937_64 rng(20261225);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto uniform = [&rng, &unit](double lo, double hi) {
    const double u = unit(rng);
    return lo + (hi - lo) * u;
  };
  const auto near_multiple = [&rng](double step, int kmax) {
    std::uniform_int_distribution<int> multiple(-kmax, kmax);
    const double k = static_cast<double>(multiple(rng));
    double x = k * step;
    for (int j = static_cast<int>(rng() % 7u); j > 0; --j) x = std::nextafter(x, (rng() & 1u) != 0 ? kInf : -kInf);
    return x;
  };
  const struct Family {
    const char* name;
    int count;
    std::function<double()> draw;
  } families[] = {
      {"within pi/4", 200000, [&] { return uniform(-0.786, 0.786); }},
      {"one turn", 150000, [&] { return uniform(-2.0 * kPi, 2.0 * kPi); }},
      {"float degrees", 150000,
       [&] { return static_cast<double>(static_cast<float>(uniform(-720.0, 720.0))) * kDegToRad; }},
      {"small", 100000, [&] { return log_uniform(rng, -40, -1); }},
      {"near multiples of pi/4", 150000, [&] { return near_multiple(kPio4, 2000000); }},
      {"up to 1.6e6", 100000, [&] { return uniform(-1.6e6, 1.6e6); }},
      {"large (Payne-Hanek)", 60000, [&] { return log_uniform(rng, 20, 1023); }},
      {"any double", 60000, [&] { return log_uniform(rng, -1074, 1023); }},
      {"shape angles", 0, nullptr},
  };
  std::vector<double> shape_angles = angle_arguments();
  for (const double x : {0.0, -0.0, kInf, -kInf, kNaN, 0x1p-1074, -0x1p-1074, 0x1p-1022, 0x1p-27, 0x1.fffffffffffffp-28,
                         std::numeric_limits<double>::max(), kPio4, -kPio4, kPi, kPio2, 1.6e6, -1.6e6})
    shape_angles.push_back(x);

  const auto same = [](double a, double b) { return std::isnan(b) ? std::isnan(a) : bits_of(a) == bits_of(b); };
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    std::size_t n = 0, differ = 0, applies = 0, accepted = 0;
    double worst[2] = {0.0, 0.0};
    const auto check = [&](double x) {
      ++n;
      const double want_s = det_sin_long(x), want_c = det_cos_long(x);
      double s = 1.5, c = 1.5;
      det_sincos(x, &s, &c);
      if (!same(det_sin(x), want_s) || !same(det_cos(x), want_c) || !same(s, want_s) || !same(c, want_c)) {
        if (++differ <= 5) ADD_FAILURE() << "at " << arg1(x);
      }
      for (const bool cosine : {false, true}) {
        const TrigProbe p = det_trig_probe(x, cosine);
        if (!p.applies) continue;
        ++applies;
        if (p.accepted) ++accepted;
        const double rel = std::fabs(((p.short_hi - p.long_hi) + (p.short_lo - p.long_lo)) / p.long_hi);
        double& w = worst[p.cosine_kernel ? 1 : 0];
        if (!(rel <= w)) w = rel;  // a NaN stays as the worst
      }
    };
    if (f.draw) {
      for (int i = 0; i < f.count; ++i) check(f.draw());
    } else {
      for (const double x : shape_angles) check(x);
    }
    std::printf(
        "%-24s %8zu arguments, short evaluation settles %.2f%%, worst |short - long| 2^%.1f (sin), 2^%.1f (cos)\n",
        f.name, n, applies != 0 ? 100.0 * static_cast<double>(accepted) / static_cast<double>(applies) : 0.0,
        std::log2(worst[0]), std::log2(worst[1]));
    EXPECT_EQ(differ, 0u) << "of " << n;
    EXPECT_LE(worst[0], kSinBound);
    EXPECT_LE(worst[1], kCosBound);
  }
}

// Arguments whose long result lies within 2^-20 ulp of a half-way point
// (found by a search over the families above): far inside the short
// evaluation's margin, so it must hand every one to the long evaluation.
TEST(Trig, ResultsNearHalfWayAreLeftToTheLongEvaluation) {
  const struct {
    double x;
    bool cosine;
  } cases[] = {
      {0x1.5e8509c75b528p+393, true},   // 2^-31.1 ulp
      {-0x1.5dfad830337d9p-1, true},    // 2^-28.3 ulp
      {0x1.6ba6dde3f62d6p+612, false},  // 2^-27.8 ulp
      {0x1.84cffa5c06ca6p+2, false},    // 2^-27.0 ulp
      {0x1.68009d23ee3ap+250, false},   // 2^-26.7 ulp
      {0x1.6cc10aa282aap+2, true},      // 2^-25.9 ulp
      {-0x1.ec44ed76de91p-4, true},     // 2^-25.8 ulp
      {-0x1.4abc5917f6c51p+3, false},   // 2^-25.7 ulp
      {0x1.4abc5917f6c51p+3, false},    // 2^-25.7 ulp
      {-0x1.11daf4c36b646p+1, true},    // 2^-25.5 ulp
      {0x1.463ce42010b1p+1, true},      // 2^-25.4 ulp
      {-0x1.a415ef608a80bp+2, true},    // 2^-25.3 ulp
      {0x1.d999815796c82p+359, false},  // 2^-24.9 ulp
      {-0x1.a5022508f65dcp+0, true},    // 2^-24.6 ulp
      {0x1.85adba4f17014p-1, true},     // 2^-24.6 ulp
      {0x1.8e859a07a2fa4p+2, false},    // 2^-24.6 ulp
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(arg1(c.x));
    const TrigProbe p = det_trig_probe(c.x, c.cosine);
    const double r = p.long_hi + p.long_lo;
    const double below = p.long_lo - (r - p.long_hi);  // the part rounded away, exactly
    const double ulp = std::nextafter(std::fabs(r), kInf) - std::fabs(r);
    ASSERT_LT(std::fabs(0.5 - std::fabs(below) / ulp), 0x1p-20) << "not a hard case";
    EXPECT_TRUE(p.applies);
    EXPECT_FALSE(p.accepted);
    const double got = c.cosine ? det_cos(c.x) : det_sin(c.x);
    EXPECT_EQ(bits_of(std::fabs(got)), bits_of(std::fabs(r)));  // the kernel's value, before the quadrant's sign
    EXPECT_EQ(bits_of(got), bits_of(c.cosine ? det_cos_long(c.x) : det_sin_long(c.x)));
  }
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
