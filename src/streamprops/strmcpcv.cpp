// STRMCPCV and its routes.
#include "streamprops/strmcpcv.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "access/uomconvert.h"
#include "addons/pkgcalls.h"
#include "datamgr/stdunits.h"
#include "datamgr/workarray.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmcopy.h"
#include "isoflash/gbtrace.h"
#include "propmethods/methodcodes.h"
#include "propmethods/vapdensity.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/derivprops.h"

namespace streamprops {

namespace {

// Computes the Cv of a stream's vapour on a temporary copy, so that the temperatures and pressures
// tried on the way never reach the caller's stream. STRMCPCV chooses the route by the vapenth
// method code: the user hook, one of two package calls, or the numerical step. It sets cv to
// missing first, and a route that fails leaves cv untouched, so the caller sees failure as a
// missing value.
constexpr double kMissing = -1.5e35;

using flashdrv::rv;
using flashdrv::setrv;

// Molar volume of the work stream's vapour per unit of stream rate at (T, P).
double volume(int32_t stream, double t, double p) {
  setrv(1, t);
  setrv(2, p);
  double rhod = 0, rhov = 0, dryvf = 0, vf = 0;
  int32_t st = 0;
  propmethods::VAPDENSITY(stream, rhod, rhov, dryvf, vf, st);
  // A density that is not above 0 gives the missing marker, which the v1 > 0 and v2 > 0 tests in
  // numerical then reject.
  return rhov > 0.0 ? vf / rhov : kMissing;
}

double conv(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 0); }

// The numerical step: the internal-energy change over 1 K at constant
// molar volume. cv untouched when an enthalpy or a volume failed.
void numerical(int32_t work, double& cv) {
  // Read before the first volume call, which overwrites R1 and R2.
  const double t1 = rv(1), p1 = rv(2), rate = rv(11);
  const double v1 = volume(work, t1, p1);
  int32_t st1 = 0, st2 = 0;
  setrv(1, t1);
  setrv(2, p1);
  flashdrv::FLENTHALPY(st1);
  const double h1 = rv(12);
  // With a step of exactly 1 K the energy difference is already a heat capacity and needs no
  // division.
  const double t2 = t1 + 1.0;
  // First guess from the ideal gas at constant volume: 300 K and 600 give 602 at 301 K, and a
  // first pressure step of 0.2.
  double p = p1 * t2 / t1;
  double vb = volume(work, t2, p);
  double step = (p - p1) / 10.0, d = 0.0;
  for (int it = 0; it < 20; ++it) {
    const double vc = volume(work, t2, p + step);
    if (std::fabs(vc - vb) < 1e-6) break;
    // Secant correction from the slope (vc - vb) / step: v1 = 10, vb = 10.1, vc = 10.0 and step 1
    // give d = -1, so p rises by 1 and the volume shrinks towards v1.
    d = (vb - v1) * step / (vc - vb);
    if (std::fabs(d) < 1e-6) break;
    // Keeps the pressure positive: from p = 600 one correction takes off at most 570.
    if (d > 0.95 * p) d = 0.95 * p;
    p -= d;
    while (std::fabs(d) <= std::fabs(step) && std::fabs(step) >= 1e-6) step /= 2.0;
    // The halving leaves step smaller than d (0.2 with d = 0.05 becomes 0.025) or below 1e-6,
    // where the search ends.
    if (std::fabs(step) < 1e-6) break;
    vb = volume(work, t2, p);
    if (v1 >= 100.0 ? std::fabs(vb - v1) / v1 < 1e-5 : std::fabs(vb - v1) < 1e-4) break;
  }
  // The last volume call may have left p + step in the record, so T and P are set again before the
  // enthalpy.
  setrv(1, t2);
  setrv(2, p);
  flashdrv::FLENTHALPY(st2);
  const double h2 = rv(12), v2 = vb;
  const bool trace = CVPRINTLEVEL > 0;
  const int32_t unit = datamgr::STDUNITS.trace;
  if (trace) {
    isoflash::GBLINE(unit, " T1,T2,P1,P2=%14.6e%14.6e%14.6e%14.6e", conv(t1, 1), conv(t2, 1), conv(p1, 4),
                     conv(p, 4));
    isoflash::GBLINE(unit, " DELP,PSTEP=%14.6e%14.6e", conv(step, 5), conv(d, 5));
    isoflash::GBLINE(unit, " V1,V2,HA,HB=%14.6e%14.6e%14.6e%14.6e", conv(v1 * rate, 33), conv(v2 * rate, 33),
                     conv(h1 * rate, 26), conv(h2 * rate, 26));
  }
  // Without a vapour volume (no density method) there is no value.
  if (st1 == 0 && st2 == 0 && v1 > 0.0 && v2 > 0.0) cv = (h2 - p * v2) - (h1 - p1 * v1);
  if (trace) {
    isoflash::GBLINE(unit, " P1V1,P1V2,H1,H2=%14.6e%14.6e%14.6e%14.6e", conv(p1 * v1, 28), conv(p * v2, 28),
                     conv(h1, 28), conv(h2, 28));
  }
}

std::vector<double> vapour(int32_t n) {
  std::vector<double> y(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  for (int32_t i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{simdb::srcurrent(2).real[2]} + i + 1);
  return y;
}

}  // namespace

// Does nothing, so codes 901 and 902 return the missing value that STRMCPCV set.
void CVUSERHOOK(std::span<const double>, int32_t, double, double, int32_t, double&) {}

void CVPKGDERIV(int32_t count, double t, double p, std::span<const double> y, double& cv, int32_t& status) {
  std::array<double, 1> v{kMissing};
  status = PKGDERIVCALL(t, p, y, count, "VAPOUR", "CVOL  ", v) ? 0 : 1;
  if (status == 0) cv = v[0];
}

void CVPKGCOMP(int32_t count, double t, double p, std::span<const double> y, int32_t method, int32_t option,
               double& cv, int32_t& status) {
  // Words: keywords, their length, their count, T, P (MPa), composition,
  // component count, the per-component vector, the values (three per
  // component), method and option, then the package's further words (not
  // used by this request) and the status.
  std::string keys = "COMP    CPCV    DHDT    ";
  std::vector<double> x(y.begin(), y.end()), values(3 * static_cast<std::size_t>(std::max(count, 1)), kMissing);
  std::vector<int32_t> pervec(static_cast<std::size_t>(std::max(count, 1)), 0);
  int32_t eight = 8, nkeys = 3, nc = count, pkgstatus = 0;
  double pmpa = p / 1000.0;
  std::array<int32_t, 10> spare{};
  std::array<void*, 21> w{keys.data(), &eight, &nkeys, &t, &pmpa, x.data(), &nc, pervec.data(), values.data(),
                          &method, &option};
  // Gives each unused word an address of its own, so that no pointer in the list is null.
  for (std::size_t k = 11; k < 20; ++k) w[k] = &spare[k - 11];
  w[20] = &pkgstatus;
  addons::PKGCALL(addons::PkgEntry::PKGCOMPCALL, w);
  status = pkgstatus <= -1 || pkgstatus == addons::kPkgStatusNotAvailable ? 1 : 0;
  // Uses the first two values only; a zero divisor or a value still at its missing preset leaves
  // cv as it was.
  if (status == 0 && values[0] != 0.0 && values[0] > -1e35 && values[1] > -1e35) cv = values[1] / values[0];
}

void STRMCPCV(int32_t& stream, double& cv) {
  cv = kMissing;
  const int32_t keep = stream;
  int32_t work = 0;
  flashdrv::STRMCOPY(keep, work);
  const int32_t code = propmethods::METHODCODES.vapenth.code;
  const int32_t n = simdb::probdim(simdb::kPdVapourCount);
  int32_t st = 0;
  // Codes outside the listed ranges, such as 716 to 720, take the numerical route.
  if (code == 901 || code == 902) {
    CVUSERHOOK(vapour(n), n, rv(1), rv(2), code - 900, cv);
  } else if (code >= 712 && code <= 715) {
    CVPKGDERIV(n, rv(1), rv(2), vapour(n), cv, st);
  } else if (code >= 721 && code <= 729) {
    CVPKGCOMP(n, rv(1), rv(2), vapour(n), propmethods::METHODCODES.vapenth.datapos, 0, cv, st);
  } else {
    numerical(work, cv);
  }
  simdb::SRFREE(work, 0);
  simdb::SRKILL(work);
  stream = keep;
  // Makes the caller's stream current again once the copy is gone.
  simdb::SRSET(keep, 0);
}

}  // namespace streamprops
