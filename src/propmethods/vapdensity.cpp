// VAPDENSITY: the vapour-density dispatcher of a stream.
#include "propmethods/vapdensity.h"

#include <vector>

#include "addons/ukhsdisp.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/compnorm.h"
#include "propmethods/densadapt.h"
#include "propmethods/drycells.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;

// Word 9 of the set-up stream from a whole-vapour density that could be
// formed: P/(R T rhov), or 1.0 below 1e-7; a missing one leaves the word
// as it stands (1.0 in its place would pass for an ideal gas).
void setvapourz(const simdb::SrCurrentSet& s, double t, double p, double rhov) {
  if (rhov > -1e35) datamgr::set_dw(int64_t{s.real[0]} + 9, rhov < 1e-7 ? 1.0 : p / (kR * t * rhov));
}

// The vapour density an add-on package flash stored in the stream's
// sub-record kind 2 (value 1; values 2 and 3 are its liquid densities):
// rhov that value, status that of the read (1: the stream holds none,
// rhov stays missing). The stream is made current for the read and the
// previous current stream again after it.
void packagevapour(int32_t stream, double t, double p, double& rhov, int32_t& status) {
  const int32_t previous = simdb::srcurrent(2).number;
  if (previous != stream) {
    simdb::SRSET(stream, 10);
    simdb::SRSETT(stream);  // making it current may move its record
  }
  simdb::SRSUBIO(1, 2, 1, status);
  if (status == 0) rhov = datamgr::dw(simdb::SRPOINTERS.k2[0]);
  setvapourz(simdb::srcurrent(1), t, p, rhov);
  if (previous != stream && previous > 0) simdb::SRSET(previous, 0);
}

void vapdensity(int32_t stream, double& rhod, double& rhov, double& dryvf, double& vf, int32_t& status) {
  status = 0;
  const int32_t code = METHODCODES.vapdens.code;
  if (!(code >= 901 && code <= 915) && METHPACKAGE(code) == 0) MDVAPD();
  simdb::SRSETT(stream);
  const simdb::SrCurrentSet& s = simdb::srcurrent(1);
  auto word = [&](int k) { return datamgr::dw(int64_t{s.real[0]} + k); };

  rhod = rhov = kDensMissing;
  double rhow = kDensMissing;
  DRYCELLS.drypres = 0.0;
  dryvf = vf = 0.0;
  const int32_t nc = simdb::probdim(simdb::kPdVapourCount);
  const int32_t w = THSETHEAD.fwpos;
  std::vector<double> x(static_cast<std::size_t>(nc));
  for (int32_t i = 0; i < nc; ++i) x[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{s.real[2]} + i + 1);
  const double xw = w > 0 && w <= nc ? x[static_cast<std::size_t>(w - 1)] : 0.0;
  const double t = word(1), p = word(2);
  PMSTATECHECK("VAPDENSITY", t, p, static_cast<int32_t>(x.size()), x);
  double z = word(3) > 0.0 ? word(3) : 1.0;

  // A stream that holds a package flash's results has its stored density
  // (no water-free density).
  if (METHPACKAGE(methlist(1)) == 1) {
    vf = word(19);
    packagevapour(stream, t, p, rhov, status);
    return;
  }

  std::vector<double> y(x.size());
  std::vector<int32_t> flags(x.size());
  double total = 0.0;
  COMPNORM(nc, x, y, flags, 1, w, 1e-10, DRYCELLS.dryfrac, total);
  DRYCELLS.drypres = DRYCELLS.dryfrac * p;
  const double pm = DRYCELLS.drypres;

  if (!(DRYCELLS.dryfrac > 0.0)) {
    z = 1.0;
  } else if (code == 1 || code == 107) {
    z = 1.0;
  } else if (code == 110) {
    PAIRDENS(t, p, y, z, flags, nc, 1);
  } else if (code == 203 || code == 204 || (code >= 211 && code <= 214)) {
    int32_t unused = 0;
    CSMIXDENS(t, pm, y, z, nc, 1, code, unused);
  } else if (code >= 125 && code <= 128) {
    double unused = 0.0;
    z = HSCPHASE(code, 1, 1, nc, t, p, x, unused);
  } else if (code >= 901 && code <= 915) {
    // The user method's vapour compressibility factor.
    double zl = 0.0;
    int32_t unused = 0;
    addons::UKHSDISP(code, 9, 4, 1, nc, y, y, y, t, p, 0, zl, z, unused);
  } else if (code == 115 || code == 123) {
    double unused = 0.0;
    z = VAPVIRIAL(code, 1, nc, t, pm, y, unused, status);
  } else {
    int32_t unused = 0;
    z = EOSDENSZ(code, 1, nc, t, pm, p, y, unused);
  }

  // A compressibility factor that is not positive gives no density (status
  // 99), as a zero one does: a user method may return one, and the virial
  // vapour far beyond its densities has 1 + B P/(R T) below 0.
  if (!(z > 0.0) || datamgr::FUZZYCMP(z, 0.0) == 0) {
    status = 99;
  } else {
    rhod = pm / (kR * t * z);
  }
  if (xw > 0.0) {
    double v = 0.0, unused = 0.0;
    WPROP(kWpVolume, THSETHEAD.setopt[2], t, p, v, unused, kWpSteam, THSETHEAD.setopt[1], 0, 0, pm);
    rhow = 1.0 / v;
  }
  if (rhow > -1e35 && rhod > -1e35) {
    double sum = 0.0;
    if (rhod > 0.0) sum += (1.0 - xw) * (1.0 - xw) / rhod;
    if (rhow > 0.0) sum += xw * xw / rhow;
    if (sum > 0.0) rhov = 1.0 / sum;
    if (1.0 - xw > 0.0) rhod /= 1.0 - xw;
  } else if (rhow > -1e35) {
    rhov = rhow;
  } else {
    rhov = rhod;
  }
  vf = word(19);
  dryvf = (1.0 - xw) * vf;
  setvapourz(s, t, p, rhov);
}

}  // namespace

void VAPDENSITY(int32_t stream, double& rhod, double& rhov, double& dryvf, double& vf, int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeVAPDENSITY);
  vapdensity(stream, rhod, rhov, dryvf, vf, status);
  datamgr::TIMERLEAVE(kTimeVAPDENSITY, stamp);
}

}  // namespace propmethods
