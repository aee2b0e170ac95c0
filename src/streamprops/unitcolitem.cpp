// UNITPHASEAMT and UNITCOLITEM: column items formed from the streams that
// leave the column's stages.
#include <array>

#include "simdb/srslot.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

namespace {

constexpr int32_t kMissingInt = -2111111111;

// The 43 words of a term, put back when the copy goes.
class KeptTerm {
 public:
  explicit KeptTerm(SpecTerm t) : t_(t) {
    for (int k = 1; k <= 43; ++k) w_[static_cast<std::size_t>(k - 1)] = t.w(k);
  }
  ~KeptTerm() {
    for (int k = 1; k <= 43; ++k) t_.w(k) = w_[static_cast<std::size_t>(k - 1)];
  }
  KeptTerm(const KeptTerm&) = delete;
  KeptTerm& operator=(const KeptTerm&) = delete;

 private:
  SpecTerm t_;
  std::array<int32_t, 43> w_{};
};

// Code 211 of phase word w10 at stage j in result mode r.
double amount211(int32_t item, SpecTerm t, int32_t w10, int32_t stage, int32_t mode) {
  t.w(13) = 211;
  t.w(10) = w10;
  t.w(20) = stage;
  STRMOPTNORM(t.w(11));
  double v = 0.0;
  SPEUNITSTRM(item, t, v, mode, 0, kSpecMissing);
  return v;
}

// The molar rate of the vapour leaving stage j of the unit, filled into
// the set-up stream (missing for a stage that writes none).
double stagerate(int32_t unit, int32_t stage) {
  UNITRESFRESH(unit, stage, 1, 0, 1);
  return surv(11);
}

}  // namespace

void UNITPHASEAMT(int32_t item, SpecTerm t, int32_t phase, int32_t mode, int32_t stage, double& value,
                  double param) {
  const KeptTerm kept(t);
  t.w(13) = 211;
  if (phase == 1) {
    if (t.w(10) <= 0) t.w(10) = 2;
  } else if (phase == 2) {
    t.w(10) = 1;
  } else {
    t.w(10) = kMissingInt;
  }
  t.w(20) = stage;
  STRMOPTNORM(t.w(11));
  SPEUNITSTRM(item, t, value, mode, 0, param);
}

void UNITCOLITEM(int32_t m, double& value, SpecTerm t, int32_t item) {
  const KeptTerm kept(t);
  const int32_t u = t.w(5);
  int32_t n = 0, status = 0;
  IIUGET(u, 1, 4, n, status);
  switch (m) {
    case 26:
      value = amount211(item, t, 2, n - 1, 1);
      break;
    case 27:
    case 28: {
      const double a = amount211(item, t, 1, n, 2), b = amount211(item, t, 2, n, 2);
      if (specmissing(a) || specmissing(b)) {
        value = kSpecMissing;
        break;
      }
      const double v = a + b > 0.0 ? a / (a + b) : a;
      value = m == 27 ? v : 1.0 - v;
      break;
    }
    case 29:
    case 30: {
      int32_t s = 0;
      SPECSTRMNO(s);
      if (s <= 0) {
        value = kSpecMissing;
        break;
      }
      simdb::SRSETT(s);
      const double top = stagerate(u, n);
      if (m == 30) {
        value = top;
        break;
      }
      const double below = stagerate(u, n - 1);
      value = specmissing(top) || specmissing(below) ? kSpecMissing : top - below;
      break;
    }
    default:
      break;
  }
}

}  // namespace streamprops
