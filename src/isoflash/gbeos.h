// The cubic equation of state of the Gibbs flash's stability analysis:
//   P = R T/(v - b) - a/((v - m1 b)(v - m2 b)),  R = 8.314471 kPa m3/(kmol K),
// on the method data of the K-value method (m1, m2; per component A_i, b_i,
// three alpha parameters, Tc_i and the alpha type; the first pair set k0,
// k1, k2), with the quadratic mixing rule a = sum_ij x_i x_j sqrt(a_i a_j) M_ij,
// M_ij = 1 - (k0 + k1/T + k2/T^2), b = sum_i x_i b_i.
//
// EOSPHASE evaluates a composition on the liquid root, the vapour root or
// the root of lower Gibbs energy; the twins EOSFUGL (liquid) and EOSFUGV
// (vapour) keep the alpha functions and pair factors of each method index
// by temperature; EOSALPHA and EOSMIX form the attraction parameters and the
// mixture; EOSCUBIC solves the cubic for Z and ln phi.
//
// Units: T in K, P in kPa, compositions as mole fractions (normalised by
// EOSPHASE), a in kPa m6/kmol2, b in m3/kmol; Z and ln phi dimensionless.
// Derivative levels: 1 values; 2 first temperature derivatives; 3 second
// temperature derivatives; 4 also the composition derivatives
// n d ln phi_i/d n_j (NC x NC, symmetric).
//
// Methods the branch evaluates: the cubic codes whose method data carry the
// equation-of-state layout, 101, 102, 108, 124 (pair kinds a, b, c with
// stride NB = max(1, NC(NC-1)/2)) and 111, 114, 116, 117, 121, 122, 502,
// 503, 510, 511, 512 (stride 2 NB, the first set used). GBEOSCHECK refuses
// everything else (ideal, activity, correlation methods, the excess-energy
// codes 109, 112, 113, sub-option 4) instead of a verdict on parameters that
// were never formed here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kvalfug/eosmix.h"
#include "kvalfug/tmcubic.h"

