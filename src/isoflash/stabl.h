// The tangent-plane stability analysis of the Gibbs flash and its
// minimisations, on the stability branch's cubic (gbeos.h):
//   STABL    one phase or two, and the split, for a feed at T and P;
//   DIRSUB   one successive-substitution step with the tangent-plane
//            distances of both phases; CLSOLV the split for given ln K;
//   TPDMIN   the trial-phase minimisation (substitution, then a trust-region
//            Newton method in alpha_i = 2 sqrt(W_i)); TPDSTEP one of its
//            substitution steps;
//   TRSTEP   the trust-region step (shifted Newton) with LDLTSOLVE;
//   SOLMIN   the second-order minimisation of the Gibbs energy of a split.
//
// Notation: z the normalised feed; d_i = ln z_i + ln phi_i(z) (ln z_i = -30
// for z_i <= 0) the tangent plane at the feed; the tangent-plane distance of
// a normalised w is sum over z_i > 0 of w_i (ln w_i + ln phi_i(w) - d_i);
// OBFUN = (1 - FV) TPDX + FV TPDY. Units: T in K, P in kPa. Matrices are
// n x n by rows (symmetric where they hold ln phi derivatives).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace isoflash {

// STABWORK: ln phi and n d ln phi_i/d n_j of the liquid-side and the
// vapour-side evaluations of the analysis (the trial phase uses the vapour
// pair), sized by the component count.
//
// The liquid side is evaluated on the liquid root; the vapour side and the
// trial phase on their root of lower Gibbs energy (kStabVapourRoot, EOSPHASE
// type 0). On a stable vapour that is the vapour root; a dense phase whose
// composition also has a vapour root (a second liquid at low pressure)
// keeps its liquid root, where the vapour root would make it a vapour of far
// higher Gibbs energy: the trial could not find the second liquid, and the
// split's Gibbs energy would jump where the vapour root appears.
struct StabWork {
  std::vector<double> lnphil, dl, lnphiv, dv;
};
inline constexpr int32_t kStabVapourRoot = 0;
inline StabWork STABWORK{};
// Sizes STABWORK for n components.
void stabwork(int32_t n);

// VECSUMNORM: sum = sum of v(1..n); v /= sum when flag is not 0 and the sum
// is not 0. VECCOPY: b = a.
void VECSUMNORM(int32_t n, std::span<double> v, double& sum, int32_t flag);
void VECCOPY(int32_t n, std::span<const double> a, std::span<double> b);

// Status of STABL (and of the Gibbs flash's analysis): 0 solved; 1 SOLMIN
// reached its iteration limit (two phases still returned); 2 the split of
// CLSOLV failed (all K-values unity, or no convergence), the analysis ended
// there.
inline constexpr int32_t kStabSolminLimit = 1;
inline constexpr int32_t kStabSplitFailed = 2;

// CLSOLV: K = exp(lnk), the split by FLRRSOLV (tolerance 1e-10) into x, y,
// fv. ierr: FLRRSOLV's status; 1 (all K unity) and 4 (no convergence) also
// pass the line " *** FATAL ERROR - CLSOLV FAILS - IERR=... NNCEOS=..." to
// OTHIST: the caller ends its analysis with a failure.
void CLSOLV(int32_t nc, std::span<double> x, std::span<double> y, std::span<const double> z,
            std::span<const double> lnk, double& fv, int32_t& ierr);

// One substitution step of STABL. In: nc, t, p, z, d, lnk, unit; out: x, y,
// fv (CLSOLV), lnknew = ln phi(x) on the liquid root - ln phi(y) on the
// vapour side's root, dlnk = lnknew - lnk, szd = sum z dlnk^2, dmax = max |dlnk|,
// tpdx, tpdy, obfun and the Z-factors; status CLSOLV's ierr when it failed,
// else 0 (nothing after the split is computed then).
struct DirSub {
  int32_t nc = 0;
  double t = 0.0, p = 0.0;
  std::span<const double> z, d;
  std::span<double> x, y, lnk, lnknew, dlnk;
  double fv = 0.5, szd = 0.0, dmax = 0.0, tpdx = 0.0, tpdy = 0.0, obfun = 0.0, zl = 0.0, zv = 0.0;
  int32_t unit = 0;
};
void DIRSUB(DirSub& s, int32_t& status);

// STABL: lnk (in: initial ln K; out: final), z normalised; x, y, fv the split
// when isb is 1 (isb 0: the feed is stable and x, y, fv mean nothing);
// unit the trace unit (0 none); status as above.
void STABL(int32_t nc, double t, double p, std::span<double> lnk, std::span<const double> z, std::span<double> x,
           std::span<double> y, double& fv, int32_t& isb, int32_t unit, int32_t& status);

// TPDSTEP: w = exp(lnw) (0 where z_i = 0), evaluated on the vapour side's root;
// lnwnew = d - ln phi (0 where z_i = 0), dlnw = lnwnew - lnw, swd = sum w
// dlnw^2, dmax = max |dlnw|, tm = 1 - sum w (dlnw + 1).
void TPDSTEP(int32_t nc, double t, double p, std::span<const double> z, std::span<const double> lnw,
             std::span<double> w, std::span<double> lnwnew, std::span<double> dlnw, std::span<const double> d,
             double& swd, double& dmax, double& tm);

// TPDMIN end codes: 1 instability shown, 2 converged or collapsing onto the
// feed, 0 an iteration limit (20 Newton iterations, or 30 rejected steps).
// stopin 0 lets either stage report instability. w: trial composition in,
// trial amounts out; tpd the final modified distance tm.
void TPDMIN(int32_t nc, int32_t stopin, int32_t& endcode, int32_t& unstable, double t, double p, std::span<double> w,
            std::span<const double> z, std::span<const double> d, double& tpd, int32_t unit);

// LDLTSOLVE: mode 1 factorises the symmetric a (n x n, leading dimension
// lda, by rows) in place as L D L' without pivoting (D on the diagonal, L
// below); mode 2 solves a x = b in place in b with a factorised matrix; any
// other mode does both.
void LDLTSOLVE(int32_t lda, int32_t n, std::span<double> a, std::span<double> b, int32_t mode);

// TRSTEP: the step s minimising g's model with Hessian h (symmetric, not
// changed) inside the radius delta: s = (h + mu I)^-1 b, mu = 0 when the
// Newton step of a positive-definite h fits, else |s| = delta within the
// relative tolerance tol (|0.5 (|s|^2/delta^2 - 1)| <= tol). mu in/out
// (callers pass 0); a, w2, w3 work (n x n, n, n); snorm = |s|. Returns 0, or
// 1 when 50 shift updates did not settle (s is then the last step of a
// positive-definite shift, or the steepest-descent step of length delta).
int32_t TRSTEP(int32_t n, int32_t lda, std::span<const double> h, std::span<double> a, std::span<const double> b,
               double delta, double tol, double& mu, std::span<double> s, std::span<double> w2,
               std::span<double> w3, double& snorm);

// SOLMIN: l, v the liquid and vapour amounts (l + v = z) in and out; zl, zv
// the Z-factors of the last evaluations; gfeed for the trace; status set to 1
// when 20 iterations (or 30 rejected steps in one) end without convergence,
// otherwise left as it came. idum is set to 0.
void SOLMIN(int32_t nc, int32_t& idum, double t, double p, std::span<double> l, std::span<double> v,
            std::span<const double> z, double& zl, double& zv, double gfeed, int32_t unit, int32_t& status);

}  // namespace isoflash
