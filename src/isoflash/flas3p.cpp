// FLAS3P: the vapour-liquid-liquid flash: the two-phase pass that watches
// for a second liquid, the estimate from two splits, the least-squares
// stage, the theta loop, the settling of three phases, the closing loops of
// one- and two-phase regions and the restarts from a trial phase below a
// one- or two-phase answer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "numerics/vecnormchk.h"
#include "isoflash/fl3phase.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flanswer.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flalgos.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "isoflash/rrsolve.h"
#include "kvalfug/kwork.h"
#include "kvalfug/twoliq.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The flash work vectors of the seventeen work arguments, in their order
// (FLASHWKPTR words).
constexpr int kWords[17] = {7, 8, 10, 9, 11, 14, 12, 13, 15, 16, 1, 2, 3, 4, 5, 6, 17};
constexpr int32_t kLoopLimit = 100;
// Three phases settle until ln K changes by less than kSettled in a pass:
// where the feed crosses the three-phase region within a few hundredths of
// a kelvin, the amounts move by the band's whole width for a change of ln
// K of some 1e-4, and the theta loop's own test stops well short of that.
constexpr double kSettled = 1e-10;
constexpr int32_t kSettlePasses = 500;
constexpr double kSame = 1e-6;  // two liquids no further apart in any mole fraction are one
constexpr int32_t kThetaPasses = 99;  // FLASH3's IERR at its outer-pass limit

// The work vectors of one call, copied from the flash work arrays and back.
struct Work {
  std::vector<double> store;
  std::size_t n;
  explicit Work(std::size_t nc) : store(17 * nc), n(nc) {
    for (int j = 0; j < 17; ++j) FLWKGET(kWords[j], v(43 + j));
  }
  ~Work() {
    for (int j = 0; j < 17; ++j) FLWKPUT(kWords[j], v(43 + j));
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  // Work argument k (43 to 59).
  std::span<double> v(int k) { return std::span<double>(store).subspan(static_cast<std::size_t>(k - 43) * n, n); }
};

class Flash3 {
 public:
  Flash3(TpFlashArgs& a, int32_t threshold)
      : a_(a), n_(static_cast<std::size_t>(a.ncomp)), threshold_(threshold), w_(n_) {}
  void run();

 private:
  void out(const std::string& text) const { platform::write_record(a_.unit, "FLAS3P-" + text); }
  void table(const std::string& head, std::initializer_list<std::span<const double>> cols) const;
  void phases() const {
    table(" COMP       VAPOR      TOTLIQ        LIQ1        LIQ2",
          {a_.y, a_.x, kvalfug::TWOLIQREC.x1, kvalfug::TWOLIQREC.x2});
  }
  void thetas() const {
    out(" THETAY X Z=" + flnum(thetay_) + " " + flnum(thetax_) + " " + flnum(thetaz_));
  }
  Fl3Call call(std::span<double> k1, std::span<double> k2) {
    return {.nc = a_.ncomp, .feed = w_.v(43), .y = w_.v(54), .x = w_.v(53), .z = w_.v(55), .kxy = w_.v(44),
            .kzy = w_.v(45), .thetay = thetay_, .thetax = thetax_, .thetaz = thetaz_, .t = a_.t, .p = a_.p,
            .flags = a_.flags, .prev1 = w_.v(46), .prev2 = w_.v(47), .k1 = k1, .k2 = k2, .ifixlw = a_.ifixlw,
            .ftotlq = a_.ftotlq, .kpass = a_.kpass, .ierr = ierr_, .print = a_.print, .unit = a_.unit,
            .threshold = threshold_};
  }
  double dkmax(std::span<const double> now, std::span<const double> before) const;
  void vapourwork(std::span<const double> y) const;
  void estimate();
  bool stable(bool vapour, std::span<const double> k, double tol) const;
  bool settle(int32_t& region, bool ahead);
  bool onephase(int32_t region, bool& splits);
  bool twophase(int32_t region);
  void threephase();
  bool close(int32_t& region, bool theta = true);
  std::vector<Fl3Phase> answer(int32_t region) const;
  bool plane(int32_t region, Fl3Plane& pl) const;
  bool restart(const Fl3Plane& pl, const Fl3Phase* trial, int32_t& region);
  bool tested(int32_t& region);
  bool schemesettled();
  bool rescue(int32_t& region);