namespace isoflash {

// TIMETABLE rows of the twins, the alpha functions, the mixing rule and the
// cubic; the count of the cubic's row is NNCEOS, raised on every call.
inline constexpr int kTimeEOSFUGL = 45;
inline constexpr int kTimeEOSFUGV = 46;
inline constexpr int kTimeEOSALPHA = 47;
inline constexpr int kTimeEOSMIX = 48;
inline constexpr int kTimeEOSCUBIC = 49;
int32_t NNCEOS();

// EOSCOUNT: the phase evaluations of EOSPHASE and those with composition
// derivatives; cleared by the Gibbs flash on entry.
struct EosCount {
  int32_t phases = 0;
  int32_t derivs = 0;
};
inline EosCount EOSCOUNT{};

// The temperature-dependent parameters of one method index with the cache
// state that belongs to them: valid (1 after a computation under cache mode
// 2), the temperature and derivative level they were asked for, and the
// method-data block, component count and code they were formed from.
struct EosParams {
  int32_t valid = 0, level = 0, key = 0, nc = 0, code = 0;
  double t = -1.0;
  double m1 = 0.0, m2 = 0.0;
  std::vector<double> acrit, b, params, tc;
  std::vector<int32_t> types;
  std::vector<double> sqrta, a, dadt, d2adt2;  // per component
  std::vector<double> m, dm, d2m;              // per pair
};

// EOSWORK: the parameters of method index 1 (set[0]) and 2 (set[1]), the
// mixture of the last evaluation and the cubic's results: ln phi and its
// composition derivatives (left by the last evaluation at level 4).
struct EosWork {
  EosParams set[2];
  std::vector<double> abar, dabar, amat, bbar, dbbar, bmat;
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, dhrdn, dzdn;
  std::vector<double> xn, lnphiv;  // EOSPHASE's normalised composition and vapour copy
  double z = 1.0;
};
inline EosWork EOSWORK{};

// VECNORMTO: sum = sum of v(1..n); w = v/sum (w is left as it was when the
// sum or its reciprocal compares equal to 0).
void VECNORMTO(int32_t n, std::span<const double> v, std::span<double> w, double& sum);

// EOSPHASE: ln phi (and with deriv 2 the n x n matrix dlnphi, by rows) of the
// composition x at T, P on the liquid root (mtyp 1), the vapour root (-1) or
// the root of lower sum x_i ln phi_i (0; ties take the liquid); z the
// Z-factor of the root used. status 0, or 1 when the twin could not evaluate
// the method (nothing is computed then: z = 1, ln phi = 0) or x has no
// positive sum.
void EOSPHASE(int32_t nc, int32_t deriv, int32_t mtyp, int32_t& status, double t, double p, double& z,
              std::span<const double> x, std::span<double> lnphi, std::span<double> dlnphi);

// EOSFUGL, EOSFUGV: one root of the normalised composition x; lnphip gets ln
// phi (+ ln P when addlnp is 1), EOSWORK the vector and, at level 4, the
// matrix. mode: hundreds digit 1 level 4, else units digit 1 level 2, else
// level 1; for code 122 a level-4 request gives level 2 when f122 is 0 (and
// sets it to 1), else level 1. EOSFUGL takes the second method of the K
// entry when its pair word (METHODCODES.kvalue.actdatapos) is 2, EOSFUGV
// always the first. status 1 for a method the branch cannot evaluate
// (GBEOSCHECK), with nothing computed.
void EOSFUGL(int32_t nc, std::span<const double> x, std::span<double> lnphip, double t, double p, double& z,
             int32_t mode, int32_t addlnp, int32_t& status, int32_t& f122);
void EOSFUGV(int32_t nc, std::span<const double> x, std::span<double> lnphip, double t, double p, double& z,
             int32_t mode, int32_t addlnp, int32_t& status, int32_t& f122);

// Whether the twins can evaluate the K-value methods of the loaded set for
// nc components: 0, or 1 with the reason in why.
int32_t GBEOSCHECK(int32_t nc, std::string& why);

// Whether the twins give the loaded set's own K-values for nc components
// (ncv of them on the vapour side), so that the Gibbs flash can stand in
// for the set's K-values: 0; 1 for more than kGbMaxComp components (nothing
// loaded) or when GBEOSCHECK refuses the set; 2 when the twins evaluate its
// K method but the K-value entry takes some K-values elsewhere: a
// sour-water method with its sour-water data (the species' K-values come
// from those data, the cubic in front of them serves the other components),
// the amine method with its amine data likewise, or a set whose
// per-component K correlation (set option 20) replaces K-values. why: the
// reason.
int32_t GBKVALCHECK(int32_t ncv, int32_t nc, std::string& why);

// Invalidates the temperature cache of method index mi (1 or 2): the
// twins' parameters and, when the equation-of-state route of the K-values
// holds the block in core, its kept values too.
void EOSCACHERESET(int32_t mi);

// EOSALPHA: per component sqrta = A sqrt(alpha), a = A^2 alpha, dadt (level 2
// and up), d2adt2 (level 3 and up) from the alpha type of each component
// (1 to 12 and 20; any other has alpha = 1e-16) with ldp parameters per
// component. Alpha below 1e-16 becomes 1e-16 with zero derivatives.
void EOSALPHA(std::span<const double> acrit, std::span<const double> params, std::span<const int32_t> types,
              int32_t level, int32_t ldp, int32_t nc, double t, std::span<const double> tc, std::span<double> sqrta,
              std::span<double> a, std::span<double> dadt, std::span<double> d2adt2);

// EOSMIX: the quadratic rule with pair factors M (pairs.k1, with dk1, d2k1)
// into the mixture block (level 4 adds the composition matrices).
void EOSMIX(const kvalfug::EosPure& pure, const kvalfug::EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> x, kvalfug::EosMix& mix);

// EOSCUBIC: Z and ln phi of the root of type call.phase (1 vapour, the
// largest root in (B, B + 1]; 2 liquid, the smallest in [B, B + 1); one real
// root serves both; a vapour at P <= 1e-6 kPa has Z = 1), at level 4 also the
// composition derivatives; m1 = call.d1, m2 = call.d2. status 1 (nothing
// computed) for m1 = m2 other than 0 or an m at 1 or above, forms whose
// denominator can vanish above b.
void EOSCUBIC(const kvalfug::EosMix& mix, const kvalfug::CubicCall& call, kvalfug::CubicOut& out, int32_t& status);

}  // namespace isoflash
