// The portable shortest-text fallback (used where the standard library has no
// floating-point to_chars, as in the WebAssembly build) against std::to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "catalog/text_p.h"

namespace {

using pavlshape::catalog::detail::PortableShortestText;

template <class T>
std::string Reference(T value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

template <class T, class Bits>
T FromBits(Bits bits) {
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(PortableShortestText, EdgeValuesMatchToChars) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // clang-format off
  const float floats[] = {0.0f, -0.0f, 0.3f, -0.3f, 0.25f, 1.0f, 100000.0f, 123456.0f, 1234567.0f, 1e7f, 1e-4f,
                          0.001f, 1e-5f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 0.95f, 0.5f, 16777216.0f,
                          kInf, -kInf, 2.0f / 3.0f};
  const double doubles[] = {0.0, 0.3, -0.1, 1e15, 1e16, 123456789012345678.0, 5e-324, 1.7976931348623157e308,
                            1e-7, 0.30000001192092896, 67108864.5, 1e21, 1.5};
  // clang-format on
  for (float f : floats) EXPECT_EQ(PortableShortestText(f), Reference(f)) << Reference(f);
  for (double d : doubles) EXPECT_EQ(PortableShortestText(d), Reference(d)) << Reference(d);
}

// Every power of two and its neighbours (where the rounding interval is
// lopsided), then random bit patterns over the whole range.
TEST(PortableShortestText, PowersOfTwoAndRandomValuesMatchToChars) {
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    for (std::int32_t delta : {-1, 0, 1}) {
      const float f = FromBits<float>(static_cast<std::uint32_t>(static_cast<std::int32_t>(exponent << 23) + delta));
      ASSERT_EQ(PortableShortestText(f), Reference(f));
    }
  }
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 40000; ++i) {
    const float f = FromBits<float>(static_cast<std::uint32_t>(random()));
    if (f != f) continue;
    ASSERT_EQ(PortableShortestText(f), Reference(f));
    const double d = FromBits<double>(static_cast<std::uint64_t>(random()));
    if (d != d) continue;
    ASSERT_EQ(PortableShortestText(d), Reference(d));
  }
}

// The percents a host types and the engine's ranges: short decimals.
TEST(PortableShortestText, ShortDecimalsMatchToChars) {
  for (int i = -20000; i <= 20000; ++i) {
    const float f = static_cast<float>(i) / 10000.0f;
    ASSERT_EQ(PortableShortestText(f), Reference(f));
    ASSERT_EQ(PortableShortestText(static_cast<double>(i) / 1000.0), Reference(static_cast<double>(i) / 1000.0));
  }
}

}  // namespace