  TpFlashArgs& a_;
  const std::size_t n_;
  const int32_t threshold_;
  Work w_;
  double thetay_ = 0.0, thetax_ = 0.0, thetaz_ = 0.0;
  int32_t ierr_ = 0;
  // The estimate's compositions (X, Y, Z) and fractions (Y, X, Z).
  std::vector<double> estimate_;
  double estimated_[3] = {0.0, 0.0, 0.0};
};

void Flash3::table(const std::string& head, std::initializer_list<std::span<const double>> cols) const {
  out(head);
  for (std::size_t i = 0; i < n_; ++i) {
    if (!(a_.z[i] > 0.0)) continue;
    std::string line;
    char num[40];
    std::snprintf(num, sizeof num, "%5zu", i + 1);
    line = num;
    for (std::span<const double> c : cols) {
      std::snprintf(num, sizeof num, " %11.4E", i < c.size() ? c[i] : 0.0);
      line += num;
    }
    out(line);
  }
}

// The largest relative K change over the components above the feed
// threshold (FLASHTOL entry 5 / 10).
double Flash3::dkmax(std::span<const double> now, std::span<const double> before) const {
  const double present = simdb::flashtol(5) / 10.0;
  double d = 0.0;
  for (std::size_t i = 0; i < n_; ++i)
    if (a_.z[i] > present) d = std::max(d, std::fabs(now[i] - before[i]) / now[i]);
  return d;
}

// The vapour composition into the thermodynamic work vector that holds it.
void Flash3::vapourwork(std::span<const double> y) const {
  const propmethods::RealVec v = kvalfug::kwork(kvalfug::kKvCompY);
  for (std::size_t i = 0; i < n_ && i < v.size(); ++i) v.set(i, y[i]);
}

// The estimate from two splits: the feed by the K-values of the two-phase
// pass into vapour and liquid, that liquid by the distribution
// coefficients into the two liquids.
void Flash3::estimate() {
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::span<double> feed = w_.v(43), k = w_.v(48);
  // The stages balance the phases against a feed summing to 1: a feed read
  // from single-precision amounts misses 1 by some 1e-8, and its residuals
  // could then never reach the exactness the least-squares stage asks of a
  // split, so that every split would collapse to one phase.
  std::copy_n(a_.z.begin(), n_, feed.begin());
  numerics::VECNORMCHK(a_.ncomp, feed);
  for (std::size_t i = 0; i < n_; ++i) k[i] = std::max(a_.k[i], 1e-12);
  double v1 = 0.0, v2 = 0.0;
  int32_t iter = 0, status = 0;
  FLASHK(a_.ncomp, feed, k, 1e-12, w_.v(49), w_.v(51), v1, iter, status);
  for (std::size_t i = 0; i < n_; ++i) k[i] = std::max(1.0 / r.s1[i], 1e-12);
  FLASHK(a_.ncomp, w_.v(49), k, 1e-12, w_.v(50), w_.v(52), v2, iter, status);
  for (std::size_t i = 0; i < n_; ++i) {
    a_.y[i] = w_.v(51)[i];
    a_.x[i] = w_.v(49)[i];
    r.x1[i] = w_.v(50)[i];
    r.x2[i] = w_.v(52)[i];
    w_.v(54)[i] = w_.v(51)[i];
    w_.v(53)[i] = w_.v(50)[i];
    w_.v(55)[i] = w_.v(52)[i];
    a_.flags[i] = a_.z[i] > 0.0 ? 1 : 0;
  }
  vapourwork(a_.y);
  a_.fvapor = v1;
  a_.fliqhc = 1.0 - v1;
  mpfrc1() = v2;
  mpfrc2() = 1.0 - v2;
  thetay_ = v1;
  thetax_ = (1.0 - v1) * v2;
  thetaz_ = (1.0 - v1) - thetax_;
  estimate_.clear();
  for (int k : {53, 54, 55}) estimate_.insert(estimate_.end(), w_.v(k).begin(), w_.v(k).end());
  estimated_[0] = thetay_;
  estimated_[1] = thetax_;
  estimated_[2] = thetaz_;
  if (a_.print >= 2) phases();
  if (a_.print > 0) {
    out(" BEFORE FLAS3O");
    out(" FV L1 L2=" + flnum(a_.fvapor) + " " + flnum(mpfrc1()) + " " + flnum(mpfrc2()));
    thetas();
  }
}

// Three phases: the liquids reported together, their shares and the
// stream's two-liquid data from the theta loop's answer.
void Flash3::threephase() {
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::span<const double> x = w_.v(53), z = w_.v(55), kxy = w_.v(44), kzy = w_.v(45);
  const double liquid = 1.0 - thetay_;
  a_.fvapor = thetay_;
  a_.fliqhc = a_.ftotlq = liquid;
  mpfrc1() = thetax_ / liquid;
  mpfrc2() = thetaz_ / liquid;
  for (std::size_t i = 0; i < n_; ++i) {
    r.x1[i] = x[i];
    r.x2[i] = z[i];
    a_.x[i] = (thetax_ * x[i] + thetaz_ * z[i]) / liquid;
    a_.k[i] = liquid / (thetax_ / kxy[i] + thetaz_ / kzy[i]);
    r.k1[i] = kxy[i];
    r.k2[i] = kzy[i];
    // Liquid 1 over liquid 2, as the distribution coefficients are everywhere.
    r.s1[i] = kzy[i] / kxy[i];
  }
  vapourwork(a_.y);
}

// A result without two liquids: the stream's record holds no split (its
// compositions missing, the shares -1), as the two-liquid K-value route
// leaves it, so that no later K-value call starts from liquids that are
// not in equilibrium.
void nosplit() {
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::fill(r.x1.begin(), r.x1.end(), -1.5e35);
  std::fill(r.x2.begin(), r.x2.end(), -1.5e35);
  mpfrc1() = mpfrc2() = -1.0;
}

// A one-phase answer with its K-values converged at the feed holds only
// when the incipient phase does not sum above 1: a liquid above its bubble
// point (sum of z K) or a vapour below its dew point (sum of z / K) is not
// one phase. The least-squares stage can end at such a phase when its
// two-phase problem stops at a minimum of the residuals that is no split.
bool Flash3::stable(bool vapour, std::span<const double> k, double tol) const {
  double s = 0.0;
  for (std::size_t i = 0; i < n_; ++i)
    if (a_.z[i] > 0.0) s += vapour ? a_.z[i] / k[i] : a_.z[i] * k[i];
  if (s <= 1.0 + tol) return true;
  if (a_.print > 0) out(" ONE PHASE NOT STABLE - SUM=" + flnum(s));
  return false;
}

// One phase: its K-values converged at the feed, the missing phases
// incipient; splits when they converged but the phase is not stable.
bool Flash3::onephase(int32_t region, bool& splits) {
  const std::span<double> k = w_.v(48), old = w_.v(46);
  const double tol = simdb::flashtol(5) / 10.0;
  nosplit();
  const bool vapour = region == kRegionY;
  if (vapour) {
    a_.fvapor = 1.0;
    a_.fliqhc = 0.0;
    std::copy_n(a_.z.begin(), n_, a_.y.begin());
    std::fill_n(k.begin(), n_, 1.0);
    std::copy_n(a_.z.begin(), n_, a_.x.begin());
  } else {
    a_.fvapor = 0.0;
    a_.fliqhc = 1.0;
    std::copy_n((region == kRegionX ? w_.v(44) : w_.v(45)).begin(), n_, k.begin());
    std::copy_n(a_.z.begin(), n_, a_.x.begin());
    for (std::size_t i = 0; i < n_; ++i) a_.y[i] = a_.z[i] * k[i];
  }
  a_.ftotlq = a_.fliqhc;
  numerics::VECNORMCHK(a_.ncomp, a_.x);
  numerics::VECNORMCHK(a_.ncomp, a_.y);
  for (int32_t pass = 1;; ++pass) {
    std::copy_n(k.begin(), n_, old.begin());
    const int32_t option = pass == 1 ? 12 : vapour ? 1012 : 112;
    if (FL3K.kcalc1(a_.ncomp, a_.y, a_.x, k, a_.t, a_.p, option, a_.flags, a_.kpass) > 0) return false;
    const double d = dkmax(k, old);
    if (a_.print >= 2) out(" ITERKV=" + std::to_string(pass) + " DKMAX=" + flnum(d));
    if (d < tol) {
      splits = !stable(vapour, k, tol);
      if (splits) return false;
      std::copy_n(k.begin(), n_, a_.k.begin());
      return true;
    }
    if (pass > kLoopLimit) {
      FL3WARN("FLAS3P - KVALUES FOR ALL VAPOR DID NOT CONVERGE", a_.print, a_.unit, "** WARNING **", 48);
      return false;
    }
    const std::span<double> other = vapour ? a_.x : a_.y;
    for (std::size_t i = 0; i < n_; ++i) {
      const double v = vapour ? a_.z[i] / k[i] : a_.z[i] * k[i];
      other[i] = pass >= 6 ? 0.5 * (v + other[i]) : v;
    }
    numerics::VECNORMCHK(a_.ncomp, other);
  }
}

// Two phases: vapour and one liquid, or the two liquids with an incipient
// vapour, by successive substitution around the split of the feed.
bool Flash3::twophase(int32_t region) {
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::span<double> k = w_.v(48), old = w_.v(46), kxy = w_.v(44), kzy = w_.v(45), overall = w_.v(57);
  const double tol = simdb::flashtol(5) / 10.0;
  const bool liquids = region == kRegionXZ;
  if (a_.print >= 2)
    table(" COMP   YD= VAPOR    XD= LIQ1    ZD= LIQ2", {w_.v(54), w_.v(53), w_.v(55)});
  for (std::size_t i = 0; i < n_; ++i) {
    if (!liquids) {
      k[i] = region == kRegionYX ? kxy[i] : kzy[i];
      continue;
    }
    k[i] = kzy[i] / kxy[i];
    a_.k[i] = kxy[i] * kzy[i] / (thetaz_ * kxy[i] + thetax_ * kzy[i]);
    a_.y[i] = a_.k[i] * a_.z[i];
  }
  if (a_.print >= 2) table(" COMP XKD= KVALUE", {k});
  double v = 0.0, d = 0.0;
  for (int32_t pass = 1;; ++pass) {
    int32_t iter = 0, status = 0;
    FLASHK(a_.ncomp, w_.v(43), k, 1e-12, w_.v(50), w_.v(51), v, iter, status);
    // Status 1: every K-value within 0.01 of 1, the two phases the feed
    // itself at an arbitrary fraction; that is no split, and as a failure
    // the flash goes to the general one.
    if (status == 4 || status == 1) {
      if (a_.print > 0) out(status == 4 ? " FLASHK FAILED" : " FLASHK - NO SPLIT, K-VALUES ALL NEAR 1");
      return false;
    }
    std::copy_n(k.begin(), n_, old.begin());
    std::copy_n(w_.v(50).begin(), n_, w_.v(53).begin());
    std::copy_n(w_.v(51).begin(), n_, w_.v(54).begin());
    numerics::VECNORMCHK(a_.ncomp, w_.v(53));
    numerics::VECNORMCHK(a_.ncomp, w_.v(54));
    const Fl3K& kc = FL3K;
    if (!liquids) {
      if (kc.kcalc1(a_.ncomp, w_.v(54), w_.v(53), k, a_.t, a_.p, 12, a_.flags, a_.kpass) > 0) return false;
    } else {
      // The vapour side of the first evaluation serves the second.
      numerics::VECNORMCHK(a_.ncomp, a_.y);
      if (kc.kcalc1(a_.ncomp, a_.y, w_.v(51), kxy, a_.t, a_.p, 12, a_.flags, a_.kpass) > 0) return false;
      kc.lnphil(a_.ncomp, r.l1);
      if (kc.kcalc1(a_.ncomp, a_.y, w_.v(50), kzy, a_.t, a_.p, 1012, a_.flags, a_.kpass) > 0) return false;
      kc.lnphil(a_.ncomp, r.l2);
      for (std::size_t i = 0; i < n_; ++i) {
        k[i] = kzy[i] / kxy[i];
        overall[i] = kxy[i] * kzy[i] / ((1.0 - v) * kxy[i] + v * kzy[i]);
        a_.y[i] = overall[i] * a_.z[i];
      }
    }
    d = dkmax(k, old);
    if (a_.print >= 2)
      out(" ITERK=" + std::to_string(pass) + " IRITER=" + std::to_string(iter) + " TETA=" + flnum(v) +
          " DKMAX=" + flnum(d));
    if (d < tol) break;
    if (pass >= kLoopLimit) return false;
  }
  if (a_.print > 0) {
    out(" SOLVED - TWO PHASES - IPHTYP=" + std::to_string(region));
    out(" DKMAX=" + flnum(d));
  }
  if (liquids) {
    for (std::size_t i = 0; i < n_; ++i) {
      a_.x[i] = a_.z[i];
      r.x1[i] = w_.v(51)[i];
      r.x2[i] = w_.v(50)[i];
      r.s1[i] = old[i];
      r.k1[i] = kxy[i];
      r.k2[i] = kzy[i];
      k[i] = overall[i];
      // The K-values of the vapour over the whole liquid at the answer.
      a_.k[i] = overall[i];
    }
    vapourwork(a_.y);
    const bool inside = v >= 0.0 && v <= 1.0;
    mpfrc1() = inside ? v : -1.0;
    mpfrc2() = inside ? 1.0 - v : -1.0;
    a_.fvapor = 0.0;
    a_.fliqhc = a_.ftotlq = 1.0;
    return true;
  }
  a_.fvapor = v;
  if (v >= 1.0) {
    a_.fvapor = 1.0;
    std::copy_n(a_.z.begin(), n_, a_.y.begin());
    for (std::size_t i = 0; i < n_; ++i) a_.x[i] = old[i] > 0.0 ? a_.z[i] / old[i] : 0.0;
    numerics::VECNORMCHK(a_.ncomp, a_.x);
  } else if (v > 0.0) {
    std::copy_n(w_.v(51).begin(), n_, a_.y.begin());
    std::copy_n(w_.v(50).begin(), n_, a_.x.begin());
  } else {
    // The incipient vapour z K, normalised as the one-phase answers have it.
    a_.fvapor = 0.0;
    for (std::size_t i = 0; i < n_; ++i) a_.y[i] = a_.z[i] * old[i];
    numerics::VECNORMCHK(a_.ncomp, a_.y);
    std::copy_n(a_.z.begin(), n_, a_.x.begin());
  }
  std::copy_n(old.begin(), n_, a_.k.begin());
  a_.fliqhc = a_.ftotlq = 1.0 - a_.fvapor;
  nosplit();
  return true;
}

// Three phases settled (FL3SETTLE) from the compositions and fractions in
// hand, then their region: a phase may go on the way, and two liquids that
// end as one are one. After the theta loop the three phases are near the
// answer, and a slow substitution steps over its slow mode (ahead); the
// estimate's phases settle plainly (there a phase may still be on its way
// out, where a step over would carry it on past the answer).
bool Flash3::settle(int32_t& region, bool ahead) {
  FL3SETTLE(call(w_.v(57), w_.v(58)), kSettled, kSettlePasses, ahead);
  if (a_.print > 0) {
    out(" AFTER FL3SETTLE - IERR=" + std::to_string(ierr_));
    thetas();
  }
  if (ierr_ != 0) return false;
  double apart = 0.0;
  for (std::size_t i = 0; i < n_; ++i) apart = std::max(apart, std::fabs(w_.v(53)[i] - w_.v(55)[i]));
  if (apart < kSame) {
    thetax_ += thetaz_;
    thetaz_ = 0.0;
  }
  FLS3RG(a_.unit, a_.print, thetax_, thetay_, thetaz_, region);
  return true;
}

// From the region of the least-squares stage (or of a restart) to the
// answer: the theta loop when three phases (unless theta is false), then
// three phases settled, then the closing step of the region they give. The
// theta loop stops on its K change; one that runs out of outer passes
// goes on to the settling from where it stopped (near the top of a
// condensate's envelope its substitution gains little in a pass, and its
// three phases are those of the answer); three phases left out of
// equilibrium (FL3APART) fail the flash.
bool Flash3::close(int32_t& region, bool theta) {
  if (region == kRegionYXZ && theta) {
    FLASH3(call(w_.v(57), w_.v(58)));
    if (a_.print > 0) {
      out(" AFTER FLASH3 - IERR=" + std::to_string(ierr_));
      thetas();
    }
    if (ierr_ != 0 && ierr_ != kThetaPasses) return false;
    FLS3RG(a_.unit, a_.print, thetax_, thetay_, thetaz_, region);
  }
  if (region == kRegionYXZ && !settle(region, theta)) return false;
  if (region == kRegionYXZ) {
    const double d = FL3APART(a_.ncomp, a_.z, w_.v(54), w_.v(53), w_.v(55), w_.v(56), w_.v(58), a_.t, a_.p,
                              a_.flags, a_.kpass);
    if (!(d <= kFl3Fugacity)) {
      if (a_.print > 0) out(" THREE PHASES NOT IN EQUILIBRIUM: LN F APART BY" + flnum(d));
      return false;
    }
  }
  std::copy_n(w_.v(53).begin(), n_, w_.v(50).begin());
  std::copy_n(w_.v(54).begin(), n_, w_.v(51).begin());
  std::copy_n(w_.v(55).begin(), n_, w_.v(52).begin());
  std::copy_n(w_.v(54).begin(), n_, a_.y.begin());
  if (region == kRegionYXZ) {
    threephase();
    return true;
  }
  if (region == kRegionY || region == kRegionX || region == kRegionZ) {
    bool splits = false;
    if (onephase(region, splits)) return true;
    if (!splits) return false;
    // A phase whose incipient phase sums above 1 splits: its converged
    // K-values start the loop of the phase with its incipient one (the
    // least-squares stage can end at a vapour just below its dew point,
    // as water / benzene does some 0.3 K above its three-phase point).
    std::copy_n(w_.v(48).begin(), n_, (region == kRegionZ ? w_.v(45) : w_.v(44)).begin());
    region = region == kRegionZ ? kRegionYZ : kRegionYX;
    if (a_.print > 0) out(" ONE PHASE SPLITS - IPHTYP=" + std::to_string(region));
  }
  return twophase(region);
}

// The phases of the answer of a region (compositions, routes, fractions);
// none for two liquids whose split fell outside the feed.
std::vector<Fl3Phase> Flash3::answer(int32_t region) const {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const auto vec = [&](std::span<const double> v) { return std::vector<double>(v.begin(), v.begin() + n_); };
  const std::vector<double> z = vec(a_.z);
  switch (region) {
    case kRegionYXZ:
      return {{vec(a_.y), false, thetay_}, {vec(r.x1), true, thetax_}, {vec(r.x2), true, thetaz_}};
    case kRegionXZ:
      if (!(mpfrc1() > 0.0 && mpfrc2() > 0.0)) return {};
      return {{vec(r.x1), true, mpfrc1()}, {vec(r.x2), true, mpfrc2()}};
    case kRegionYX:
    case kRegionYZ:
      if (a_.fvapor > 0.0 && a_.fvapor < 1.0)
        return {{vec(a_.y), false, a_.fvapor}, {vec(a_.x), true, 1.0 - a_.fvapor}};
      return {{z, !(a_.fvapor > 0.0), 1.0}};
    default:
      return {{z, region != kRegionY, 1.0}};
  }
}

// The tangent plane of the answer of a region: its vapour, else its
// incipient vapour, against its first liquid, else its incipient liquid;
// false when there is none to test or its evaluation failed.
bool Flash3::plane(int32_t region, Fl3Plane& pl) const {
  pl.phases = answer(region);
  if (pl.phases.empty()) return false;
  pl.y.assign(a_.y.begin(), a_.y.begin() + n_);
  pl.x.assign(a_.x.begin(), a_.x.begin() + n_);
  pl.vapour = false;
  bool liquid = false;
  for (const Fl3Phase& ph : pl.phases) {
    if (!ph.liquid) pl.y = ph.w;
    if (ph.liquid && !liquid) pl.x = ph.w;
    pl.vapour = pl.vapour || !ph.liquid;
    liquid = liquid || ph.liquid;
  }
  for (std::vector<double>* v : {&pl.y, &pl.x}) {
    for (double& e : *v) e = std::max(e, 0.0);
    numerics::VECNORMCHK(a_.ncomp, *v);
  }
  return FL3PLANE(pl);
}

// The estimate of a restart from the answer's phases and the trial below
// their plane (without one, the answer's phases alone), the trial taking
// a tenth of the feed: the vapour (a vapour-route trial, else the
// answer's) and the liquids (the answer's, then the trial). A vapour trial below a vapour answer finds it denser
// than a vapour: one root at the feed (methane, n-pentane, water and
// n-octane at 425 K and 10 MPa), which then starts a liquid. Two phases go to the closing loop of their region with the
// ratios of their compositions (the incipient vapour beside two liquids),
// three to the theta loop. False when the trial finds no place: a third
// liquid, or a second vapour beside two liquids.
bool Flash3::restart(const Fl3Plane& pl, const Fl3Phase* trial, int32_t& region) {
  constexpr double kTrialShare = 0.1;
  const Fl3Phase* vapour = trial && !trial->liquid ? trial : nullptr;
  std::vector<const Fl3Phase*> liquids;
  for (const Fl3Phase* ph : {&pl.phases[0], pl.phases.size() > 1 ? &pl.phases[1] : nullptr, trial})
    if (ph && ph != vapour) (ph->liquid || vapour ? liquids.push_back(ph) : void(vapour = ph));
  if (liquids.size() > 2) return false;
  const auto share = [&](const Fl3Phase* ph) {
    return !ph ? 0.0 : ph == trial ? kTrialShare : (trial ? 1.0 - kTrialShare : 1.0) * ph->fraction;
  };
  const Fl3Phase* z = liquids.size() > 1 ? liquids[1] : nullptr;
  thetay_ = share(vapour);
  thetax_ = share(liquids[0]);
  thetaz_ = share(z);
  for (std::size_t i = 0; i < n_; ++i) {
    w_.v(54)[i] = vapour ? vapour->w[i] : pl.y[i];
    w_.v(53)[i] = liquids[0]->w[i];
    w_.v(55)[i] = z ? z->w[i] : 0.0;
    w_.v(44)[i] = w_.v(53)[i] > 0.0 ? w_.v(54)[i] / w_.v(53)[i] : 1.0;
    w_.v(45)[i] = w_.v(55)[i] > 0.0 ? w_.v(54)[i] / w_.v(55)[i] : 1.0;
  }
  region = vapour && z ? kRegionYXZ : vapour ? kRegionYX : kRegionXZ;
  if (a_.print > 0) {
    out(" RESTART FROM THE TRIAL PHASE - IPHTYP=" + std::to_string(region));
    thetas();
  }
  return true;
}

// An answer stands when no trial phase lies below its tangent plane. Else
// a one- or two-phase answer starts the stages again from its phases and
// the trial, at most twice (one phase, two, three); each new answer must
// lie below the one before in Gibbs energy (the sum of each phase's
// fraction times its distance from that answer's plane below 0, however
// little: next to a dew point beside the three-phase band the vapour's
// two answers, with one liquid or the other, lie some 1e-8 apart) and is
// tested in turn (two liquids settled as three phases are, with the
// vapour held at 0, before their closing loop). Three phases with a trial
// below their plane have no place for it: the flash fails. An answer that
// cannot be tested is kept.
bool Flash3::tested(int32_t& region) {
  constexpr int32_t kRestarts = 2;
  for (int32_t restarts = 0;; ++restarts) {
    Fl3Plane pl{.nc = a_.ncomp, .feed = w_.v(43), .t = a_.t, .p = a_.p, .flags = a_.flags, .kpass = a_.kpass};
    if (!plane(region, pl)) return true;
    Fl3Phase trial;
    if (!FL3UNSTABLE(pl, trial)) return true;
    if (a_.print > 0)
      out(" ANSWER NOT STABLE - A " + std::string(trial.liquid ? "LIQUID" : "VAPOUR") + " TRIAL LIES BELOW");
    if (region == kRegionYXZ || restarts == kRestarts) return false;
    // Two liquids whose trial, a liquid, finds no place start again from
    // their own phases. Two liquids are settled before their closing loop:
    // their substitution gains little in a pass (ratios of successive
    // changes near 1), and its own test stops it short of the split, where
    // the retest finds a trial near one of them below their plane.
    const bool liquids = region == kRegionXZ;
    if (!restart(pl, &trial, region) && !(liquids && restart(pl, nullptr, region))) return false;
    if (region == kRegionXZ && !settle(region, true)) return false;
    if (!close(region)) return false;
    double change = 0.0;
    for (const Fl3Phase& ph : answer(region)) {
      double tpd = 0.0;
      if (!FL3DISTANCE(pl, ph.w, ph.liquid, tpd)) return false;
      change += ph.fraction * tpd;
    }
    if (a_.print > 0) out(" GIBBS ENERGY CHANGE OF THE RESTART=" + flnum(change));
    if (!(change < 0.0)) return false;
  }
  return true;
}

// Where the stages found no answer, the estimate's three phases settled
// (their region then closed and tested as the stages' answer is): the
// least-squares stage can give up on three phases whose balance its
// K-values do not meet yet, and then leaves a phase out.
bool Flash3::rescue(int32_t& region) {
  if (estimate_.empty()) return false;
  if (a_.print > 0) out(" THE ESTIMATE'S THREE PHASES SETTLED");
  for (std::size_t j = 0; j < 3; ++j)
    std::copy_n(estimate_.begin() + static_cast<std::ptrdiff_t>(j * n_), n_, w_.v(53 + static_cast<int>(j)).begin());
  thetay_ = estimated_[0];
  thetax_ = estimated_[1];
  thetaz_ = estimated_[2];
  region = kRegionYXZ;
  return close(region, false) && tested(region);
}

// The scheme's answer where no second liquid formed: a vapour beside one
// liquid is what its K test (a relative change of 1e-3) left, ln f up to
// some 2e-4 apart; it stands once substitution on the set's K-values has
// settled it (ln K changing by less than kSettled in a pass) with both
// phases and no second liquid. A split that does not settle so goes on,
// from the scheme's answer, to the stages, as one beside a second liquid
// does. One phase, and a failure of the scheme, stand as the scheme left
// them.
bool Flash3::schemesettled() {
  const double absent = simdb::flashtol(8);
  if (a_.iffail != 0 || !(a_.fvapor > absent && a_.fliqhc > absent)) return true;
  const FlAnswer scheme = flkeep(a_);
  if (FLKRSPLITSETTLE(a_, kSettled, kSettlePasses) && !fltwoliquids()) return true;
  if (a_.print > 0) out(" VAPOUR AND LIQUID NOT SETTLED: THE STAGES");
  flputback(a_, scheme);
  return false;
}

void Flash3::run() {
  kvalfug::TWOLIQSIZE(n_);
  // What the failure exit puts back: the fractions, the K-values and the
  // stream's two-liquid data as they came in.
  const double ftotlq = a_.ftotlq, fvapor = a_.fvapor, fliqhc = a_.fliqhc;
  const kvalfug::TwoLiqRec record = kvalfug::TWOLIQREC;
  std::copy_n(a_.k.begin(), n_, w_.v(59).begin());

  int32_t iigo = 0;
  FLAS3B(a_, iigo);
  if (iigo == 2 && schemesettled()) return;
  a_.iffail = 0;
  if (a_.print >= 2) {
    out(" AFTER FLAS3B");
    table(" COMP      XKVALU       DCOEF", {a_.k, kvalfug::TWOLIQREC.s1});
  }
  estimate();
  int32_t region = 0;
  ierr_ = 0;
  FLAS3O(call(w_.v(56), w_.v(57)));
  if (a_.print > 0) {
    out(" AFTER FLAS3O - IERR=" + std::to_string(ierr_));
    thetas();
  }
  bool solved = ierr_ == 0;
  if (solved) {
    FLS3RG(a_.unit, a_.print, thetax_, thetay_, thetaz_, region);
    solved = close(region);
  }
  if (solved) solved = tested(region);
  if (!solved) solved = rescue(region);
  if (!solved) {
    a_.ftotlq = ftotlq;
    a_.fvapor = fvapor;
    a_.fliqhc = fliqhc;
    kvalfug::TWOLIQREC = record;
    std::copy_n(w_.v(59).begin(), n_, a_.k.begin());
    a_.iffail = 1;
  }
  if (a_.print > 0) {
    out(" IFFAIL=" + std::to_string(a_.iffail));
    out(" FV L1 L2=" + flnum(a_.fvapor) + " " + flnum(mpfrc1()) + " " + flnum(mpfrc2()));
  }
  if (a_.print >= 2) {
    phases();
    table(" COMP      XKVALU         KXY         KZY", {a_.k, w_.v(44), w_.v(45)});
  }
}

}  // namespace

void FLAS3P(TpFlashArgs& a, int32_t threshold) {
  if (a.print > 0) platform::write_record(a.unit, "ENTERED FLAS3P T=" + flnum(a.t) + " P=" + flnum(a.p));
  FLWORK(2, a.nflash);
  {
    Flash3 f(a, threshold);
    f.run();
  }
  if (a.print > 0) platform::write_record(a.unit, "LEAVING FLAS3P - IFFAIL=" + std::to_string(a.iffail));
}

}  // namespace isoflash
