// EOSPHASE: one composition on the chosen root of the stability branch's
// cubic, with its trace; VECNORMTO.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "isoflash/gbeos.h"
#include "isoflash/gbtrace.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

// Evaluates ln phi and the Z factor of one composition on the liquid root, the vapour root or,
// with mtyp 0, whichever of the two has the lower sum of x ln phi. The mixing term x ln x is the
// same for both roots and can stay out of that comparison. The derivative matrix lives in the
// shared EOSWORK, where a second evaluation replaces it, so it is copied out in between.
double gibbs(std::size_t n, std::span<const double> x, std::span<const double> lnphi) {
  double g = 0.0;
  for (std::size_t i = 0; i < n; ++i) g += x[i] * lnphi[i];
  return g;
}

// The matrix of EOSWORK (symmetric) into dlnphi.
void copymatrix(std::size_t n, std::span<double> dlnphi) {
  std::copy(EOSWORK.dlnphidn.begin(), EOSWORK.dlnphidn.begin() + static_cast<std::ptrdiff_t>(n * n), dlnphi.begin());
}

void trace(std::size_t n, int32_t mtyp, int32_t deriv, double z, bool liquid, double zv, double gv, double zl,
           double gl, std::span<const double> lnphi) {
  const int32_t u = datamgr::STDUNITS.output;
  GBLINE(u, " *** EOS %d***   MTYP=%d", EOSCOUNT.phases, mtyp);
  if (deriv == 2) GBLINE(u, "CALC DERIVATIVES");
  if (EOSCOUNT.phases == 1 || n < 6 || z > 0.98) {
    GBLINE(u, "  J            X(J)                  FG(J)");
    for (std::size_t j = 0; j < n; ++j)
      GBLINE(u, "%3zu %22.14e %22.14e", j + 1, EOSWORK.xn[j], lnphi[j]);
    GBLINE(u, " ");
  }
  if (mtyp != 1) GBLINE(u, "  ZVAP=%16.8e  GIBV=%16.8e", zv, gv);
  if (mtyp != -1) GBLINE(u, "  ZLIQ=%16.8e  GIBL=%16.8e", zl, gl);
  GBLINE(u, " ZFACT=%16.8e  GIBS=%16.8e -- USE %s --", z, liquid ? gl : gv, liquid ? "LIQUID" : "VAPOR");
  GBLINE(u, " *********** ");
}

}  // namespace

// With a sum near 0, w is left untouched, so the caller must test sum before using w. Entries 2, 1
// and 1 give 0.5, 0.25 and 0.25.
void VECNORMTO(int32_t n, std::span<const double> v, std::span<double> w, double& sum) {
  const auto un = static_cast<std::size_t>(n);
  sum = 0.0;
  for (std::size_t i = 0; i < un; ++i) sum += v[i];
  if (datamgr::FUZZYCMP(sum, 0.0) == 0) return;
  const double r = 1.0 / sum;
  if (datamgr::FUZZYCMP(r, 0.0) == 0) return;
  for (std::size_t i = 0; i < un; ++i) w[i] = v[i] * r;
}

void EOSPHASE(int32_t nc, int32_t deriv, int32_t mtyp, int32_t& status, double t, double p, double& z,
              std::span<const double> x, std::span<double> lnphi, std::span<double> dlnphi) {
  status = 0;
  const auto n = static_cast<std::size_t>(nc);
  auto& w = EOSWORK;
  w.xn.resize(n);
  double sum = 0.0;
  VECNORMTO(nc, x, w.xn, sum);
  ++EOSCOUNT.phases;
  if (deriv == 2) ++EOSCOUNT.derivs;
  if (!(sum > 0.0) || !std::isfinite(sum)) {
    status = 1;
    z = 1.0;
    std::fill(lnphi.begin(), lnphi.begin() + nc, 0.0);
    return;
  }
  const int32_t mode = deriv == 2 ? 100 : 0;
  int32_t f122 = 0, st = 0;
  double zl = 0.0, zv = 0.0, gl = 0.0, gv = 0.0;
  bool liquid = mtyp == 1;
  if (mtyp == 1) {
    EOSFUGL(nc, w.xn, lnphi, t, p, zl, mode, 0, st, f122);
    z = zl;
    gl = gibbs(n, w.xn, lnphi);
    // The vapour root was not evaluated; the offset of 10 only shows it as the higher one.
    gv = gl + 10.0;
  } else {
    EOSFUGV(nc, w.xn, lnphi, t, p, zv, mode, 0, st, f122);
    z = zv;
    gv = gibbs(n, w.xn, lnphi);
    gl = gv + 10.0;
    // Without the st test, a liquid root that succeeds would hide a failed vapour root.
    if (st == 0 && mtyp == 0) {
      // Saved before EOSFUGL replaces the matrix in EOSWORK; if the liquid wins, its own matrix is
      // copied over this one below.
      if (deriv == 2) copymatrix(n, dlnphi);
      w.lnphiv.resize(n);
      EOSFUGL(nc, w.xn, w.lnphiv, t, p, zl, mode, 0, st, f122);
      gl = gibbs(n, w.xn, w.lnphiv);
      // A vapour sum of -0.12 against a liquid sum of -0.15 picks the liquid, and so does a tie.
      if (!(gv < gl)) {
        liquid = true;
        z = zl;
        std::copy(w.lnphiv.begin(), w.lnphiv.end(), lnphi.begin());
      }
    }
  }
  if (st != 0) {
    status = 1;
    z = 1.0;
    std::fill(lnphi.begin(), lnphi.begin() + nc, 0.0);
    return;
  }
  // With the vapour chosen under mtyp 0, EOSWORK holds the liquid's matrix by now, so this copy
  // must not run.
  if (deriv == 2 && (mtyp != 0 || liquid)) copymatrix(n, dlnphi);
  if (simdb::runswitch(2) > 2 || simdb::runswitch(36) > 2) trace(n, mtyp, deriv, z, liquid, zv, gv, zl, gl, lnphi);
}

}  // namespace isoflash
