// FLAS3O: the three-phase split by bounded least squares, with the
// elimination of phases down to two and to one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "numerics/vecnormchk.h"
#include "isoflash/fl3phase.h"
#include "isoflash/flhist.h"
#include "kvalfug/vllectl.h"
#include "numerics/nonln.h"
#include "platform/units.h"

namespace isoflash {

namespace {

using Order = std::array<int32_t, 3>;  // IDENTF: the position of X, Y and Z

constexpr Order kXYZ{1, 2, 3}, kZYX{3, 2, 1}, kXZY{1, 3, 2};
constexpr int32_t kMaxIter = 500;
constexpr double kMargin = 1e-4;  // a variable this close to a bound counts as on it
constexpr int32_t kBoundStay = 10;
constexpr double kExact = 1e-20;  // a sum of squares below it: the balance is solved

std::size_t at(int32_t position) { return static_cast<std::size_t>(position - 1); }
std::string num(double v) { return flnum(v); }

// True when every ratio of the components selected lies strictly between 0.999 and 1.001.
template <class Ratio>
bool unity(int32_t nc, std::span<const double> feed, bool all, Ratio ratio) {
  for (int32_t i = 0; i < nc; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (!all && !(feed[j] > 0.0)) continue;
    const double r = ratio(j);
    if (!(r > 0.999 && r < 1.001)) return false;
  }
  return true;
}

class Split {
 public:
  explicit Split(const Fl3Call& c) : c_(c), n_(static_cast<std::size_t>(c.nc)) {}
  void run();
  void leave() const;

 private:
  void out(const std::string& text) const { platform::write_record(c_.unit, text); }
  void thetas(const std::string& lead) const {
    out(lead + num(c_.thetay) + " " + num(c_.thetax) + " " + num(c_.thetaz));
  }
  // The message of a failure: numbered at the threshold, else a debug line.
  void fail(int32_t code, const char* text, const char* plain) {
    c_.ierr = code;
    if (c_.print >= c_.threshold) {
      FL3WARN(text, c_.print, c_.unit, " ** WARNING ** ", 115);
    } else {
      out(plain);
    }
  }
  void order(const Order& o);
  bool pass();
  bool evaluate();
  void ratios();
  void compositions();
  void eliminate();
  void single();

