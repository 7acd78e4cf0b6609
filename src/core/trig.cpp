// Deterministic sine, cosine, arc tangent and arc sine (see trig_p.h).
//
// Everything is built from exactly rounded IEEE operations. Where a step needs
// more than double precision it carries a pair hi + lo (a "double-double")
// formed with the classic error-free transformations, which are exact only
// because nothing is contracted into fused multiply-adds.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/trig_p.h"

namespace pavlshape {
namespace detail {
namespace {

// Extended intermediate precision (x87) would round twice and break both the
// error-free transformations and the bit-for-bit promise.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double");
static_assert(std::numeric_limits<double>::is_iec559, "IEEE doubles are required");

using std::uint32_t;
using std::uint64_t;

struct DD {
  double hi;
  double lo;
};

// a + b == s + e exactly, whatever the magnitudes (Knuth).
DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b| or a == 0 (Dekker): used to renormalise pairs.
DD fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a == hi + lo with 26-bit halves, so products of halves are exact (Veltkamp).
DD split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b == p + e exactly (Dekker); the operands here stay far from overflow
// and the low parts far from underflow.
DD two_prod(double a, double b) {
  const double p = a * b;
  const DD as = split(a);
  const DD bs = split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// n / d for pairs, to about 100 bits: one correction step on the residual.
DD dd_div(DD n, DD d) {
  const double q1 = n.hi / d.hi;
  const DD p = two_prod(q1, d.hi);
  const double r = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
  return fast_two_sum(q1, r / d.hi);
}

// Constants below are the mathematical values rounded to double (hex literals
// so no decimal conversion can differ), computed to 2000 bits and checked
// against an independent Machin-formula evaluation of pi.
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;  // pi/2 = kPio2Hi + kPio2Lo to 107 bits
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio4 = 0x1.921fb54442d18p-1;   // pi/4 rounded
constexpr double k3Pio4 = 0x1.2d97c7f3321d2p+1;  // 3pi/4 rounded
constexpr double kInvPio2 = 0x1.45f306dc9c883p-1;

// Cody-Waite: pi/2 cut into pieces of at most 31, 32 and 28 significant bits
// (truncations at 2^-32, 2^-65 and 2^-98) plus a rounded tail, so k times
// each piece is exact for |k| < 2^20 and the pieces carry pi/2 to 150 bits.
constexpr double kP1 = 0x1.921fb544p+0;
constexpr double kP2 = 0x1.0b4611a6p-34;
constexpr double kP3 = 0x1.3198a2ep-69;
constexpr double kP3t = 0x1.b839a252049c1p-104;

// |x| below this keeps the quadrant count k = round(x * 2/pi) under 2^20.
constexpr double kCodyWaiteMax = 1.6e6;

// Bits of 2/pi after the binary point, preceded by 64 zero bits so that a
// window may start before the point. 1,280 bits cover the largest double.
constexpr uint32_t kTwoOverPi[42] = {
    0x00000000, 0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
    0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B,
    0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA,
    0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D};

// x == (4n + q) * pi/2 + hi + lo with |hi + lo| <= pi/4 (plus rounding).
struct Reduced {
  unsigned q;
  double hi;
  double lo;
};

Reduced reduce_cody_waite(double x) {
  // floor(v + 0.5) may pick the neighbouring k when v is within an ulp of a
  // half; the remainder is then a hair over pi/4, which the kernels allow.
  const double fn = std::floor(x * kInvPio2 + 0.5);
  // x - fn*kP1 is exact: fn*kP1 is exact and x lies within pi/4 of it.
  const double r1 = x - fn * kP1;
  // The later pieces are subtracted with their rounding errors kept, so the
  // remainder survives the cancellation near multiples of pi/2.
  const DD r2 = two_sum(r1, -(fn * kP2));
  const DD r3 = two_sum(r2.hi, -(fn * kP3));
  const DD r = two_sum(r3.hi, (r2.lo + r3.lo) - fn * kP3t);
  const int n = static_cast<int>(fn);
  return {static_cast<unsigned>(n) & 3u, r.hi, r.lo};
}

// 32 bits of the padded 2/pi table starting at bit `pos` (0 = first bit).
uint32_t two_over_pi_bits(unsigned pos) {
  const unsigned w = pos / 32u;
  const unsigned s = pos % 32u;
  if (s == 0) return kTwoOverPi[w];
  return (kTwoOverPi[w] << s) | (kTwoOverPi[w + 1] >> (32u - s));
}

// Payne-Hanek for large finite ax: with ax == m * 2^e (m a 53-bit integer),
// ax * 2/pi modulo 4 needs only the bits of 2/pi from 2^-(e-1) on, since the
// earlier ones give multiples of 4. A 192-bit window times m, kept modulo
// 2^192, is that value in units of 2^-190: two quadrant bits and a fraction
// exact to about 2^-135, ample for the closest a double comes to a multiple
// of pi/2 (about 2^-61).
Reduced reduce_payne_hanek(double ax) {
  uint64_t bits = 0;
  std::memcpy(&bits, &ax, sizeof bits);
  const int e = static_cast<int>((bits >> 52) & 0x7ffu) - 1075;
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const unsigned start = static_cast<unsigned>(e + 62);  // bit 2^-(e-1) in the padded table; e >= -32 here

  uint32_t f[6];  // the window, least significant word first
  for (unsigned i = 0; i < 6; ++i) f[5 - i] = two_over_pi_bits(start + 32u * i);
  const uint32_t mw[2] = {static_cast<uint32_t>(m & 0xffffffffu), static_cast<uint32_t>(m >> 32)};
  uint32_t v[6] = {0, 0, 0, 0, 0, 0};
  for (unsigned b = 0; b < 2; ++b) {
    uint64_t carry = 0;
    for (unsigned a = 0; a + b < 6; ++a) {
      const uint64_t t = uint64_t{f[a]} * mw[b] + v[a + b] + carry;  // < 2^64
      v[a + b] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }

  unsigned q = v[5] >> 30;
  v[5] &= 0x3fffffffu;
  double sign = 1.0;
  if ((v[5] & 0x20000000u) != 0) {
    // Fraction >= 1/2: take the next quadrant and the remainder 1 - fraction,
    // negated, which is the 190-bit two's complement.
    q = (q + 1u) & 3u;
    sign = -1.0;
    uint64_t carry = 1;
    for (unsigned i = 0; i < 6; ++i) {
      const uint64_t t = uint64_t{~v[i]} + carry;
      v[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    v[5] &= 0x3fffffffu;
  }

  // The fraction as a pair, largest word first; each word scales exactly.
  DD frac{0.0, 0.0};
  for (unsigned i = 6; i-- > 0;) {
    const double w = std::ldexp(static_cast<double>(v[i]), static_cast<int>(32u * i) - 190);
    const DD s = two_sum(frac.hi, w);
    frac = fast_two_sum(s.hi, s.lo + frac.lo);
  }
  // Quarter turns to radians.
  const DD p = two_prod(frac.hi, kPio2Hi);
  const DD r = fast_two_sum(p.hi, p.lo + (frac.hi * kPio2Lo + frac.lo * kPio2Hi));
  return {q, sign * r.hi, sign * r.lo};
}

Reduced reduce(double x) {
  const double ax = std::fabs(x);
  if (ax <= kPio4) return {0u, x, 0.0};
  if (ax < kCodyWaiteMax) return reduce_cody_waite(x);
  Reduced r = reduce_payne_hanek(ax);
  if (x < 0.0) return {(4u - r.q) & 3u, -r.hi, -r.lo};
  return r;
}

// Pair arithmetic to about 100 bits for the kernels below.
DD dd_add(DD a, DD b) {
  const DD s = two_sum(a.hi, b.hi);
  return fast_two_sum(s.hi, s.lo + (a.lo + b.lo));
}

DD dd_mul(DD a, DD b) {
  const DD p = two_prod(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Taylor coefficients 1/n! with alternating signs. On |x| <= pi/4 the first
// omitted terms (x^19/19! for sine, x^20/20! for cosine) are below 2^-62 of
// the result. The two largest terms after the leading ones use their
// coefficients as pairs and are summed in pair arithmetic, so the only
// sizeable error left is the final rounding (the result is the correctly
// rounded one except within about 2^-10 ulp of a half-way point); the smaller
// terms go in plain double, their errors far below that.
constexpr DD kS3 = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};  // -1/6
constexpr DD kS5 = {0x1.1111111111111p-7, 0x1.1111111111111p-63};    // 1/120
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kS9 = 1.0 / 362880.0;
constexpr double kS11 = -1.0 / 39916800.0;
constexpr double kS13 = 1.0 / 6227020800.0;
constexpr double kS15 = -1.0 / 1307674368000.0;
constexpr double kS17 = 1.0 / 355687428096000.0;
constexpr DD kC4 = {0x1.5555555555555p-5, 0x1.5555555555555p-59};    // 1/24
constexpr DD kC6 = {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65};  // -1/720
constexpr double kC8 = 1.0 / 40320.0;
constexpr double kC10 = -1.0 / 3628800.0;
constexpr double kC12 = 1.0 / 479001600.0;
constexpr double kC14 = -1.0 / 87178291200.0;
constexpr double kC16 = 1.0 / 20922789888000.0;
constexpr double kC18 = -1.0 / 6402373705728000.0;

// Below this, sin x rounds to x and cos x to 1: the next terms are under a
// quarter of an ulp.
constexpr double kKernelTiny = 0x1p-27;

// sin(x) for the pair x with |x| <= pi/4 and z = x * x as dd_mul gives it:
// x + x^3 (S3 + z (S5 + z tail(z))). Taking z as given lets a sine and cosine
// of one angle share it.
double sin_kernel(DD x, DD z) {
  if (std::fabs(x.hi) < kKernelTiny) return x.hi;  // keeps sin(-0) == -0
  const double zh = z.hi;
  const double tail = kS7 + zh * (kS9 + zh * (kS11 + zh * (kS13 + zh * (kS15 + zh * kS17))));
  const DD p = dd_add(kS3, dd_mul(z, dd_add(kS5, {zh * tail, 0.0})));
  const DD r = dd_add(x, dd_mul(dd_mul(z, x), p));
  return r.hi + r.lo;
}

// cos(x) for the same x and z: 1 - z/2 + z^2 (C4 + z (C6 + z tail(z))).
double cos_kernel(DD x, DD z) {
  if (std::fabs(x.hi) < kKernelTiny) return 1.0;
  const double zh = z.hi;
  const double tail = kC8 + zh * (kC10 + zh * (kC12 + zh * (kC14 + zh * (kC16 + zh * kC18))));
  const DD p = dd_add(kC4, dd_mul(z, dd_add(kC6, {zh * tail, 0.0})));
  const DD r = dd_add({1.0, 0.0}, dd_add({-0.5 * z.hi, -0.5 * z.lo}, dd_mul(dd_mul(z, z), p)));
  return r.hi + r.lo;
}

double sin_kernel(DD x) { return sin_kernel(x, dd_mul(x, x)); }
double cos_kernel(DD x) { return cos_kernel(x, dd_mul(x, x)); }

// atan(j/16) for j = 0..16 as pairs.
constexpr DD kAtanOf16th[17] = {
    {0.0, 0.0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// Taylor coefficients of atan; on |u| <= 1/32 the first omitted term
// (u^15/15) is below 2^-70 of u.
constexpr double kA3 = -1.0 / 3.0;
constexpr double kA5 = 1.0 / 5.0;
constexpr double kA7 = -1.0 / 7.0;
constexpr double kA9 = 1.0 / 9.0;
constexpr double kA11 = -1.0 / 11.0;
constexpr double kA13 = 1.0 / 13.0;

// atan(t) for the pair t in [0, 1] as a pair. With c = j/16 the nearest
// sixteenth, atan t = atan c + atan u, u = (t - c) / (1 + t c), |u| <= 1/32,
// so a short series suffices and the table value carries the bulk exactly.
DD atan_dd(DD t) {
  const double s16 = t.hi * 16.0;
  int j = static_cast<int>(s16);
  if (s16 - static_cast<double>(j) >= 0.5) ++j;  // exact test, so t.hi - c below is exact (Sterbenz)
  if (j > 16) j = 16;
  const double c = static_cast<double>(j) * 0.0625;
  DD u = t;
  if (j != 0) {
    const DD n = two_sum(t.hi - c, t.lo);
    const DD p = two_prod(t.hi, c);
    const DD s = two_sum(1.0, p.hi);
    u = dd_div(n, fast_two_sum(s.hi, s.lo + (p.lo + t.lo * c)));
  }
  const double z = u.hi * u.hi;
  const double series = u.hi * z * (kA3 + z * (kA5 + z * (kA7 + z * (kA9 + z * (kA11 + z * kA13)))));
  const DD& base = kAtanOf16th[static_cast<unsigned>(j)];
  const DD s = two_sum(base.hi, u.hi);
  return fast_two_sum(s.hi, s.lo + ((base.lo + u.lo) + series));
}

// Rounds ch + cl + sign * a once: the constant and the pair are summed
// exactly in their high parts and the low parts join before the one rounding.
double offset_by(double ch, double cl, double sign, DD a) {
  const DD h = two_sum(ch, sign * a.hi);
  return h.hi + (h.lo + (cl + sign * a.lo));
}

// atan2 for finite positive ay, ax, and whether x was negative.
double atan2_finite(double ay, double ax, bool x_negative) {
  const bool swapped = ay > ax;  // work with the ratio in [0, 1]
  const double a = swapped ? ax : ay;
  const double b = swapped ? ay : ax;
  DD t;
  if (std::ilogb(b) - std::ilogb(a) > 60) {
    // atan t == t to far below an ulp; the quotient may be subnormal as in C.
    t = {a / b, 0.0};
  } else {
    // Scale both exactly so the quotient's residual a - q b can be formed
    // exactly without underflow or overflow, then carry it as the low part.
    const int e = std::ilogb(b);
    const double as = std::ldexp(a, -e);
    const double bs = std::ldexp(b, -e);
    const double q = as / bs;
    const DD p = two_prod(q, bs);
    t = fast_two_sum(q, ((as - p.hi) - p.lo) / bs);
  }
  const DD at = atan_dd(t);
  if (swapped) return offset_by(kPio2Hi, kPio2Lo, x_negative ? 1.0 : -1.0, at);
  if (x_negative) return offset_by(kPiHi, kPiLo, -1.0, at);
  return at.hi + at.lo;
}

}  // namespace

namespace {

// sin x is (-1)^(q/2) times the sine of the remainder for even q, the
// cosine for odd q; cos x is sin(x + pi/2), one quadrant on.
double sin_of_quadrant(unsigned q, double hi, double lo) {
  const double v = (q & 1u) != 0 ? cos_kernel({hi, lo}) : sin_kernel({hi, lo});
  return (q & 2u) != 0 ? -v : v;
}

}  // namespace

double det_sin(double x) {
  if (!std::isfinite(x)) return x - x;  // NaN for an infinity, a NaN passes through
  const Reduced r = reduce(x);
  return sin_of_quadrant(r.q, r.hi, r.lo);
}

double det_cos(double x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced r = reduce(x);
  return sin_of_quadrant(r.q + 1u, r.hi, r.lo);
}

void det_sincos(double x, double* s, double* c) {
  if (!std::isfinite(x)) {
    *s = *c = x - x;
    return;
  }
  const Reduced r = reduce(x);
  const DD a{r.hi, r.lo};
  const DD z = dd_mul(a, a);
  const double sr = sin_kernel(a, z);
  const double cr = cos_kernel(a, z);
  switch (r.q) {
    case 0:
      *s = sr;
      *c = cr;
      return;
    case 1:
      *s = cr;
      *c = -sr;
      return;
    case 2:
      *s = -sr;
      *c = -cr;
      return;
    default:
      *s = -cr;
      *c = sr;
      return;
  }
}

double det_atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool x_negative = std::signbit(x);
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  double r;
  // The C rules for zeros and infinities, by quadrant; the sign of y is
  // applied last, so atan2(-0, x) keeps its negative zero.
  if (ay == 0.0) {
    r = x_negative ? kPiHi : 0.0;
  } else if (ax == 0.0) {
    r = kPio2Hi;
  } else if (std::isinf(ax)) {
    if (std::isinf(ay))
      r = x_negative ? k3Pio4 : kPio4;
    else
      r = x_negative ? kPiHi : 0.0;
  } else if (std::isinf(ay)) {
    r = kPio2Hi;
  } else {
    r = atan2_finite(ay, ax, x_negative);
  }
  return std::copysign(r, y);
}

double det_asin(double x) {
  if (std::isnan(x)) return x + x;
  const double ax = std::fabs(x);
  if (ax > 1.0) return std::numeric_limits<double>::quiet_NaN();
  if (ax == 1.0) return std::copysign(kPio2Hi, x);
  // asin x == x + x^3/6 + ...: below 2^-28 the cube is under half an ulp.
  if (ax < 0x1p-28) return x;
  // asin x == atan(x / sqrt(1 - x^2)), with 1 - x^2 formed without
  // cancellation: as (1 - x)(1 + x) near 1, where 1 - x is exact.
  DD w;
  if (ax >= 0.5) {
    const double a = 1.0 - ax;
    const DD b = two_sum(1.0, ax);
    const DD p = two_prod(a, b.hi);
    w = fast_two_sum(p.hi, p.lo + a * b.lo);
  } else {
    const DD p = two_prod(ax, ax);
    const DD s = two_sum(1.0, -p.hi);
    w = fast_two_sum(s.hi, s.lo - p.lo);
  }
  // Square root of the pair: one Newton correction on the exact residual.
  const double sh = std::sqrt(w.hi);
  const DD sq = two_prod(sh, sh);
  const DD c = fast_two_sum(sh, (((w.hi - sq.hi) - sq.lo) + w.lo) / (2.0 * sh));
  double r;
  if (ax <= c.hi) {
    const DD at = atan_dd(dd_div({ax, 0.0}, c));
    r = at.hi + at.lo;
  } else {
    r = offset_by(kPio2Hi, kPio2Lo, -1.0, atan_dd(dd_div(c, {ax, 0.0})));
  }
  return std::copysign(r, x);
}

}  // namespace detail
}  // namespace pavlshape
