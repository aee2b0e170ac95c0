// LDREF60: the liquid density from the standard liquid volume at 60 F.
#include <algorithm>

#include "datamgr/textutil.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/poly2d.h"
#include "streamprops/mixgravity.h"

namespace propmethods {

namespace {

constexpr double kT60 = 288.7056;  // 60 F in K
constexpr double kPref = 101.325;

// Coefficients c[i + 4 j] of Tr^i Pr^j.
constexpr double kRef60[16] = {
    1.49592,     -1.41987,   1.77625,     -1.30284,     //
    -0.0344404,  0.233379,   -0.480569,   0.341342,     //
    0.0042176,   -0.0281059, 0.0567429,   -0.0368455,   //
    -0.00018657, 0.00122713, -0.00238691, 0.00142466};

double poly(double tr, double pr) {
  double f = 0.0;
  POLY2D(0, 0.0, 0.0, 0.0, 0.0, tr, pr, kRef60, 4, 4, f);
  return f;
}

}  // namespace

void LDREF60(double t, double p, std::span<const double> x, int32_t nc, double& rho, double& total, int32_t fwpos,
             int32_t& status) {
  status = 0;
  double tcm = 0.0, pcm = 0.0, v60 = 0.0, va = 0.0, aa = 0.0;
  streamprops::MIXGRAVITY(streamprops::kMgTc, 1, nc, fwpos, x, tcm, va, total, aa);
  streamprops::MIXGRAVITY(streamprops::kMgPc, 1, nc, fwpos, x, pcm, va, total, aa);
  streamprops::MIXGRAVITY(streamprops::kMgStdVolume, 1, nc, fwpos, x, v60, va, total, aa);
  double tr60 = 1.0, tr = 1.0, pr60 = 1.0, pr = 1.0;
  if (datamgr::FUZZYCMP(tcm, 0.0) != 0) {
    tr60 = std::min(1.0, kT60 / tcm);
    tr = std::min(1.0, t / tcm);
  }
  if (datamgr::FUZZYCMP(pcm, 0.0) != 0) {
    pr60 = kPref / pcm;
    pr = p / pcm;
  }
  if (!(v60 > 0.0)) {
    rho = -1.5e35;
    status = 1;
    return;
  }
  rho = poly(tr, pr) / (poly(tr60, pr60) * v60);
  // The polynomial is a fit: far above its pressures (reduced pressures
  // beyond about 40) it can fall to 0 and below, which is no density.
  if (!(rho > 0.0)) {
    rho = -1.5e35;
    status = 1;
  }
}

}  // namespace propmethods