  const Fl3Call& c_;
  const std::size_t n_;
  Order identf_{kXYZ}, identb_{kXYZ};
  int32_t itry_ = 3, ipass_ = 0, iter_ = 0;
  double thstor_[3] = {0.0, 0.0, 0.0};
  double angle_[2] = {0.5, 0.5}, lo_[2] = {1e-4, 1e-4}, hi_[2] = {0.9999, 0.9999};
  double cons_[3] = {0.0, 0.0, 0.0}, error_ = 0.0, dkmax_ = 0.0;
  int32_t lowc_[2] = {0, 0}, upc_[2] = {0, 0};  // iterations in a row at the lower, upper bound
};

void Split::order(const Order& o) {
  identf_ = o;
  for (int32_t j = 1; j <= 3; ++j) identb_[at(o[at(j)])] = j;
}

// The K-values of the liquids that take part: X unless it sits at
// position 3 of a pair, Z likewise.
bool Split::evaluate() {
  const Fl3K& k = FL3K;
  int32_t status = 0;
  if (itry_ == 3 || identf_[0] < 3)
    status = k.kcalc1(c_.nc, c_.y, c_.x, c_.k1, c_.t, c_.p, 12, c_.flags, c_.kpass);
  if (status <= 0 && (itry_ == 3 || identf_[2] < 3))
    status = k.kcalc1(c_.nc, c_.y, c_.z, c_.k2, c_.t, c_.p, itry_ == 3 ? 1012 : 12, c_.flags, c_.kpass);
  if (status <= 0) return true;
  fail(11, "FLAS3O - Fugacity calculations FAILED.", "FLAS3O - Fugacity calculations FAILED.");
  return false;
}

// R2 and R3, the compositions at positions 2 and 3 over position 1.
void Split::ratios() {
  for (std::size_t i = 0; i < n_; ++i) {
    const double kx = c_.k1[i], kz = c_.k2[i];
    if (identb_[0] == 1 && identb_[1] == 2) {
      c_.kxy[i] = kx;
      c_.kzy[i] = kx / kz;
    } else if (identb_[2] == 1 && identb_[1] == 2) {
      c_.kxy[i] = kz;
      c_.kzy[i] = kz / kx;
    } else {
      c_.kxy[i] = kx / kz;
      c_.kzy[i] = kx;
    }
  }
}

// The compositions at the three positions for the solver's fractions.
void Split::compositions() {
  const std::span<double> phase[3] = {c_.x, c_.y, c_.z};
  for (std::size_t i = 0; i < n_; ++i) {
    const double r2 = c_.kxy[i], r3 = c_.kzy[i];
    const double den = thstor_[0] + thstor_[1] * r2 + thstor_[2] * r3;
    const double c1 = c_.feed[i] / den;
    const double pos[3] = {c1, c1 * r2, c1 * r3};
    for (int j = 0; j < 3; ++j) phase[j][i] = pos[at(identf_[static_cast<std::size_t>(j)])];
  }
}

// One pass: outer iterations until the ratios settle, a variable stays at
// a bound or the pass gives up; false on a failure (ierr set).
bool Split::pass() {
  for (int v = 0; v < 2; ++v) lowc_[v] = upc_[v] = 0;
  iter_ = 0;
  error_ = 0.0;
  double tol = 1e-4;
  const int32_t m = itry_ == 3 ? 3 : 2, nvar = itry_ == 3 ? 2 : 1;
  for (;;) {
    ++iter_;
    if (c_.print >= 4) out("  At 100 - ITRY = " + std::to_string(itry_) + "  AT 100 - ITER = " + std::to_string(iter_));
    std::copy_n(c_.kxy.begin(), n_, c_.prev1.begin());
    std::copy_n(c_.kzy.begin(), n_, c_.prev2.begin());
    if (iter_ >= kMaxIter) {
      fail(99, "FLAS3O - MAXIMUM number of OUTER loop ITERATIONS used.", "MAXIMUM number of ITERATIONS exceeded.");
      return false;
    }
    for (std::span<double> v : {c_.x, c_.y, c_.z}) numerics::VECNORMCHK(c_.nc, v);
    if (!evaluate()) return false;
    if (c_.print >= 5) {
      out("After KCALC1 (in FLAS3O)");
      out("             X               Y               Z          STRKXY          STRKZY");
      for (std::size_t i = 0; i < n_; ++i)
        out(num(c_.x[i]) + " " + num(c_.y[i]) + " " + num(c_.z[i]) + " " + num(c_.k1[i]) + " " + num(c_.k2[i]));
    }
    ratios();
    kvalfug::vllectl(kvalfug::kVllNcres) = c_.nc;
    kvalfug::vllectl(kvalfug::kVllItry) = itry_;
    FL3RESDATA = {c_.feed, c_.kxy, c_.kzy};
    angle_[0] = angle_[1] = 0.5;
    int32_t code = 0;
    // The solver stops once its sum of squares changes by less than 1e-12
    // (times 1 + the sum), so an exact balance can be left anywhere below
    // that, above the exactness limit only by where the steps ended: a
    // second call from the point reached settles it.
    for (int32_t call = 1; call <= 2; ++call) {
      std::array<int32_t, 6> iwork{};
      std::array<double, 42> work{};
      int32_t maxit = 50;
      numerics::NONLN(m, nvar, lo_, hi_, 3, FL3RESJAC, 20, -1, c_.unit, maxit, angle_, cons_, error_, iwork, 6, work,
                      42, code);
      if ((code > 0 && code != numerics::kNlIterLimit) || error_ < kExact || error_ >= 1e-12) break;
    }
    if (c_.print >= 4)
      out("AFTER NONLN " + std::to_string(iter_) + " " + num(angle_[0]) + " MIN " + num(lo_[0]) + " MAX " +
          num(hi_[0]) + " " + num(angle_[1]) + " MIN " + num(lo_[1]) + " MAX " + num(hi_[1]));
    if (itry_ == 3) {
      thstor_[0] = angle_[0] * angle_[1];
      thstor_[1] = (1.0 - angle_[0]) * angle_[1];
      thstor_[2] = 1.0 - angle_[1];
    } else {
      thstor_[0] = angle_[0];
      thstor_[1] = 1.0 - angle_[0];
      thstor_[2] = 0.0;
    }
    if (code > 0 && code != numerics::kNlIterLimit) {
      c_.ierr = 99;
      if (c_.print > 0) out("Error from NONLN =" + std::to_string(code) + " " + num(error_));
      return false;
    }
    compositions();
    if (c_.print >= 5) {
      out("             X               Y               Z             KXY             KZY");
      for (std::size_t i = 0; i < n_; ++i)
        out(num(c_.x[i]) + " " + num(c_.y[i]) + " " + num(c_.z[i]) + " " + num(c_.kxy[i]) + " " + num(c_.kzy[i]));
    }
    if (iter_ == 1) continue;
    dkmax_ = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
      dkmax_ = std::max(dkmax_, std::fabs(c_.kxy[i] - c_.prev1[i]) / c_.kxy[i]);
      if (itry_ == 3) dkmax_ = std::max(dkmax_, std::fabs(c_.kzy[i] - c_.prev2[i]) / c_.kzy[i]);
    }
    const std::string it = c_.print >= 2 ? "  ITER =" + std::to_string(iter_) : std::string();
    if (c_.print >= 3) {
      out("");
      out(it + "  THETA Y X Z =" + num(thstor_[at(identf_[1])]) + " " + num(thstor_[at(identf_[0])]) + " " +
          num(thstor_[at(identf_[2])]));
    }
    if (c_.print >= 4)
      out(it + "  THSTOR " + std::to_string(identf_[1]) + " " + std::to_string(identf_[0]) + " " +
          std::to_string(identf_[2]) + " " + num(thstor_[0]) + " " + num(thstor_[1]) + " " + num(thstor_[2]));
    if (c_.print >= 2) out(it + "  DKMAX       = " + num(dkmax_));
    if (error_ < 1e-10) tol = 1e-5;
    if (dkmax_ < tol) return true;
    bool stay = false;
    for (int v = 0; v < nvar; ++v) {
      if (angle_[v] <= lo_[v] + kMargin) {
        ++lowc_[v];
        upc_[v] = 0;
      } else if (angle_[v] < hi_[v] - kMargin) {
        lowc_[v] = upc_[v] = 0;
      } else {
        lowc_[v] = 0;
        ++upc_[v];
      }
      stay = stay || lowc_[v] == kBoundStay || upc_[v] == kBoundStay;
    }
    if ((error_ > 1e-10 && stay) || (iter_ > 50 && error_ > 1e-5)) return true;
  }
}

// Three phases that are not exact: the phase whose compositions sum lowest
// goes, its fraction to the phase that stays. Of two phases that are the
// same (every ratio between them 1 within the band) one of that pair goes,
// the one whose compositions sum lower: of two identical liquids a liquid,
// never the vapour; of a liquid identical to the vapour one of those two,
// never the third phase, whose residual may be the lowest by rounding.
void Split::eliminate() {
  itry_ = 2;
  const double cmin = std::min({cons_[0], cons_[1], cons_[2]});
  int32_t ielim = identf_[2];
  for (std::size_t j = 0; j < 3; ++j)
    if (cons_[at(identf_[j])] <= cmin) {
      ielim = identf_[j];
      break;
    }
  if (c_.print >= 4) out("After GOTO 205 -1- IELIM = " + std::to_string(ielim));
  const std::span<const double> r2 = c_.kxy, r3 = c_.kzy;
  const auto same = [&](auto ratio) { return unity(c_.nc, c_.feed, false, ratio); };
  const auto present = [&](int32_t p, int32_t q) { return thstor_[at(p)] > 0.0 && thstor_[at(q)] > 0.0; };
  int32_t p = 0, q = 0;  // the positions of the identical pair
  if (same([&](std::size_t i) { return r3[i]; })) {
    p = identf_[0];
    q = identf_[2];
  } else if (present(1, 2) && same([&](std::size_t i) { return r2[i]; })) {
    p = 1;
    q = 2;
  } else if (present(2, 3) && same([&](std::size_t i) { return r2[i] / r3[i]; })) {
    p = 2;
    q = 3;
  }
  if (p > 0) {
    ielim = cons_[at(p)] < cons_[at(q)] ? p : q;
    if (c_.print >= 4) out("After GOTO 205 -2- IELIM = " + std::to_string(ielim));
  }
  // IELIM is a position; the phase at it is the one that goes.
  const int32_t phase = identb_[at(ielim)];
  if (phase != 2) {
    if (c_.print > 0) out("Liquid Phase does not exist.");
    if (phase == 3 || c_.thetaz <= 0.0) {
      c_.thetax += c_.thetaz;
      c_.thetaz = 0.0;
      order(kXYZ);
    } else {
      c_.thetaz += c_.thetax;
      c_.thetax = 0.0;
      order(kZYX);
    }
  } else {
    if (c_.print > 0) out("Vapor Phase Y does not exist.");
    c_.thetay = 0.0;
    order(kXZY);
  }
}

// A pair that is not exact either: one phase, the one whose compositions
// sum highest; between two liquids the feed's key components decide when
// both are components.
void Split::single() {
  c_.thetax = c_.thetay = c_.thetaz = 0.0;
  int32_t phase = identb_[cons_[0] >= cons_[1] ? 0 : 1];
  if (phase != 2) {
    const int32_t k1 = kvalfug::vllectl(kvalfug::kVllL1Key), k2 = kvalfug::vllectl(kvalfug::kVllL2Key);
    if (k1 >= 1 && k1 <= c_.nc && k2 >= 1 && k2 <= c_.nc) {
      const double z1 = c_.feed[at(k1)], z2 = c_.feed[at(k2)];
      if (z1 > z2) phase = 1;
      if (z1 < z2) phase = 3;
    }
  }
  (phase == 1 ? c_.thetax : phase == 2 ? c_.thetay : c_.thetaz) = 1.0;
  const std::span<double> v = phase == 1 ? c_.x : phase == 2 ? c_.y : c_.z;
  std::copy_n(c_.feed.begin(), n_, v.begin());
}

void Split::run() {
  for (std::span<double> v : {c_.x, c_.y, c_.z})
    for (std::size_t i = 0; i < n_; ++i) v[i] = std::max(v[i], 0.0);
  bool negative = false;
  for (double* t : {&c_.thetay, &c_.thetax, &c_.thetaz})
    if (*t < 0.0) {
      *t = 0.0;
      negative = true;
    }
  const double sum = c_.thetay + c_.thetax + c_.thetaz;
  if (negative && sum > 0.0)
    for (double* t : {&c_.thetay, &c_.thetax, &c_.thetaz}) *t /= sum;
  if (c_.ifixlw == 2 && c_.ftotlq >= 1.0) {
    c_.thetay = 0.0;
    order(kXZY);
    itry_ = 2;
    std::fill_n(c_.kzy.begin(), n_, 0.0);
  } else {
    itry_ = 3;
    ipass_ = 1;
    order(c_.thetax >= c_.thetaz ? kXYZ : kZYX);
  }
  bool fresh = true;  // a new pass of the current ordering, else the repeat with wider bounds
  for (;;) {
    if (fresh) {
      thstor_[at(identf_[0])] = c_.thetax;
      thstor_[at(identf_[1])] = c_.thetay;
      thstor_[at(identf_[2])] = c_.thetaz;
      if (c_.print >= 4) {
        out("AT 90 - ITRY " + std::to_string(itry_));
        out("  IDENTF = " + std::to_string(identf_[0]) + " " + std::to_string(identf_[1]) + " " +
            std::to_string(identf_[2]));
        out("   IDENTB = " + std::to_string(identb_[0]) + " " + std::to_string(identb_[1]) + " " +
            std::to_string(identb_[2]));
      }
      if (c_.print >= 2) thetas("  FLAS3O: THETA Y X Z      =");
      if (itry_ == 3) {
        lo_[0] = lo_[1] = 1e-4;
        hi_[0] = hi_[1] = 0.9999;
      }
    }
    if (ipass_ == 2 || itry_ != 3) {
      lo_[0] = 0.0;
      hi_[0] = hi_[1] = 1.0;
    }
    if (c_.print >= 4)
      out("  At  98 - IPASS = " + std::to_string(ipass_) + "  At  98 - ITRY  = " + std::to_string(itry_));
    if (!pass()) return;
    c_.thetax = thstor_[at(identf_[0])];
    c_.thetay = thstor_[at(identf_[1])];
    c_.thetaz = thstor_[at(identf_[2])];
    if (c_.print >= 2) {
      out("        ERROR           =" + num(error_));
      thetas("  FLAS3O: THETA Y X Z      =");
      out("  CONS(1:3)                =" + num(cons_[0]) + " " + num(cons_[1]) + " " + num(cons_[2]));
      out("      ITRY =" + std::to_string(itry_));
    }
    const std::span<const double> r2 = c_.kxy, r3 = c_.kzy;
    if (itry_ == 3) {
      const auto edge = [](double a) { return a <= 2e-4 || a >= 0.9998; };
      if (ipass_ == 1 && (edge(angle_[0]) || edge(angle_[1]))) {
        ipass_ = 2;
        fresh = false;
        continue;
      }
      const auto eq2 = [&](std::size_t i) { return r2[i]; };
      const auto eq3 = [&](std::size_t i) { return r3[i]; };
      const auto eq23 = [&](std::size_t i) { return r2[i] / r3[i]; };
      if ((unity(c_.nc, c_.feed, false, eq2) && c_.thetax > 0.0 && c_.thetay > 0.0) ||
          (unity(c_.nc, c_.feed, false, eq3) && c_.thetay > 0.0 && c_.thetaz > 0.0) ||
          (unity(c_.nc, c_.feed, false, eq23) && c_.thetaz > 0.0 && c_.thetax > 0.0))
        error_ = 1.0;
      if (error_ < kExact) break;
      eliminate();
      fresh = true;
      continue;
    }
    if (unity(c_.nc, c_.feed, true, [&](std::size_t i) { return r2[i]; })) error_ = 1.0;
    if (error_ >= kExact) single();
    break;
  }
  std::copy_n(c_.k1.begin(), n_, c_.kxy.begin());
  std::copy_n(c_.k2.begin(), n_, c_.kzy.begin());
}

void Split::leave() const {
  if (c_.print > 0)
    out(" Leaving FLAS3O - IERR=" + std::to_string(c_.ierr) + " ITER=" + std::to_string(iter_) +
        "  DKMAX = " + num(dkmax_));
  if (c_.print >= 2) {
    thetas("  FLAS3O: THETA Y X Z      =");
    out("        ERROR           =" + num(error_));
  }
}

}  // namespace

void FLAS3O(const Fl3Call& c) {
  if (c.print > 0) platform::write_record(c.unit, " ENTERED FLAS3O");
  c.ierr = 0;
  Split s(c);
  s.run();
  s.leave();
}

}  // namespace isoflash
