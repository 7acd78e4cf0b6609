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

// The short path of sine and cosine is a few dozen operations; a call and
// the structs it passes through memory would cost as much again, so its steps
// are forced inline and the rare long steps kept out of line.
#define PAVLSHAPE_TRIG_INLINE inline __attribute__((always_inline))
#define PAVLSHAPE_TRIG_COLD __attribute__((noinline))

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

PAVLSHAPE_TRIG_INLINE Reduced reduce_cody_waite(double x) {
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
PAVLSHAPE_TRIG_COLD Reduced reduce_payne_hanek(double ax) {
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

PAVLSHAPE_TRIG_INLINE Reduced reduce(double x) {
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
// The pair is returned unrounded; its sum rounded once is the result.
DD sin_kernel_dd(DD x, DD z) {
  if (std::fabs(x.hi) < kKernelTiny) return {x.hi, 0.0};  // keeps sin(-0) == -0
  const double zh = z.hi;
  const double tail = kS7 + zh * (kS9 + zh * (kS11 + zh * (kS13 + zh * (kS15 + zh * kS17))));
  const DD p = dd_add(kS3, dd_mul(z, dd_add(kS5, {zh * tail, 0.0})));
  return dd_add(x, dd_mul(dd_mul(z, x), p));
}

// cos(x) for the same x and z: 1 - z/2 + z^2 (C4 + z (C6 + z tail(z))).
DD cos_kernel_dd(DD x, DD z) {
  if (std::fabs(x.hi) < kKernelTiny) return {1.0, 0.0};
  const double zh = z.hi;
  const double tail = kC8 + zh * (kC10 + zh * (kC12 + zh * (kC14 + zh * (kC16 + zh * kC18))));
  const DD p = dd_add(kC4, dd_mul(z, dd_add(kC6, {zh * tail, 0.0})));
  return dd_add({1.0, 0.0}, dd_add({-0.5 * z.hi, -0.5 * z.lo}, dd_mul(dd_mul(z, z), p)));
}

PAVLSHAPE_TRIG_COLD double slow_kernel(DD x, bool cosine) {
  if (std::fabs(x.hi) < kKernelTiny) return cosine ? 1.0 : x.hi;  // as the pair's sum would not for -0
  const DD z = dd_mul(x, x);
  const DD r = cosine ? cos_kernel_dd(x, z) : sin_kernel_dd(x, z);
  return r.hi + r.lo;
}

// The kernels above carry pairs through every step, which costs about 150
// dependent operations. Most arguments are settled far more cheaply: a
// shorter evaluation with a proven error bound, and a test whether every
// value within that bound rounds to the same double. When the test cannot
// decide, the kernel above runs unchanged, so the result is always its result.
//
// Why an accepted result is the long kernel's. Let f be the exact sine or
// cosine of the pair X = hi + lo. The long kernel returns RN(L) for the pair
// sum L, and |L - f| <= 2^-62.5 |f| for sine (the omitted x^19/19! is at most
// 2^-63.0 of x at pi/4, the double tail adds 2^-65.3, the pair steps about
// 2^-100; sin x >= 0.9 x there), 2^-66 |f| for cosine. The short evaluation
// gives a + t exactly as yh + yl, yh = RN(a + t), with |a + t - f| <= 2^-63 |f|
// (below). Every real within M = 2^-60 |yh| (sine) or 2^-61 |yh| (cosine) of
// yh + yl, where M exceeds the two bounds together more than threefold,
// rounds to yh when yh + (yl + M) and yh + (yl - M) both round to yh:
// rounding is monotonic, and rounding yl +- M moves each end inward by under
// 2^-104 |yh|. L lies in that interval, so RN(L) == yh. In ulps M is at most
// 2^-7 (sine) or 2^-8 (cosine), eight and sixteen times the long kernel's
// 2^-10 ulp.
//
// The short evaluation. With A = |X| = ah + al, T = k/64 the multiple of 1/64
// nearest ah (ties to even), D = A - T = dh + al where dh = ah - T is exact
// (Sterbenz: T/2 <= ah <= 2T for k >= 1) and |dh| <= 2^-7, |al| <= 2^-53 ah
// (the reductions leave lo within half an ulp of hi). From the table S =
// sin T, C = cos T (to 2^-106, and C = c1 + c2 with c1 of 26 bits; likewise
// S = s1 + s2):
//   sin A = S + C D + S (cos D - 1) + C (sin D - D)
//   cos A = C - S D + C (cos D - 1) - S (sin D - D)
// c1 times the 26-bit head d1 of dh is exact and summed with the table's
// head by a fast two-sum (the head is the larger); the rest goes into one
// double. The short series for sin D - D (to D^7) and cos D - 1 (to D^6)
// are formed in double from dh, with the al term kept in cos D - 1. For
// sine, in units of ah (with S <= 2 ah, |D| <= ah, |D| <= 2^-7): series
// truncations 2^-70.3, dh in place of D 2^-68, rounding of sin D - D
// 2^-66.8, of cos D - 1 (1.5 ulp of D^2/2, times S) 2^-65.4, of the products
// 2^-65.7, of the sum 2^-65.6: in all under 2^-63.7 ah, and sin A >= 0.9 ah.
// For cosine, in absolute terms, the same steps total 2^-64.8, and cos A
// >= 0.706. Both are under 2^-63 of the result.
struct NearEntry {
  double sh, sl, s1, s2;  // sin(k/64) = sh + sl; s1 its 26-bit head, s2 the rest
  double ch, cl, c1, c2;  // cos(k/64) the same way
};

// Computed to 300 bits; the heads are the split of the rounded value.
constexpr unsigned kNearLast = 50;  // round(64 (pi/4 + a hair))
constexpr NearEntry kNear[kNearLast + 1] = {
    {0.0, 0.0, 0.0, 0.0, 0x1.0000000000000p+0, 0.0, 0x1.0000000000000p+0, 0.0},  // 0
    {0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63, 0x1.fffaaa8000000p-7, 0x1.77776a76aa4e3p-34, 0x1.fff000155549fp-1,
     0x1.28a28a03a5ef3p-55, 0x1.fff0000000000p-1, 0x1.55549f4a28a28p-29},  // 1
    {0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60, 0x1.ffeaab0000000p-6, -0x1.11179173501bfp-34, 0x1.ffc00155527d3p-1,
     -0x1.3b54492d89b5bp-55, 0x1.ffc0018000000p-1, -0x1.556c16a76a892p-28},  // 2
    {0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59, 0x1.7fdc010000000p-5, 0x1.97dd454cc8417p-36, 0x1.ff7006bfdf99fp-1,
     -0x1.8b3b560648d5fp-56, 0x1.ff70068000000p-1, 0x1.fefccf674c4aap-28},  // 3
    {0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59, 0x1.ffaaaf0000000p-5, -0x1.12b1254b45b4dp-33, 0x1.ff0015549f4d3p-1,
     0x1.328387b99426fp-55, 0x1.ff00158000000p-1, -0x1.5b059659af8f1p-28},  // 4
    {0x1.3facb12d1755bp-4, -0x1.921915299468bp-58, 0x1.3facb10000000p-4, 0x1.68baad4dbcdd6p-31, 0x1.fe7034129ef6fp-1,
     -0x1.cbf4337c96f97p-57, 0x1.fe70340000000p-1, 0x1.29ef6ee340bcdp-29},  // 5
    {0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60, 0x1.7f70100000000p-4, 0x1.92a8720d7e169p-31, 0x1.fdc06bf7e6b9bp-1,
     0x1.31902b535f8dbp-55, 0x1.fdc06c0000000p-1, -0x1.0328c96737ea5p-30},  // 6
    {0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58, 0x1.bf1b788000000p-4, -0x1.4be37142dcf7cp-31, 0x1.fcf0c800e99b1p-1,
     0x1.ea3d786d186acp-57, 0x1.fcf0c80000000p-1, 0x1.d33623d47af0ep-34},  // 7
    {0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59, 0x1.feaaef0000000p-4, -0x1.7911ca35f9658p-32, 0x1.fc015527d5bd3p-1,
     0x1.b68f35094efb8p-55, 0x1.fc01550000000p-1, 0x1.3eade9b6d1e6ap-28},  // 8
    {0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57, 0x1.1f0d3d8000000p-3, -0x1.40c5456ef950ap-33, 0x1.faf22263c4bd3p-1,
     -0x1.52ace133a2769p-58, 0x1.faf2228000000p-1, -0x1.c3b42d0a95671p-29},  // 9
    {0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57, 0x1.3eb3130000000p-3, -0x1.d14c9a5705333p-30, 0x1.f9c340a7cc428p-1,
     0x1.c5b6b063b7462p-55, 0x1.f9c3408000000p-1, 0x1.3e621438b6d61p-28},  // 10
    {0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57, 0x1.5e44fd0000000p-3, -0x1.7b64356f44306p-33, 0x1.f874c2e1eecf6p-1,
     -0x1.c6514e1332b16p-55, 0x1.f874c30000000p-1, -0x1.e1130a7194538p-29},  // 11
    {0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59, 0x1.7dc1030000000p-3, -0x1.14352ba952bc7p-33, 0x1.f706bdf9ece1cp-1,
     -0x1.698c80c36dcb4p-55, 0x1.f706be0000000p-1, -0x1.84c791698c80cp-31},  // 12
    {0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58, 0x1.9d252d0000000p-3, 0x1.9d86246710f60p-32, 0x1.f57948cff6797p-1,
     0x1.e3a0d3e03b1d4p-57, 0x1.f579490000000p-1, -0x1.804c3470e2f96p-28},  // 13
    {0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57, 0x1.bc6f850000000p-3, -0x1.239e6698f96a5p-31, 0x1.f3cc7c3b3d16ep-1,
     -0x1.21a3ad28a3494p-57, 0x1.f3cc7c0000000p-1, 0x1.d9e8b6f6f2e29p-28},  // 14
    {0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57, 0x1.db9e160000000p-3, -0x1.2968c132e20d7p-33, 0x1.f20073086649fp-1,
     0x1.b940416c1984bp-56, 0x1.f200730000000p-1, 0x1.0cc93e6e50106p-30},  // 15
    {0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57, 0x1.faaeed8000000p-3, -0x1.867544a2bb10ap-30, 0x1.f01549f7deea1p-1,
     0x1.d3c1e99e5cafdp-55, 0x1.f0154a0000000p-1, -0x1.0422bd161f0b3p-30},  // 16
    {0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56, 0x1.0cd00d0000000p-2, -0x1.0c9bca67ec283p-30, 0x1.ee0b1fbc0f11cp-1,
     -0x1.bfd2380bbc3b1p-59, 0x1.ee0b1f8000000p-1, 0x1.e0788dfc805b9p-28},  // 17
    {0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56, 0x1.1c37d68000000p-2, -0x1.9ca3c4d73f120p-29, 0x1.ebe214f76efa8p-1,
     -0x1.02f9f12ba543ep-55, 0x1.ebe2150000000p-1, -0x1.1220b0817cf89p-30},  // 18
    {0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57, 0x1.2b8ddc8000000p-2, -0x1.e0a5b06eaac76p-29, 0x1.e99a4c3a7cd83p-1,
     -0x1.2264b1bc53ce8p-55, 0x1.e99a4c0000000p-1, 0x1.d3e6c15bb369dp-28},  // 19
    {0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63, 0x1.3ad1298000000p-2, -0x1.2c584ffefc2abp-31, 0x1.e733ea0193d40p-1,
     -0x1.6428b3546ce13p-55, 0x1.e733ea0000000p-1, 0x1.93d3fa6f5d32bp-33},  // 20
    {0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56, 0x1.4a00c98000000p-2, 0x1.879e90304774dp-29, 0x1.e4af14b2a449cp-1,
     -0x1.68ca02e8a6833p-55, 0x1.e4af148000000p-1, 0x1.95224dd2e6bfap-28},  // 21
    {0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57, 0x1.591bca0000000p-2, -0x1.7429a341c5a2ap-32, 0x1.e20bf49acd6c1p-1,
     -0x1.660aec7ef636bp-58, 0x1.e20bf48000000p-1, 0x1.acd6c0f4cfa8ap-29},  // 22
    {0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56, 0x1.6821388000000p-2, 0x1.1c6bfb44eedc0p-29, 0x1.df4ab3ebd875ep-1,
     -0x1.e2d8a7e6736c4p-55, 0x1.df4ab40000000p-1, -0x1.4278a278b62a0p-29},  // 23
    {0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57, 0x1.7710258000000p-2, -0x1.44def616ead73p-29, 0x1.dc6b7eb995912p-1,
     0x1.4b364776dcd35p-58, 0x1.dc6b7e8000000p-1, 0x1.ccac89052cd92p-28},  // 24
    {0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56, 0x1.85e7a10000000p-2, 0x1.4134a4b1481d3p-29, 0x1.d96e82f71a9dcp-1,
     0x1.ff61bd5d2039dp-55, 0x1.d96e830000000p-1, -0x1.1cac47004f215p-30},  // 25
    {0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56, 0x1.94a6be8000000p-2, 0x1.f546c4a58c7b0p-30, 0x1.d653f073e4040p-1,
     -0x1.76236434bec37p-55, 0x1.d653f08000000p-1, -0x1.837f80bb11b22p-30},  // 26
    {0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58, 0x1.a34c920000000p-2, -0x1.9d799b0d18872p-29, 0x1.d31bf8d8d7c06p-1,
     0x1.e60dd3089cbddp-56, 0x1.d31bf90000000p-1, -0x1.3941fce19f22dp-28},  // 27
    {0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56, 0x1.b1d8308000000p-2, -0x1.66f4f4b5c4859p-29, 0x1.cfc6cfa52ad9fp-1,
     0x1.8b5b5508f2a0dp-55, 0x1.cfc6cf8000000p-1, 0x1.2956cfb16b6aap-28},  // 28
    {0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57, 0x1.c048b18000000p-2, -0x1.3afd737300cc5p-32, 0x1.cc54aa2b2972ep-1,
     0x1.4ee162ba83a98p-57, 0x1.cc54aa0000000p-1, 0x1.594b970a770b1p-28},  // 29
    {0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57, 0x1.ce9d2e0000000p-2, 0x1.ea528f6d0375fp-29, 0x1.c8c5bf8ce1a84p-1,
     0x1.ab3d1a1590123p-56, 0x1.c8c5bf8000000p-1, 0x1.9c35086acf468p-30},  // 30
    {0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56, 0x1.dcd4c18000000p-2, -0x1.66b1b2de56724p-29, 0x1.c51a48b8b175ep-1,
     -0x1.1bbb43b9aa880p-57, 0x1.c51a488000000p-1, 0x1.c58baef72225ep-28},  // 31
    {0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58, 0x1.eaee878000000p-2, -0x1.da7d080bc4da2p-29, 0x1.c1528065b7d50p-1,
     -0x1.892111312e828p-55, 0x1.c152808000000p-1, -0x1.a482b06248445p-29},  // 32
    {0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58, 0x1.f8e99e8000000p-2, -0x1.2a86d1cc4d5eap-31, 0x1.bd6ea310294f5p-1,
     0x1.31bbcc88c109dp-56, 0x1.bd6ea30000000p-1, 0x1.0294f52637799p-29},  // 33
    {0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55, 0x1.0362938000000p-1, 0x1.c69954b49cca2p-29, 0x1.b96eeef58840ep-1,
     0x1.45a3cc78fade0p-58, 0x1.b96eef0000000p-1, -0x1.4ef7e3eba5c34p-30},  // 34
    {0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55, 0x1.0a40220000000p-1, -0x1.61efff5bd90e8p-29, 0x1.b553a410c104ep-1,
     0x1.8ff7947027a15p-58, 0x1.b553a40000000p-1, 0x1.0c104e0c7fbcap-29},  // 35
    {0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55, 0x1.110d0c8000000p-1, -0x1.a4b1e244dcecdp-28, 0x1.b11d04162a4c6p-1,
     0x1.1dd561efbc0c2p-56, 0x1.b11d040000000p-1, 0x1.62a4c623baac4p-29},  // 36
    {0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57, 0x1.17c8e60000000p-1, -0x1.a2249fd94351ep-30, 0x1.accb526f69de5p-1,
     0x1.8fb6a8dd6b6ccp-55, 0x1.accb528000000p-1, -0x1.09621a9c1255dp-29},  // 37
    {0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56, 0x1.1e73430000000p-1, 0x1.1b2ba6122a3fap-28, 0x1.a85ed4373e02dp-1,
     0x1.9be06385ec792p-57, 0x1.a85ed40000000p-1, 0x1.b9f0168cdf032p-28},  // 38
    {0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56, 0x1.250bb90000000p-1, 0x1.bc45dd9ea3d02p-28, 0x1.a3d7d0352bdcfp-1,
     -0x1.68dbaeca19669p-55, 0x1.a3d7d00000000p-1, 0x1.a95ee752e48a2p-28},  // 39
    {0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55, 0x1.2b91de8000000p-1, 0x1.44210ec0b91c5p-28, 0x1.9f368ed912f85p-1,
     -0x1.1d200c5791606p-55, 0x1.9f368f0000000p-1, -0x1.37683da3a4019p-28},  // 40
    {0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55, 0x1.32054b0000000p-1, 0x1.48bc4f7dad082p-29, 0x1.9a7b5a36a6514p-1,
     0x1.722cfcc9fa7a9p-55, 0x1.9a7b5a0000000p-1, 0x1.b5328a2e459fap-28},  // 41
    {0x1.386597456282bp-1, -0x1.10fada93b07a8p-56, 0x1.3865978000000p-1, -0x1.d4ebea910fadbp-28, 0x1.95a67e00cb1fdp-1,
     -0x1.0befda21f862dp-55, 0x1.95a67e0000000p-1, 0x1.963f97a0812efp-34},  // 42
    {0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58, 0x1.3eb25d0000000p-1, 0x1.b66a9cf906a3cp-28, 0x1.90b84784ddaf7p-1,
     -0x1.0feb10ab93b87p-56, 0x1.90b8478000000p-1, 0x1.376bdb780a77bp-31},  // 43
    {0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55, 0x1.44eb380000000p-1, 0x1.cf386ab04a4f8p-29, 0x1.8bb105a5dc900p-1,
     0x1.863e03e9474c1p-55, 0x1.8bb1058000000p-1, 0x1.2ee48030c7c08p-28},  // 44
    {0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61, 0x1.4b0fc48000000p-1, -0x1.55489efef25fbp-29, 0x1.869108d77a6c6p-1,
     0x1.338ffe2bfe9ddp-56, 0x1.8691090000000p-1, -0x1.442c9cecc7002p-28},  // 45
    {0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55, 0x1.511fa00000000p-1, -0x1.4265722b81d0cp-28, 0x1.8158a31916d5dp-1,
     -0x1.de8b90b8228dep-57, 0x1.8158a30000000p-1, 0x1.916d5ce21746fp-29},  // 46
    {0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58, 0x1.571a698000000p-1, -0x1.92a64cf1bde26p-29, 0x1.7c0827f09e54fp-1,
     -0x1.c73d6d72aee68p-57, 0x1.7c08280000000p-1, -0x1.ec356238e7adbp-30},  // 47
    {0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55, 0x1.5cffc18000000p-1, -0x1.4070f29a4d324p-29, 0x1.769fec655211fp-1,
     -0x1.827d5cf8c68c5p-57, 0x1.769fec8000000p-1, -0x1.aadee11827d5dp-29},  // 48
    {0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55, 0x1.62cf498000000p-1, 0x1.21ac7884899ebp-29, 0x1.712046fa77678p-1,
     0x1.425b0a5029c81p-55, 0x1.7120470000000p-1, -0x1.62261ebda4f5bp-31},  // 49
    {0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55, 0x1.6888a50000000p-1, -0x1.ecb4d15adf4dep-29, 0x1.6b898fa9efb5dp-1,
     0x1.15ac786ccf4b2p-56, 0x1.6b898f8000000p-1, 0x1.4f7dae915ac78p-28},  // 50
};

constexpr double kSinMargin = 0x1p-60;
constexpr double kCosMargin = 0x1p-61;

// What sine and cosine of one reduced argument share.
struct Near {
  const NearEntry* t;
  bool negative;
  double al;      // the low part with the sign of |X|
  double dh;      // |hi| - k/64
  double d1, d2;  // dh split into a 26-bit head and the rest
  double sd;      // sin D - D
  double cm1;     // cos D - 1
};

PAVLSHAPE_TRIG_INLINE bool near_setup(DD x, Near* n) {
  const double ah = std::fabs(x.hi);
  if (!(ah >= kKernelTiny)) return false;  // the long kernel returns at once there
  // Adding 1.5 * 2^46, whose ulp is 1/64, rounds ah to T = k/64 (ties to
  // even) and leaves k in the last bits; subtracting it again is exact.
  constexpr double kSixtyFourths = 0x1.8p46;
  const double big = ah + kSixtyFourths;
  uint64_t bits = 0;
  std::memcpy(&bits, &big, sizeof bits);
  const uint64_t k = bits & 0xffffu;
  if (k > kNearLast) return false;
  n->t = &kNear[k];
  n->negative = x.hi < 0.0;
  n->al = n->negative ? -x.lo : x.lo;
  n->dh = ah - (big - kSixtyFourths);
  const double c = 134217729.0 * n->dh;  // Veltkamp split, as in split()
  n->d1 = c - (c - n->dh);
  n->d2 = n->dh - n->d1;
  const double p = n->dh * n->dh;
  n->sd = n->dh * p * (kS3.hi + p * (kS5.hi + p * kS7));
  n->cm1 = p * p * (kC4.hi + p * kC6.hi) - n->dh * (0.5 * n->dh + n->al);
  return true;
}

// Rounds v.hi + v.lo (|v.hi| >= |v.lo|) into *out when the margin m, relative to the
// result, cannot change the rounding.
PAVLSHAPE_TRIG_INLINE bool round_if_safe(DD v, double m, double* out) {
  const double yh = v.hi + v.lo;
  const double yl = v.lo - (yh - v.hi);
  const double e = yh * m;
  if (yh + (yl + e) != yh || yh + (yl - e) != yh) return false;
  *out = yh;
  return true;
}

// a + t for sin |X| and cos X, a the larger.
PAVLSHAPE_TRIG_INLINE DD near_sin(const Near& n) {
  const NearEntry& e = *n.t;
  const DD a = fast_two_sum(e.sh, e.c1 * n.d1);
  const double low = ((((e.sl + e.c1 * n.d2) + e.c2 * n.dh) + e.ch * n.al) + e.ch * n.sd) + e.sh * n.cm1;
  return {a.hi, a.lo + low};
}

PAVLSHAPE_TRIG_INLINE DD near_cos(const Near& n) {
  const NearEntry& e = *n.t;
  const DD a = fast_two_sum(e.ch, -(e.s1 * n.d1));
  const double low = ((((e.cl - e.s1 * n.d2) - e.s2 * n.dh) - e.sh * n.al) - e.sh * n.sd) + e.ch * n.cm1;
  return {a.hi, a.lo + low};
}

PAVLSHAPE_TRIG_INLINE bool near_kernel(const Near& n, bool cosine, double* out) {
  if (cosine) return round_if_safe(near_cos(n), kCosMargin, out);
  if (!round_if_safe(near_sin(n), kSinMargin, out)) return false;
  if (n.negative) *out = -*out;
  return true;
}

// sin (or cos) of the pair x with |x| <= pi/4 (plus a hair).
PAVLSHAPE_TRIG_INLINE double kernel(DD x, bool cosine) {
  Near n;
  double v = 0.0;
  if (near_setup(x, &n) && near_kernel(n, cosine, &v)) return v;
  return slow_kernel(x, cosine);
}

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
PAVLSHAPE_TRIG_INLINE double sin_of_quadrant(unsigned q, DD r, bool long_only) {
  const bool cosine = (q & 1u) != 0;
  const double v = long_only ? slow_kernel(r, cosine) : kernel(r, cosine);
  return (q & 2u) != 0 ? -v : v;
}

PAVLSHAPE_TRIG_INLINE double sin_or_cos(double x, unsigned quadrant_offset, bool long_only) {
  if (!std::isfinite(x)) return x - x;  // NaN for an infinity, a NaN passes through
  const Reduced r = reduce(x);
  return sin_of_quadrant(r.q + quadrant_offset, {r.hi, r.lo}, long_only);
}

}  // namespace

double det_sin(double x) { return sin_or_cos(x, 0u, false); }
double det_cos(double x) { return sin_or_cos(x, 1u, false); }
double det_sin_long(double x) { return sin_or_cos(x, 0u, true); }
double det_cos_long(double x) { return sin_or_cos(x, 1u, true); }

void det_sincos(double x, double* s, double* c) {
  if (!std::isfinite(x)) {
    *s = *c = x - x;
    return;
  }
  const Reduced r = reduce(x);
  const DD a{r.hi, r.lo};
  // One setup for both; either falls back on its own.
  Near n;
  double sr = 0.0;
  double cr = 0.0;
  const bool near = near_setup(a, &n);
  if (!near || !near_kernel(n, false, &sr)) sr = slow_kernel(a, false);
  if (!near || !near_kernel(n, true, &cr)) cr = slow_kernel(a, true);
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

TrigProbe det_trig_probe(double x, bool cosine) {
  TrigProbe p{false, 0.0, 0.0, 0.0, 0.0, false, false};
  if (!std::isfinite(x)) return p;
  const Reduced r = reduce(x);
  const DD a{r.hi, r.lo};
  const bool kernel_cos = (((cosine ? 1u : 0u) + r.q) & 1u) != 0;
  p.cosine_kernel = kernel_cos;
  const DD z = dd_mul(a, a);
  const DD l = kernel_cos ? cos_kernel_dd(a, z) : sin_kernel_dd(a, z);
  p.long_hi = l.hi;
  p.long_lo = l.lo;
  Near n;
  if (!near_setup(a, &n)) return p;
  DD s = kernel_cos ? near_cos(n) : near_sin(n);
  if (!kernel_cos && n.negative) s = {-s.hi, -s.lo};
  p.short_hi = s.hi;
  p.short_lo = s.lo;
  p.applies = true;
  double v = 0.0;
  p.accepted = near_kernel(n, kernel_cos, &v);
  return p;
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
