// The stages of the vapour-liquid-liquid flash: its two-phase pass FLAS3B,
// the least-squares stage FLAS3O with its residual routine FL3RESJAC, the
// outer theta loop FLASH3, the settling of three phases FL3SETTLE, the
// K-value evaluations they make (through replaceable entries), the
// tangent-plane test of a one- or two-phase answer on those evaluations
// (fl3stable.cpp) and their warning message.
//
// Phases: Y vapour, X liquid 1, Z liquid 2; fractions of the feed; T in K,
// P in kPa. KXY = y/x and KZY = y/z per component.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "isoflash/tpflash.h"

namespace isoflash {

// FLAS3B: the K/R scheme of the general flash (flkrscheme.cpp) on the flash
// arguments with IHVLLE of VLLECTL at 2, so that the K-value calculation
// checks the liquid for a second liquid. iigo 1 as soon as it found one
// (IHVLLE 1 after a pass's K-values): the three-phase stages take over;
// 2 when the scheme ended with its two-phase answer (IFFAIL 1 after its
// pass limit, when its root steps ran out or a K-value evaluation failed
// or gave a value that is not a number). IHVLLE is 0 on return. Its tests
// differ from the general flash's in a few places: K convergence at 0.001,
// a split counted single-phase when FLIQHC reaches 0 or the target, the
// stalled-FVAPOR test within FUZZYCMP, the saved state's own rule for a
// K-value call, the pseudo-critical test up to a water fraction of
// 0.999995 and the balance adjustment when FWATER equals 0.
void FLAS3B(TpFlashArgs& a, int32_t& iigo);

// The arguments FLAS3O and FLASH3 share. prev1 and prev2 hold the ratios of
// the previous outer pass; k1 and k2 the K-values (y/x, y/z) of the latest
// evaluations. ifixlw and ftotlq are read by FLAS3O only.
struct Fl3Call {
  int32_t nc = 0;
  std::span<const double> feed;
  std::span<double> y, x, z, kxy, kzy;
  double& thetay;
  double& thetax;
  double& thetaz;
  double t = 0.0, p = 0.0;
  std::span<int32_t> flags;
  std::span<double> prev1, prev2, k1, k2;
  int32_t ifixlw = 0;
  double ftotlq = 0.0;
  int32_t kpass = 0;   // the K-value pass-through of the flash arguments
  int32_t& ierr;
  int32_t print = 0, unit = 0;
  int32_t threshold = 2;  // numbered messages at this print level or above
};

// FLAS3O: the three-phase split for K-values evaluated at the current
// compositions, each outer iteration solving the material balance by
// bounded least squares (NONLN on FL3RESJAC) in the variables u1, u2 of
// the fractions u1 u2, (1 - u1) u2, 1 - u2. An inexact three-phase answer
// is repeated once with wider bounds, then a phase is eliminated (the one
// whose compositions sum lowest; of two identical liquids always a liquid)
// and the pair is solved; an inexact pair collapses to one phase (a liquid
// by the feed's key components L1KEY and L2KEY when both are components,
// else the one the residuals chose). ifixlw 2 with ftotlq 1 solves the two
// liquids only. ierr 0 solved (kxy, kzy the last K-values), 11 a K-value
// evaluation failed, 99 the solver failed or 500 outer iterations (kxy, kzy
// then hold ratios). Writes ITRY and NCRES of VLLECTL.
void FLAS3O(const Fl3Call& c);

// FLASH3: outer successive substitution on the K-values of both liquids
// around a Newton iteration on THETAX and THETAZ at fixed K (vapour as the
// reference phase; steps cut to 0.9 of the largest that keeps every
// present denominator positive). Converges when the ratios change by less
// than FLASHTOL entry 5 / 1000 (components above entry 5 / 10 in the feed).
// ierr 0; 1 Newton limit (50) or converged fractions outside [-0.2, 1.2];
// 11 a K-value evaluation failed; 21 a phase with no positive mole
// fraction; 31 a fraction beyond 10 in magnitude; 99 outer-pass limit.
// Leaves the liquids' ln phi in the stream's two-liquid record and kxy, kzy
// as the latest K-values on every exit.
void FLASH3(const Fl3Call& c);

// FL3SETTLE: the three phases settled by substitution on the K-values of
// both liquids (FL3K.kcalc1 on y and x, then on y and z, their ln phi to the
// stream's two-liquid record) around the bounded split of the feed: the
// fractions b >= 0 that minimise sum b - sum z ln(sum b E), E the liquid
// over vapour ratios (1 for the vapour), by Newton steps; a phase held at
// 0 keeps its incipient composition. Starts from the compositions and the
// thetas (clamped to 0 and scaled to sum 1) and ends when ln K of the
// components present changes by less than settled in a pass (the thetas
// and compositions then those of the split on that pass's kxy and kzy,
// y = x KXY = z KZY; a theta of 0 is a phase absent). ierr 0; 1 the split could not step; 11 a K-value evaluation
// failed or was not a positive number; 21 a phase without positive mole
// fractions; 99 passes reached. prev1 and prev2 are work vectors. With
// ahead, a substitution that settles slowly and steadily (the ratio of
// successive changes of ln K between 0.5 and 0.999, steady to 1e-3 over
// a pass) steps over its slow mode after every fifth plain pass (ln K
// carried on by the last change times r / (1 - r)); without it, plain
// substitution.
void FL3SETTLE(const Fl3Call& c, double settled, int32_t passes, bool ahead = false);

// The problem FL3RESJAC serves: the feed and the ratio vectors R2 and R3 of
// the positions 2 and 3 over position 1, set by FLAS3O before each solve.
struct Fl3ResData {
  std::span<const double> z, r2, r3;
};
inline Fl3ResData FL3RESDATA{};

// FL3RESJAC: the residuals F(k) = sum of the compositions at position k
// minus 1 (three positions while ITRY is 3, else two with u = U(1)) over
// the NCRES components and, when iflag is not 1, their Jacobian by columns
// (leading dimension m). A component absent from the feed has compositions
// 0; a zero denominator of a present one is replaced by its feed fraction.
void FL3RESJAC(int32_t& iflag, int32_t m, int32_t n, std::span<const double> u, std::span<double> f,
               std::span<double> df);

// The K-value evaluations of the three-phase stages: KCALC1 for the vapour
// y over the liquid x with the option 12, 112 or 1012, its status returned
// (above 0 failed); the liquid ln phi the last evaluation left.
using Fl3Kcalc1 = int32_t (*)(int32_t nc, std::span<const double> y, std::span<const double> x,
                              std::span<double> k, double t, double p, int32_t option, std::span<int32_t> flags,
                              int32_t kpass);
using Fl3LnPhi = void (*)(int32_t nc, std::span<double> lnphi);
int32_t FL3KCALC1(int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k, double t,
                  double p, int32_t option, std::span<int32_t> flags, int32_t kpass);
void FL3LNPHIL(int32_t nc, std::span<double> lnphi);

// FL3APART: how far a vapour y beside two liquids x1 and x2 is from
// equilibrium with them: the largest |ln(K x / y)| over the components of
// the feed, each liquid on K-values of its own composition (FL3K.kcalc1
// with option 12, then 1012 reusing the vapour side, into k1 and k2), the
// three compositions each scaled to a sum of 1, a component not tested in
// a liquid that holds it below 1e-14 of its vapour fraction (the stages
// bound that ratio at 1e-15); not a number when an evaluation fails or a
// K-value is not above 0. The three-phase answers of
// the stages and of the general flash must lie within kFl3Fugacity.
inline constexpr double kFl3Fugacity = 1e-4;
double FL3APART(int32_t nc, std::span<const double> feed, std::span<const double> y, std::span<const double> x1,
                std::span<const double> x2, std::span<double> k1, std::span<double> k2, double t, double p,
                std::span<int32_t> flags, int32_t kpass);

// The entries the stages call; a test puts its own K-values in and
// restores the table (FL3K = Fl3K{}) afterwards.
struct Fl3K {
  Fl3Kcalc1 kcalc1 = FL3KCALC1;
  Fl3LnPhi lnphil = FL3LNPHIL;
};
inline Fl3K FL3K{};

// The tangent plane of an answer of the stages, on their K-value entry:
// y a vapour and x a liquid of the answer (one of them may be its
// incipient phase), kref = KCALC1(y, x) = phi_L(x) / phi_V(y); the plane
// d_i = ln y_i + ln phi_V,i(y) when vapour, else ln x_i + ln phi_L,i(x).
// c_i = d_i - ln phi_V,i(y). phases: the answer's phases (compositions,
// routes and fractions of the feed). Only components in the feed count.
struct Fl3Phase {
  std::vector<double> w;
  bool liquid = true;
  double fraction = 0.0;
};
struct Fl3Plane {
  int32_t nc = 0;
  std::span<const double> feed;
  std::vector<double> y{}, x{};
  bool vapour = true;
  double t = 0.0, p = 0.0;
  std::span<int32_t> flags;
  int32_t kpass = 0;
  std::vector<Fl3Phase> phases{};
  std::vector<double> kref{}, c{};
};
// A modified distance below -kFl3Below is below the plane; for the trial
// from the feed, below -kFl3FeedBelow.
inline constexpr double kFl3Below = 1e-7, kFl3FeedBelow = kFl3Fugacity;

// FL3PLANE: kref and c of the plane; false when the evaluation failed or a
// feed component has no positive fraction in the plane's phase.
bool FL3PLANE(Fl3Plane& pl);
// FL3GAP: g_i = ln phi_i(w) - d_i of the normalised w on the liquid route
// (ln KCALC1(y, w) - c_i) or the vapour route (ln kref_i - ln KCALC1(w, x)
// - c_i); 0 for components not in the feed; false on a failed evaluation.
bool FL3GAP(const Fl3Plane& pl, std::span<const double> w, bool liquid, std::vector<double>& g);
// FL3DISTANCE: the tangent-plane distance sum w_i (ln w_i + g_i) of w.
bool FL3DISTANCE(const Fl3Plane& pl, std::span<const double> w, bool liquid, double& tpd);
// FL3UNSTABLE: trial phases by successive substitution (ln W_i = -g_i; at
// most 60 passes each, ending when ln W settles to 1e-7, on a phase of
// the answer (distance 0), or at the third pass that does not lower the
// distance), the liquid route first, then the vapour route, each from the
// Wilson K-values (z / K, z K), from the feed z and from a nearly pure
// phase (0.98) of each component; true with the first one whose modified
// distance 1 + sum W (ln W + g - 1) ends below -kFl3Below (-kFl3FeedBelow
// from the feed, and never above -least; the trial normalised, its route,
// fraction 0).
bool FL3UNSTABLE(const Fl3Plane& pl, Fl3Phase& trial, double least = kFl3Below);

// FL3SCHEMEUNSTABLE: whether a trial phase (FL3UNSTABLE) lies below the
// plane of a one-phase or two-liquid answer of the general flash (IFFAIL 0,
// no free water) under a set whose liquid-liquid method is its
// vapour-liquid one: one phase as the feed beside the phase of no amount
// the route left; two liquids as the stream's two-liquid record holds them
// (their shares of the liquid), beside the incipient vapour the route left,
// the plane that of the first liquid, a trial counting only more than
// kFl3Fugacity below it (the scheme settles two liquids to its K test
// only, and at a bubble point their incipient vapour lies on the plane). Such an answer is no equilibrium (a
// feed inside a liquid-liquid gap answered as one liquid; two liquids of a
// cold sour gas with a liquid of carbon dioxide below their plane). The
// answer and the two-liquid record are left as they were; false for any
// other.
bool FL3SCHEMEUNSTABLE(TpFlashArgs& a);

// The warning of the three-phase stages: text, blank-padded, into the
// message text of MSGARGS; above print level 0 the lead followed by at
// most `shown` characters of it (without trailing blanks) to unit; then
// numbered message 1000000213.
void FL3WARN(std::string_view text, int32_t print, int32_t unit, std::string_view lead, std::size_t shown);

}  // namespace isoflash
