// The free-water K-value (KFWATER): water's vapour pressure from the steam
// tables over the pressure, divided by its solubility in the hydrocarbon
// liquid.
#include <array>
#include <vector>

#include "datamgr/textutil.h"
#include "kvalfug/kfwater.h"
#include "propmethods/drycells.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcomp.h"

namespace kvalfug {

namespace {

// Component REAL sectors of the solubility lists q1..q4.
constexpr int kSolLists[4] = {31, 29, 30, 32};

// The four lists of the last call, kept only so that a call allocates
// nothing. Every call sets them for its own components as far as WSOLUB
// reads them: below the freezing point it reads none, and without a basis
// (q1 all 0) it falls back to WSOLTEMP whatever q2..q4 hold; the lists it
// does not read are left at 0.
std::array<std::vector<double>, 4> SOLLISTS;

void sollists(int32_t nc, double T) {
  for (std::vector<double>& q : SOLLISTS) q.assign(static_cast<std::size_t>(nc), 0.0);
  if (datamgr::FUZZYCMP(T, 273.15) < 0) return;
  bool basis = false;
  for (std::size_t l = 0; l < SOLLISTS.size() && (l == 0 || basis); ++l) {
    std::vector<double>& q = SOLLISTS[l];
    for (int32_t i = 1; i <= nc; ++i) {
      const double v = propmethods::compconst(kSolLists[l], i);
      q[static_cast<std::size_t>(i - 1)] = v <= -1e35 ? 0.0 : v;
      basis = basis || q[static_cast<std::size_t>(i - 1)] != 0.0;
    }
  }
}

}  // namespace

void KFWATER(int32_t nc, std::span<const double> x, double& K, double& dKdT, double& dKdP, double& dPsdT,
             int32_t u, double T, double P, int32_t unit, int32_t print, double& Psat, int32_t hth) {
  auto& h = propmethods::THSETHEAD;
  const int32_t fwm = h.setopt[0];
  Psat = 0.0;
  double dxw = 0.0;
  bool single = false;
  if (T > 647.28 && nc == 1) {
    K = 1.1;
    h.kwpure = 1.0;
    dKdT = dKdP = 0.0;
    single = true;
  } else {
    if (fwm != 5) {
      propmethods::WPROP(4, h.setopt[2], T, P, Psat, dPsdT, 2, h.setopt[1], print, unit, propmethods::DRYCELLS.drypres);
    }
    h.xwsol = 1.0;
  }
  if (u == 0) {
    if (nc != 1 && hth == 0) WSOLTEMP(T, h.xwsol, dxw);
  } else if (propmethods::DRYCELLS.dryfrac >= 1e-10 && fwm < 3) {
    int32_t fallback = 1;
    if (fwm < 2) {
      sollists(nc, T);
      WSOLUB(nc, h.fwpos, T, x, SOLLISTS[0], SOLLISTS[1], SOLLISTS[2], SOLLISTS[3], h.xwsol, dxw, fallback);
    }
    if (fallback == 1) WSOLTEMP(T, h.xwsol, dxw);
  }
  if (single) return;
  h.kwpure = Psat / P;
  K = h.kwpure / h.xwsol;
  dKdT = datamgr::FUZZYCMP(Psat, 0.0) == 0 ? 0.0 : (dPsdT / Psat - dxw / h.xwsol) * K;
  dKdP = -K / P;
}

}  // namespace kvalfug
