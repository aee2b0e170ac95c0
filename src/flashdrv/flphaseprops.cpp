// FLENTHALPY and FLENTROPY: the phase properties of the current stream.
#include "flashdrv/flphaseprops.h"

#include <vector>

#include "datamgr/messages.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flkept.h"
#include "flashdrv/flstream.h"
#include "isoflash/flset.h"
#include "kvalfug/twoliq.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methcodes.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcomp.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"
#include "simdb/probdims.h"
#include "simdb/srsub.h"

namespace flashdrv {
namespace {

// Water property requests of WPROP: 2 enthalpy, 3 entropy; phase 2 liquid.
constexpr int32_t kWaterEnthalpy = 2, kWaterEntropy = 3, kWaterLiquid = 2;
// XPSVAP state of the solids.
constexpr int32_t kStateSolid = 4;

int32_t ncomp() { return simdb::probdim(simdb::kPdComponents); }

// The vectors of one evaluation (kept storage): the liquid and vapour
// compositions, the liquid routine's per-component output and the
// entropy routines' component kinds.
struct PhaseWork {
  std::vector<double> x, y, out;
  std::vector<int32_t> kinds;
};
FlKeptLevels<PhaseWork> FLPHASEWORK;

// Composition c of the stream into v.
const std::vector<double>& composition(Comp c, std::vector<double>& v) {
  v.resize(static_cast<std::size_t>(ncomp()));
  for (int32_t i = 1; i <= ncomp(); ++i) v[static_cast<std::size_t>(i - 1)] = cv(c, i);
  return v;
}

// Free water is on: the set has a free-water position.
int32_t fwpos() { return propmethods::THSETHEAD.fwpos; }

// The temperature of the phase properties: the substitute cell when the
// flash driver set one, else the stream's.
double temperature() {
  const int32_t cell = cflashctl(kCflSubstTemp);
  return cell > 0 ? datamgr::dw(cell) : rv(1);
}

// The water partial pressure (1 - x_w) P of the free water, x_w the water
// fraction of the hydrocarbon liquid. Without a hydrocarbon liquid the
// free water is at P: the liquid composition then holds no phase (a feed
// of water alone leaves x_w = 1 there, and liquid water at no pressure
// would have the entropy of steam).
double waterpressure(double p) { return rv(25) > 0.0 ? (1.0 - cv(Comp::X, fwpos())) * p : p; }

// A property of the free water at T and its partial pressure, by the water
// route the set names (its two water-property words), as the liquid
// enthalpy and the phase entropies take it.
void liquidwater(int32_t property, double t, double p, double& value, double& derivative) {
  const auto& h = propmethods::THSETHEAD;
  propmethods::WPROP(property, h.setopt[2], t, waterpressure(p), value, derivative, kWaterLiquid, h.setopt[1], 0, 0,
                     0.0);
}

// The molar value of the stream: sum / R11, or the sum when R11 is 0.
double permole(double sum) {
  const double total = rv(11);
  return numerics::FUZZYCMP(total, 0.0) == 0 ? sum : sum / total;
}

// The liquid splits: a liquid, a liquid-liquid method and a first liquid.
bool twoliquids(double lf) {
  return lf > 0.0 && isoflash::flmethcode(2) != isoflash::kNoMethod && kvalfug::TWOLIQREC.fracl1 > 0.0;
}

// The current stream's liquid sub-record is the one STRMPHPTRS points at.
bool blocksheld() {
  const int32_t s = simdb::srcurrent(2).number;
  return s != 0 && simdb::SRSUBOWNER.stream[2][0] == s;
}

// Value `entry` of liquid n's block, when the stream's blocks are held.
void setblock(int entry, int n, double v) {
  if (blocksheld()) datamgr::set_dw(propmethods::phptr(entry, n), v);
}

double fraction(int n) { return n == 1 ? kvalfug::TWOLIQREC.fracl1 : kvalfug::TWOLIQREC.fracl2; }
std::vector<double> liquid(int n) {
  const std::vector<double>& x = n == 1 ? kvalfug::TWOLIQREC.x1 : kvalfug::TWOLIQREC.x2;
  return {x.begin(), x.begin() + ncomp()};
}

// The components of the liquid calls under the method in method-set word
// `word`: all of them (NCA), but only the vapour-liquid ones (NCX) for the
// methods of those; a dissolving component in the liquid is then reported
// (message 1030001098, status 1) and left out of the call, for a client's
// set is no reason to end the run.
int32_t liquidcount(int word, int32_t& status) {
  const int32_t ncx = simdb::probdim(simdb::kPdVapourCount), nca = simdb::probdim(simdb::kPdLiquidCount);
  if (ncx <= 0 || nca <= ncx) return ncomp();
  const int32_t code = isoflash::flmethcode(word);
  const bool vapourside = propmethods::ISMETHXCOMP(code) || code == 110 || code == 201 || code == 203 ||
                          code == 204 || code == 210 || (code >= 211 && code <= 218);
  if (!vapourside) return nca;
  for (int32_t i = ncx + 1; i <= nca; ++i) {
    if (cv(Comp::X, i) > 0.0) {
      datamgr::ISSUEMSG(1030001098);
      status = 1;
    }
  }
  return ncx;
}

// The first n values of a composition.
std::span<const double> first(const std::vector<double>& v, int32_t n) {
  return std::span<const double>(v).first(static_cast<std::size_t>(n));
}

// Selects liquid n for the liquid-property routines.
void select(int n) { propmethods::LIQPHSEL = {n, n - 1}; }

// The solid ranges: 1 the solids with a molecular weight, 2 those without.
void solidrange(int kind, int32_t& first, int32_t& last) {
  first = propmethods::solidfirst() + (kind == 2 ? simdb::probdim(propmethods::kPdSolidPart1) : 0);
  last = first + simdb::probdim(kind == 1 ? propmethods::kPdSolidPart1 : propmethods::kPdSolidPart2) - 1;
}
std::vector<double> solids(int32_t first, int32_t last) {
  std::vector<double> s;
  for (int32_t i = first; i <= last; ++i) s.push_back(cv(Comp::S, i));
  return s;
}

}  // namespace

double PHASEWEIGHTED(std::initializer_list<std::pair<double, double>> phases) {
  double sum = 0.0;
  for (const auto& [f, v] : phases) {
    if (!(f > 0.0)) continue;
    if (v <= propmethods::kXpMissing) return propmethods::kXpMissingValue;
    sum += f * v;
  }
  return sum;
}

void FLENTHALPY(int32_t& status) {
  status = 0;
  const double t = temperature(), p = rv(2), vf = rv(19), lf = rv(25), wf = rv(14), total = rv(11);
  const double sf = rv(31), s2 = rv(35);
  for (int k : {15, 26, 28, 20, 22, 32, 34, 36, 38, 17, 18}) setrv(k, 0.0);
  const int32_t nc = ncomp();
  const FlKept<PhaseWork> kept(FLPHASEWORK);
  std::vector<double>& hl = kept->out;
  hl.assign(static_cast<std::size_t>(nc), 0.0);
  int32_t pflag = 0;
  const bool two = twoliquids(lf);
  const int32_t ncl = lf > 0.0 ? liquidcount(6, status) : nc;
  if (lf <= 0.0 || two) {
    if (two) {
      // Both liquids, with free water on as well (else the stream enthalpy
      // would lose the liquids).
      propmethods::LiqEnthalpyOut o[2];
      for (int n = 1; n <= 2; ++n) {
        select(n);
        propmethods::LiqEnthalpyOut& on = o[n - 1];
        propmethods::LIQENTHALPY(ncl, t, p, first(liquid(n), ncl), 1, pflag, hl, on);
        setblock(propmethods::kPhEnthalpy, n, on.h);
        setblock(propmethods::kPhHeatCap, n, on.dhdt);
        setblock(propmethods::kPhFurther5, n, on.hdeprt);
      }
      select(1);
      setrv(26, PHASEWEIGHTED({{fraction(1), o[0].h}, {fraction(2), o[1].h}}));
      setrv(28, PHASEWEIGHTED({{fraction(1), o[0].dhdt}, {fraction(2), o[1].dhdt}}));
    }
    if (fwpos() > 0 && wf > 0.0) {
      double h = 0.0, cp = 0.0;
      liquidwater(kWaterEnthalpy, t, p, h, cp);
      setrv(15, h);
      setrv(17, cp);
    }
  } else {
    // One liquid: its enthalpy and, with free water, the water's from the same call.
    select(1);
    propmethods::LiqEnthalpyOut o;
    propmethods::LIQENTHALPY(ncl, t, p, first(composition(Comp::X, kept->x), ncl), 1, pflag, hl, o);
    setrv(26, o.h);
    setrv(28, o.dhdt);
    if (fwpos() > 0) {
      setrv(15, o.hw);
      setrv(17, o.dhwdt);
    }
  }
  if (vf > 0.0) {
    const std::vector<double>& y = composition(Comp::Y, kept->y);
    double tt = t, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = rv(3), dep = 0.0;
    int32_t st = 0, partial = 0;
    propmethods::VAPENTHALPY(nc, tt, p, y, h, dh, hw, dhw, z, 1, st, partial, dep);
    if (st != 0 && status == 0) status = st;
    setrv(20, h);
    setrv(22, dh);
  }
  int32_t first = 0, last = 0;
  if (sf > 0.0) {
    double h = 0.0, dh = 0.0;
    solidrange(1, first, last);
    propmethods::HMIXSUM(first, last, t, p, solids(first, last), h, dh);
    setrv(32, h);
    setrv(34, dh);
  }
  // A phase present without its enthalpy leaves the stream's missing.
  const double h = PHASEWEIGHTED({{fwpos() > 0 ? wf : 0.0, rv(15)}, {lf, rv(26)}, {vf, rv(20)}, {sf, rv(32)}});
  setrv(12, h <= propmethods::kXpMissing ? h : permole(h * total));
  if (h <= propmethods::kXpMissing && status == 0) status = propmethods::kXpNoData;
  if (s2 > 0.0) {
    double h = 0.0, dh = 0.0;
    solidrange(2, first, last);
    propmethods::HMIXSUM(first, last, t, p, solids(first, last), h, dh);
    setrv(36, h);
    setrv(38, dh);
  }
}

void FLENTROPY(int32_t& status) {
  status = 0;
  const double t = temperature(), p = rv(2), vf = rv(19), lf = rv(25), wf = rv(14), total = rv(11);
  const double sf = rv(31), s2 = rv(35);
  const int32_t nc = ncomp();
  const FlKept<PhaseWork> kept(FLPHASEWORK);
  std::vector<int32_t>& kinds = kept->kinds;
  kinds.assign(static_cast<std::size_t>(nc), 0);
  for (int k : {16, 21, 27, 33, 37}) setrv(k, 0.0);
  int32_t reported = 0;
  const int32_t ncl = lf > 0.0 ? liquidcount(10, reported) : nc;
  const auto liquidentropy = [&](const std::vector<double>& x) {
    double s = 0.0, ds = 0.0, z = rv(4);
    int32_t st = 0;
    propmethods::LIQENTROPY(ncl, t, p, first(x, ncl), s, ds, z, 0, 0,
                            std::span<const int32_t>(kinds).first(static_cast<std::size_t>(ncl)), st);
    return s;
  };
  if (lf > 0.0) {
    if (twoliquids(lf)) {
      double sn[2] = {};
      for (int n = 1; n <= 2; ++n) {
        select(n);
        sn[n - 1] = liquidentropy(liquid(n));
        setblock(propmethods::kPhEntropy, n, sn[n - 1]);
      }
      select(1);
      setrv(27, PHASEWEIGHTED({{fraction(1), sn[0]}, {fraction(2), sn[1]}}));
    } else {
      select(1);
      setrv(27, liquidentropy(composition(Comp::X, kept->x)));
    }
  }
  if (vf > 0.0) {
    const std::vector<double>& y = composition(Comp::Y, kept->y);
    double s = 0.0, ds = 0.0, z = rv(3);
    int32_t st = 0;
    propmethods::VAPENTROPY(nc, t, p, y, s, ds, z, 0, 0, st);
    setrv(21, s);
  }
  if (fwpos() > 0 && wf > 0.0) {
    double s = 0.0, d = 0.0;
    liquidwater(kWaterEntropy, t, p, s, d);
    setrv(16, s);
  }
  int32_t first = 0, last = 0;
  for (int kind = 1; kind <= 2; ++kind) {
    if ((kind == 1 ? sf : s2) <= 0.0) continue;
    double s = 0.0, ds = 0.0;
    solidrange(kind, first, last);
    propmethods::SCOMPRANGE(first, last, t, p, solids(first, last), s, ds, 0, kinds, kStateSolid);
    setrv(kind == 1 ? 33 : 37, s);
  }
  // The sum itself when R11 is 0, as the enthalpy does: no division by
  // zero; a phase present without its entropy leaves the stream's missing.
  const double s = PHASEWEIGHTED({{lf, rv(27)}, {vf, rv(21)}, {fwpos() > 0 ? wf : 0.0, rv(16)}, {sf, rv(33)}});
  setrv(13, s <= propmethods::kXpMissing ? s : permole(s * total));
}

}  // namespace flashdrv
