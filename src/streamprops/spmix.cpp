// SPMIXBASIS and the blending-index transforms of the special properties.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "datamgr/workarray.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/xpcomp.h"
#include "streamprops/spblend.h"

namespace streamprops {

namespace {

constexpr int kSecMw = 1, kSecSg = 2;

bool missing(double v) { return !(v > -1e35); }

// 10^min(y, 35) (as exp(y ln 10), which the blending calls take at every
// component).
double capped(double y) { return y >= 35.0 ? 1e35 : std::exp(y * 2.302585092994046); }

// Doubles h + 1 to h + n of the work array (n >= 1) as words from the
// first: the two ends are checked once, and every word between two words of
// the reservation lies in it, so that a sum over the run reads unchecked.
[[gnu::always_inline]] inline const int32_t* doublerun(int32_t h, int32_t n) {
  datamgr::iw(2 * (int64_t{h} + n));
  return &datamgr::iw(2 * int64_t{h} + 1);
}

// Double i (from 1) of a run.
double runat(const int32_t* run, int32_t i) {
  double v;
  std::memcpy(&v, run + 2 * static_cast<std::ptrdiff_t>(i - 1), sizeof v);
  return v;
}

// The weights of SPBASISWEIGHT for components 1 to n, with the component
// columns they read looked up once, for sums over many components; at<B>
// serves a basis known at compile time, so that a loop over the components
// carries no test of it.
class BasisWeight {
 public:
  BasisWeight(int32_t basis, int32_t n)
      : basis_(basis),
        mw_(basis == 1 ? 0 : propmethods::compcolumn(kSecMw)),
        sg_(basis == 1 || basis == 2 ? 0 : propmethods::compcolumn(kSecSg)),
        held_(basis == 1 || (mw_ != 0 && (basis == 2 || sg_ != 0))) {
    if (basis == 1 || !held_ || n < 1) return;
    mwrun_ = doublerun(mw_, n);
    if (basis != 2) sgrun_ = doublerun(sg_, n);
  }
  // Component i from 1 to n, with the columns held.
  template <int32_t B>
  double at(int32_t i) const {
    if constexpr (B == 1) {
      return 1.0;
    } else {
      const double mw = runat(mwrun_, i);
      if (missing(mw)) return kSpMissing;
      if constexpr (B == 2) {
        return mw;
      } else {
        const double sg = runat(sgrun_, i);
        return missing(sg) || sg == 0.0 ? kSpMissing : mw / sg;
      }
    }
  }
  // The columns the basis reads are in core.
  bool held() const { return held_; }
  double operator()(int32_t i) const {
    if (basis_ != 1 && (i < 1 || !held_)) return kSpMissing;
    return basis_ == 1 ? at<1>(i) : basis_ == 2 ? at<2>(i) : at<3>(i);
  }

 private:
  int32_t basis_, mw_, sg_;
  bool held_;
  const int32_t* mwrun_ = nullptr;
  const int32_t* sgrun_ = nullptr;
};

template <int32_t B>
double mixbasis(std::span<const double> x, int32_t data, int32_t n, const BasisWeight& weight) {
  if (n < 1) return 0.0;
  // Without its columns no component with an amount has a weight.
  if (!weight.held()) return std::all_of(x.begin(), x.begin() + n, [](double v) { return v == 0.0; }) ? 0.0 : kSpMissing;
  const int32_t* const values = doublerun(data, n);
  double out = 0.0, s = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double xi = x[static_cast<std::size_t>(i - 1)];
    if (xi == 0.0) continue;
    const double w = weight.at<B>(i);
    if (missing(w)) return kSpMissing;
    s += xi * w;
    out += xi * runat(values, i) * w;
  }
  if (B == 1) return out;
  return numerics::FUZZYCMP2(s, 0.0) != 0 ? out / s : 0.0;
}

}  // namespace

