// Number texts of messages: a real written with a given number of
// significant digits in the shorter of its plain and exponent forms.
#include <algorithm>
#include <cmath>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"

namespace datamgr {

namespace {

int64_t pow10i(int k) {
  int64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

}  // namespace

void SCALEREAL(double value, int32_t digits, double& mantissa, int32_t& exponent) {
  mantissa = 0.0;
  exponent = 0;
  if (!std::isfinite(value) || FUZZYCMP(value, 0.0) == 0) return;
  const double a = std::fabs(value);
  int32_t e = static_cast<int32_t>(std::floor(std::log10(a)));
  // a x 10^(8-e) lies near 1e8..1e9: nine digits. Scaled in steps of at
  // most 25 powers so that no factor leaves the range of a double.
  double x = a;
  for (int p = 8 - e; p != 0;) {
    const int step = std::clamp(p, -25, 25);
    x = step > 0 ? x * std::pow(10.0, step) : x / std::pow(10.0, -step);
    p -= step;
  }
  int64_t i = std::llround(x);
  const int d = std::clamp(digits, 1, 9);
  const int64_t half = d < 9 ? 5 * pow10i(8 - d) : 0;  // half a unit of the d-th digit, in whole units
  // log10 may miss the exponent by one at a power of ten; rounding may carry.
  if (i < 100000000) {
    i *= 10;
    --e;
  }
  if (i + half >= 1000000000) {
    i /= 10;
    ++e;
  }
  i = (i + half) / pow10i(9 - d);
  mantissa = std::copysign(static_cast<double>(i) / static_cast<double>(pow10i(d - 1)), value);
  exponent = e;
}

void NUMTEXT(double value, int32_t style, int32_t digits, std::span<char> field) {
  const int32_t u = style % 10;
  const int32_t t = (style % 100 - u) / 10;
  const bool point = u == 2;  // whole numbers end in "."
  const int64_t w = static_cast<int64_t>(field.size());
  // Exactly d digits in the whole field, or up to d digits in a field of d.
  const int64_t width = t == 1 ? w : std::min<int64_t>(digits, w);
  const int32_t most = t == 1 ? std::clamp(digits, 1, 7) : digits;
  const int32_t fewest = t == 1 ? most : 1;

  if (std::isfinite(value) && FUZZYCMP(value, 0.0) == 0) {
    txtset(field, point ? "0." : "0");
    return;
  }
  for (int32_t k = most; k >= fewest && std::isfinite(value); --k) {
    double m = 0.0;
    int32_t e = 0;
    SCALEREAL(value, k, m, e);
    const int kd = std::clamp(k, 1, 9);
    std::string dg = std::to_string(std::llround(std::fabs(m) * static_cast<double>(pow10i(kd - 1))));
    while (dg.size() > 1 && dg.back() == '0') dg.pop_back();
    const int64_t kk = static_cast<int64_t>(dg.size());

    std::string plain;
    if (e >= kk - 1) {
      plain = dg + std::string(static_cast<std::size_t>(e - kk + 1), '0') + (point ? "." : "");
    } else if (e >= 0) {
      plain = dg.substr(0, static_cast<std::size_t>(e + 1)) + "." + dg.substr(static_cast<std::size_t>(e + 1));
    } else {
      plain = "." + std::string(static_cast<std::size_t>(-e - 1), '0') + dg;
    }
    std::string expo = dg.substr(0, 1) + (kk > 1 ? "." + dg.substr(1) : point ? "." : "") + "E" + std::to_string(e);
    // The exponent 0 counts as four characters, so that the plain form wins.
    int64_t expolen = static_cast<int64_t>(expo.size()) + (e == 0 ? 3 : 0);
    if (value < 0) {
      plain.insert(0, "-");
      expo.insert(0, "-");
      ++expolen;
    }
    const int64_t plainlen = static_cast<int64_t>(plain.size());
    if (plainlen <= expolen && plainlen <= width) {
      txtset(field, plain);
      return;
    }
    if (expolen <= width) {
      txtset(field, expo);
      return;
    }
  }
  // Nothing fits.
  std::fill(field.begin(), field.end(), ' ');
  std::fill_n(field.begin(), std::max<int64_t>(width, 0), '*');
}

}  // namespace datamgr
