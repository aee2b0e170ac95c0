// FLSNPC: the flash of a pure-component feed: above the critical point,
// or on either side of its vapour-pressure curve.
#include <array>
#include <cmath>
#include <string>

#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"

namespace isoflash {

namespace {

constexpr double kMissing = -1e35;

void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }

// Constant `kind` (1 Tc, 2 Pc, 3 acentric factor) of component i: the
// method set's own value (its critical pressure from SPETHPC, since kind 2
// of SPETHPARM is the co-volume), else the component data's. source: the
// method set's value was taken.
double constant(int32_t i, int32_t kind, bool& fromset) {
  std::array<int32_t, 43> rec{};
  rec[7] = propmethods::THSETHEAD.loadedset;
  rec[8] = i * 10000;
  rec[29] = kind;
  double v = -1.5e35;
  (kind == 2 ? FLALGOS.spethpc : FLALGOS.spethparm)(rec, static_cast<int32_t>(rec.size()), v);
  fromset = v >= kMissing;
  if (fromset) return v;
  constexpr int kSector[3] = {propmethods::kCompTc, propmethods::kCompPc, propmethods::kCompOmega};
  return propmethods::compconst(kSector[kind - 1], i);
}

std::string source(bool fromset, double v) { return fromset ? "THERMO" : v >= kMissing ? "COMP DATA" : "DEFAULT"; }

// The phase by the saturation line; false when the temperature solve failed.
bool saturation(TpFlashArgs& a, double tc, double pc, double w) {
  double psat = pc * std::pow(10.0, (7.0 / 3.0) * (1.0 + w) * (1.0 - tc / a.t));
  if (psat > 1e-4) {
    double t = a.t;
    int32_t fail = 0;
    FLALGOS.flasl2(a, 2, t, psat, fail);
    if (fail == 0) {
      if (a.print > 0) out(a, " DEW POINT PRESSURE = " + flnum(psat));
      a.fvapor = psat > a.p ? 1.0 : 0.0;
      if (a.print > 0)
        out(a, std::string(psat > a.p ? " BELOW" : psat == a.p ? " EQUAL" : " ABOVE") +
                   " DEW POINT PRESSURE - ALL " + (psat > a.p ? "VAPOR" : "LIQUID"));
      return true;
    }
  }
  if (a.print > 0) out(a, " DEW POINT PRESSURE = " + flnum(psat) + "   TOO LOW");
  double tsat = tc / (1.0 + 3.0 * std::log10(pc / a.p) / (7.0 * (1.0 + w)));
  if (!(tsat > 1.0)) {
    if (a.print > 0) out(a, " DEW POINT TEMPERATURE = " + flnum(tsat) + "   TOO LOW");
    a.fvapor = 0.0;
    return true;
  }
  a.iffail = 0;
  double p = a.p;
  FLALGOS.flasl2(a, 1, tsat, p, a.iffail);
  if (a.iffail != 0) return false;
  if (a.print > 0) out(a, " DEW POINT TEMPERATURE = " + flnum(tsat));
  a.fvapor = a.t > tsat ? 1.0 : 0.0;
  if (a.print > 0)
    out(a, std::string(a.t > tsat ? " ABOVE" : a.t == tsat ? " EQUAL" : " BELOW") +
               " DEW POINT TEMPERATURE - ALL " + (a.t > tsat ? "VAPOR" : "LIQUID"));
  return true;
}

}  // namespace

void FLSNPC(int32_t mmpure, TpFlashArgs& a) {
  if (a.print > 0)
    out(a, " ENTERED FLSNPC T=" + flnum(a.t) + " P=" + flnum(a.p) + " MMPURE=" + std::to_string(mmpure));
  a.iffail = 0;
  const auto m = static_cast<std::size_t>(mmpure - 1);
  a.x[m] = a.y[m] = a.k[m] = 1.0;
  bool set = false, decided = true;
  const double tc = constant(mmpure, 1, set);
  if (a.print > 0) out(a, " CRITICAL TEMPERATURE = " + flnum(tc) + "  FROM " + source(set, tc));
  if (!(tc > 0.0)) {
    // Without a critical temperature there is nothing to decide by (a
    // missing one would otherwise count as exceeded: all vapour).
    if (a.print > 0) out(a, " CRITICAL TEMPERATURE MISSING - FLSNPC FAILED");
    a.iffail = 1;
    decided = false;
  } else if (a.t > tc) {
    if (a.print > 0) out(a, " ABOVE TC - ALL VAPOR");
    a.fvapor = 1.0;
  } else {
    // A critical temperature from the component data takes its pressure from there too.
    bool pset = false;
    const double pc = set ? constant(mmpure, 2, pset) : propmethods::compconst(propmethods::kCompPc, mmpure);
    if (a.print > 0) out(a, " CRITICAL PRESSURE    = " + flnum(pc) + "  FROM " + source(pset, pc));
    if (!(pc > 0.0)) {
      if (a.print > 0) out(a, " CRITICAL PRESSURE MISSING - FLSNPC FAILED");
      a.iffail = 1;
      decided = false;
    } else if (a.p > pc) {
      if (a.print > 0) out(a, " ABOVE PC - ALL LIQUID");
      a.fvapor = 0.0;
    } else {
      bool wset = false;
      const double given = constant(mmpure, 3, wset);
      const double w = given < kMissing ? 0.0 : given;
      if (a.print > 0) out(a, " OMEGA                = " + flnum(w) + "  FROM " + source(wset, given));
      a.fvapor = 1.0;
      decided = saturation(a, tc, pc, w);
    }
  }
  if (decided) {
    a.fliqhc = 1.0 - a.fvapor;
    int32_t kflag = 0;
    if (!FLKVALUES(a, a.y, a.x, a.k, 1, kflag)) a.iffail = 1;
  }
  if (a.print > 0) out(a, " LEAVING FLSNPC - IFFAIL=" + std::to_string(a.iffail));
}

}  // namespace isoflash