double SPBASISWEIGHT(int32_t basis, int32_t i) { return BasisWeight(basis, i)(i); }

double SPMIXBASIS(std::span<const double> x, int32_t data, int32_t n, int32_t basis) {
  const BasisWeight weight(basis, n);
  if (basis == 1) return mixbasis<1>(x, data, n, weight);
  if (basis == 2) return mixbasis<2>(x, data, n, weight);
  return mixbasis<3>(x, data, n, weight);
}

// A log-power index without its exponent (R1 = 0) has no meaning: both
// directions answer -1.5e35.
void SPLOGIX(int32_t dir, double& i, double& p, double r1, double r2) {
  if (dir == 1) {
    p = r1 == 0.0 ? kSpMissing : i > 0.0 ? capped(r1 * (std::log10(i) - r2)) : 0.0;
  } else if (dir == 2) {
    i = r1 == 0.0 ? kSpMissing : p > 0.0 ? capped(std::log10(p) / r1 + r2) : 0.0;
  }
}

// Cloud point (property 2), direction 1: the Rankine temperature 600
// (I/10000)^R1 (ln 600 and ln 10000 as 6.39693 and 9.21034) less 460, taken
// as Fahrenheit with 459.67 to kelvin (so I = 10000 gives 333.15 K).
void SPPOWIX(int32_t dir, double& i, double& p, double r1, double r2, int32_t propno) {
  if (propno != 2) {
    SPLOGIX(dir, i, p, r1, r2);
  } else if (dir == 1) {
    p = i > 0.0 ? (std::exp(6.39693 - 9.21034 * r1) * std::pow(i, r1) - 460.0 + 459.67) / 1.8 : 0.0;
  }
}

// Method 373 gives the same Rankine power in Fahrenheit, turned into kelvin.
void SPCLOUDIX(int32_t dir, double& i, double& p, int32_t method, double r1, double r2, double /*z*/) {
  if (dir != 1) return;
  if (method == 371) {
    SPLOGIX(1, i, p, r1, r2);
  } else if (method == 374) {
    SPPOWIX(1, i, p, r1, r2, 2);
  } else if (method == 373 && i > 0.0) {
    const double tf = std::exp(6.39693 - 9.21034 * r1) * std::pow(i, r1) - 460.0;
    p = (tf + 459.67) / 1.8;
  } else {
    p = 0.0;
  }
}

void SPCOLDIXT50(int32_t dir, double& i, double& p, double t50) {
  const double t = t50 - 273.15;
  const double k = 0.01065 + 1.51e-5 * t + 4.56e-8 * t * t;  // never 0: the quadratic has no real root
  if (dir == 1) {
    p = i > 0.0 ? ((std::log10(i) - 3.344) / k + 53.0) / 1.8 + 273.15 : 0.0;
  } else if (dir == 2) {
    i = std::pow(10.0, ((p - 273.15) * 1.8 - 53.0) * k + 3.344);
  }
}

void SPCOLDIXREC(int32_t dir, double& i, double& p) {
  if (dir == 1) {
    p = i >= 0.0 && i <= 0.3992311105 ? 0.0 : 338.15 - 135.0 / i;
  } else if (dir == 2) {
    const double d = 338.15 - p;
    i = std::abs(d) <= 0.01 ? 13500.0 : 135.0 / d;
  }
}

// The logistic index of the octane numbers; without its slope (R1 = 0)
// direction 1 answers -1.5e35.
void SPOCTLOGIX(int32_t dir, double& i, double& p, double r1, double r2) {
  if (dir == 1) {
    p = 0.0;
    if (i > 0.0 && 1.0 / i > 1.0) p = r1 == 0.0 ? kSpMissing : r2 - std::log(1.0 / i - 1.0) / r1;
  } else if (dir == 2) {
    i = p > 0.0 ? 1.0 / (1.0 + std::exp(-(p - r2) * r1)) : 0.0;
  }
}

}  // namespace streamprops
