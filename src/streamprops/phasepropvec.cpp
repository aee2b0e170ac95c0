// The phase value vectors of an evaluated stream and the tray entropies.
#include "streamprops/phasepropvec.h"

#include <algorithm>
#include <vector>

#include "access/coltables.h"
#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flstream.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/workhead.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"

namespace streamprops {

namespace {

// Real k of the current stream, which is why PHASEPROPVEC makes its stream current before calling
// this.
double r(int k) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[0]} + k); }
double conv(double x, int32_t cls) { return accessif::UOMCONVERT(x, cls, 1, 5); }
bool zero(double x) { return datamgr::FUZZYCMP(x, 0.0) == 0; }

// Entries beyond the end of the vector are dropped, so a caller may pass a shorter one.
void put(std::span<double> v, int32_t k, double x) {
  if (k >= 1 && k <= static_cast<int32_t>(v.size())) v[static_cast<std::size_t>(k - 1)] = x;
}

}  // namespace

void PHASEPROPVEC(int32_t stream, std::span<double> vap, std::span<double> liq, int32_t& status) {
  status = 0;
  if (stream <= 0 || stream > simdb::ISRNOS()) {
    status = 1;
    return;
  }
  simdb::SRSET(stream, 0);
  if (!propmethods::selectexisting(flashdrv::iwd(20))) {
    status = 1;  // the database holds no method set for the stream
    return;
  }
  SRPROP(111111111, stream, 99, 0, status);
  if (status > 0) return;
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  // Free water counts only when the method set has a water position and both the water entry of
  // the composition and the water fraction exceed 5e-8.
  const bool wet = fw > 0 && datamgr::dw(int64_t{simdb::srcurrent(2).real[1]} + fw) > 5e-8 && r(14) > 5e-8;
  // Both readers take the water-including blocks, to match the liquid flow below, which includes
  // the free water.
  const auto v = [](int32_t k) { return phasevalue(kRecWet, 1, k); };
  const auto l = [](int32_t k) { return phasevalue(kRecWet, 2, k); };
  if (r(19) > 5e-8) {
    const double fv = r(11) * r(19);
    put(vap, 12, conv(fv, 31) * v(5));
    put(vap, 13, v(5));
    put(vap, 19, conv(r(20) / 1000.0, 28));
    // Mass over density; a zero density gives a zero volume rate instead of a division by 0.
    put(vap, 36, zero(v(12)) ? 0.0 : conv(v(5) * fv / v(12), 17) / (1000.0 * conv(1.0, 8)));
    put(vap, 37, 1000.0 * conv(v(12), 20));
    put(vap, 39, conv(simdb::WORKHEAD.stdmolvol * fv / 1000.0, 34));
    put(vap, 54, conv(v(14), 40));
    put(vap, 55, conv(v(13), 35));
  }
  if (r(25) > 5e-8 || wet) {
    const double fl = (r(25) + r(14)) * r(11);
    const double lt = r(25) + r(14);
    // Mean enthalpy of hydrocarbon liquid and water, weighted by their fractions: 0.3 at -200 and
    // 0.1 at -280 give -88 / 0.4 = -220.
    const double h = lt > 0.0 ? (r(25) * r(26) + r(14) * r(15)) / lt : 0.0;
    const double mass = conv(fl, 31) * l(5), rho = conv(l(12), 19);
    put(liq, 12, mass);
    put(liq, 13, l(5));
    put(liq, 14, zero(l(11)) ? 0.0 : conv(l(5) * fl / l(11), 33));
    // Goes from set 1 back to the specific-gravity unit of the component data, the reverse of the
    // conversion in PHASEMIXPROPS, and not to set 5 like its neighbours.
    put(liq, 16, accessif::UOMCONVERT(l(11), 21, 1, datamgr::supsysword(datamgr::kSupSgCode)));
    put(liq, 19, conv(h / 1000.0, 28));
    // Mass and density are already converted here, so their quotient needs no conversion of its
    // own.
    put(liq, 36, zero(rho) ? 0.0 : mass / rho);
    put(liq, 37, rho);
    put(liq, 51, conv(l(15), 42));
    put(liq, 52, conv(l(14), 40));
    put(liq, 53, conv(l(13), 35));
  }
}

void TRAYENTROPY(int32_t phase, std::span<const int32_t> sets, std::span<const double> t, std::span<const double> p,
                 std::span<const double> comps, std::span<double> s, int32_t& status) {
  status = 0;
  // Cleared before any tray is tried, so that an early return leaves zeros from the failing tray
  // on.
  std::fill(s.begin(), s.end(), 0.0);
  const std::size_t nt = std::min({s.size(), sets.size(), t.size(), p.size()});
  const int32_t nc = simdb::probdim(phase == 1 ? simdb::kPdVapourCount : simdb::kPdLiquidCount);
  // The compositions lie tray after tray and the row length is inferred from the size: 60 values
  // for 5 trays make rows of 12, of which the first nc are used. A wrongly sized comps therefore
  // shifts every tray after the first.
  const std::size_t stride = nt > 0 ? comps.size() / nt : 0;
  for (std::size_t i = 0; i < nt; ++i) {
    // Each tray may name another method set, so the set is selected before the entropy method is
    // looked up and checked.
    if (!propmethods::selectexisting(sets[i])) {
      status = 1;
      return;
    }
    const int32_t pos = phase == 1 ? propmethods::kPosVapEntr : propmethods::kPosLiqEntr;
    const flashdrv::Phases asked = phase == 1 ? flashdrv::Phases::Vapour : flashdrv::Phases::Liquid;
    // The last test refuses a component count longer than a row, which would read into the next
    // tray or past the end.
    if (propmethods::methlist(pos) <= 0 || !flashdrv::ENTROPYREADY(asked) || static_cast<std::size_t>(nc) > stride) {
      status = 1;
      return;
    }
    std::vector<double> x(comps.begin() + static_cast<std::ptrdiff_t>(i * stride),
                          comps.begin() + static_cast<std::ptrdiff_t>(i * stride + static_cast<std::size_t>(nc)));
    double si = 0, dsdt = 0, z = 0;
    int32_t st = 0;
    if (phase == 1) {
      propmethods::VAPENTROPY(nc, t[i], p[i], x, si, dsdt, z, 0, 0, st);
    } else {
      std::vector<int32_t> kinds(static_cast<std::size_t>(nc), 0);
      propmethods::LIQENTROPY(nc, t[i], p[i], x, si, dsdt, z, 0, 0, kinds, st);
    }
    // Only status 1 stops the run; with other values the entropy is kept.
    if (st == 1) {
      status = 1;
      return;
    }
    s[i] = si;
  }
}

}  // namespace streamprops
