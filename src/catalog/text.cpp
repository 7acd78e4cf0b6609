#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/text_p.h"

namespace pavlshape::catalog::detail {
namespace {

float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

// The fewest significant digits that read back as `value`. printf gives the
// correctly rounded digits; where the rounding interval is lopsided (next to
// a power of two) a neighbour of them may read back when they do not.
template <class T>
std::string Shortest(T value, int max_digits) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string sign = value < 0 ? "-" : "";
  const T magnitude = std::fabs(value);
  char buf[400];  // room for the largest double written out in full
  unsigned long long digits_value = 0;
  int scale = 0;  // the value is digits_value * 10^scale
  for (int digits = 1; digits <= max_digits && digits_value == 0; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(magnitude));
    const char* e = std::strchr(buf, 'e');
    std::string mantissa(buf, static_cast<std::size_t>(e - buf));
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const unsigned long long rounded = std::strtoull(mantissa.c_str(), nullptr, 10);
    const int power = std::atoi(e + 1) - (digits - 1);
    for (const unsigned long long candidate : {rounded, rounded + 1, rounded - 1}) {
      std::snprintf(buf, sizeof buf, "%llue%d", candidate, power);
      if (candidate != 0 && ReadBack(buf, T{}) == magnitude) {
        digits_value = candidate;
        scale = power;
        break;
      }
    }
  }
  std::string mantissa = std::to_string(digits_value);
  int exponent = scale + static_cast<int>(mantissa.size()) - 1;  // of the first digit
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int count = static_cast<int>(mantissa.size());

  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else if (exponent + 1 >= count) {
    // An integer: every text of it has the same length, so the exact one.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
    fixed = buf;
  } else {
    fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<std::size_t>(exponent + 1));
  }
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string scientific = mantissa.substr(0, 1) + (count > 1 ? "." + mantissa.substr(1) : "") + power;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::string PortableShortestText(float value) { return Shortest(value, 9); }
std::string PortableShortestText(double value) { return Shortest(value, 17); }

}  // namespace pavlshape::catalog::detail
