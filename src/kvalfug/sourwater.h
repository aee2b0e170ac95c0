// Rigorous sour-water model: the method data, the phase properties, the ionic
// speciation of the liquid and the K-values of water, ammonia, carbon
// dioxide and hydrogen sulphide over it.
//
// Units inside the model: T in K, pressures in atm, molar volumes in cm3/mol,
// R = 82.05 cm3 atm/(mol K) (virial equation) and 1.987 cal/(mol K)
// (equilibrium constants). The K-value entry SWKVAL takes P in kPa.
//
// Species groups, each a vector in this order:
//   molecular (n): water, ammonia, carbon dioxide, hydrogen sulphide, then
//                  any further species of the list;
//   ionic (8):     H+, OH-, NH4+, HS-, S2-, HCO3-, CO3 2-, NH2COO-;
//   other (2):     the two neutral carbamate-type species.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kvalfug {

inline constexpr int kSwIons = 8;
inline constexpr int kSwOthers = 2;
inline constexpr int kSwReactions = 9;
inline constexpr double kSwTmax = 647.3;  // K: the model's forms end here

// Stored sour-water method data (swlayout.h places them in the block).
struct SwData {
  int n = 4;  // molecular species, at least 4
  // Per molecular species (n values each).
  std::vector<double> a, b, c;            // Henry coefficients: ln(H/Pw) = (647.3/T - 1)^c (a/T + b)
  std::vector<double> X, Y, Q, v;         // virial parameters
  std::vector<double> bp, cp, omega;      // b', c' (cm3/mol) and the third-virial shape factor
  std::vector<double> V0;                 // reference liquid volume, cm3/mol (V0[0] water)
  std::vector<double> E1, E2;             // values divided by the liquid volume
  std::vector<double> W;                  // only W[0] (water) is read, g/mol
  std::vector<double> K1, K0;             // pair coefficients, n x n column by column
  // Per ion.
  std::array<double, kSwIons> z{}, u{}, w{};
  // Per other species.
  std::array<double, kSwOthers> V0o{}, E3{}, E4{};
  // Per reaction: ln K = (-A + B T + C d + D e + E c)/(1.987 T), cal/mol.
  std::array<double, kSwReactions> rA{}, rB{}, rC{}, rD{}, rE{};
};

// Phase properties at one temperature (SWVAPFUG).
struct SwProps {
  double T = 0.0;
  double Pw = 0.0;                      // water vapour pressure, atm
  double Vwv = 0.0, Zwv = 0.0;          // pure-water vapour at Pw: molar volume and Z
  std::vector<double> H, Hc;            // Henry constants, atm per mole fraction (Hc corrected)
  std::vector<double> V;                // liquid molar volumes (V[0] water), cm3/mol
  std::vector<double> B;                // second virial coefficients, n x n, cm3/mol
  std::vector<double> C, D;             // third-virial data per species
  std::vector<double> e1v, p;           // E1/V and E2/V per molecular species
  std::array<double, kSwOthers> Vo{}, e3v{}, po{};  // Vo, E3/Vo, E4/Vo per other species
  std::vector<double> phiw, Fw;         // pure-water vapour: fugacity coefficients, Poynting factors
};

// Activity coefficients of the three groups (SWACTCO).
struct SwGamma {
  std::vector<double> lnm, m;                  // molecular ln gamma, gamma
  std::array<double, kSwIons> lni{}, gi{};     // ionic
  std::array<double, kSwOthers> lno{}, go{};   // other
};

// Speciation state of one liquid (EQPH): mole fractions of the groups, the
// activity-corrected constants and the activity coefficients.
struct SwSpecies {
  std::array<double, kSwReactions> Kp{};       // K'1..K'9
  std::vector<double> xm;                      // water, NH3, CO2, H2S (+ further species)
  std::array<double, kSwIons> xi{};
  std::array<double, kSwOthers> xo{};
  double ST = 0.0;                             // sum of the species amounts (amounts sum to 1)
  SwGamma g;
};

// SWKEQ: the nine constants on the mole-fraction basis at the cached
// temperature; EQPHSTATE: that temperature (-1 before the first evaluation),
// the coefficients it was computed from, the once-only slot and the count.
struct SwKeq {
  std::array<double, kSwReactions> K{};
};
inline SwKeq SWKEQ{};
struct EqphState {
  double T = -1.0;
  std::array<double, 5 * kSwReactions> coef{};
  int32_t inislot = 0;
  int32_t count = 0;
};
inline EqphState EQPHSTATE{};

// ---- Phase properties and activity coefficients ----------------------------

// SWVAPFUG: the phase properties of the model at T (K): water vapour
// pressure, corrected Henry constants, liquid volumes, virial data (B, C, D),
// the per-volume values and the pure-water vapour at Pw. Exponents are held
// within +-60 (Henry) and +-39 (pair terms). T must lie below 647.3 K.
void SWVAPFUG(const SwData& d, double T, SwProps& out);

// SWVIRIAL: vapour by the virial equation with second and third
// coefficients at P (atm), T (K) and composition y (n). Fills V (cm3/mol),
// Z, and per species the fugacity coefficient phi and the Poynting factor F
// of liquid volume VL (f = 1 for species 1 and 2, 1.5 for the others). A
// species whose exponent L reaches 10 keeps the phi and F it had on entry.
// When no vapour root with Z >= 0.27 exists the pressure is lowered by 10 %
// steps (the Poynting factor still uses the P given).
void SWVIRIAL(int n, double P, double T, const std::vector<double>& B, const std::vector<double>& C,
              const std::vector<double>& D, const std::vector<double>& VL, std::span<const double> y,
              std::span<double> phi, std::span<double> F, double& V, double& Z);

// SWTCORR: the solvent deviations s1 (for the speciation) and s2 (for the
// K-values) from the per-volume values of the groups at amounts xm, xi, xo.
void SWTCORR(const SwData& d, const SwProps& pr, double T, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, double& s1, double& s2);

// SWDEBYE: ln gamma of the three groups (Debye-Hueckel-type ionic term plus
// the water-ammonia two-suffix term). Only V[0] and W[0] of the volumes and
// weights are read.
void SWDEBYE(const SwData& d, double T, const std::vector<double>& V, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, SwGamma& g);

// SWACTCO: SWDEBYE and gamma = exp(ln gamma) of every species.
void SWACTCO(const SwData& d, double T, const std::vector<double>& V, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, SwGamma& g);

// ---- Speciation ------------------------------------------------------------

// SWEQK: ln K(j) of the nine reactions at T (K), each exponent within +-60.
void SWEQK(const SwData& d, double T, std::array<double, kSwReactions>& lnk);

// The balances' state: the fourteen species amounts S[1..14] (S[0] unused)
// and the apparent amounts A1..A4 with the amount of further species.
struct SwBalanceState {
  std::array<double, 15> S{};
  double A1 = 0, A2 = 0, A3 = 0, A4 = 0, Arest = 0;
  int32_t status = 0;  // 1 once GPSWAT has failed: nothing more is solved
};

// GPSWAT: the ammonia and carbon-dioxide balances for S4 and S9 at fixed S1,
// S3 and the species total st (Newton on S4, steps held within S4/2). Not
// settled in 50 Newton steps: message 1990020004 (an error) and status 1
// in s, after which it leaves S4 and S9 as they are.
void GPSWAT(const std::array<double, kSwReactions>& Kp, SwBalanceState& s, double st);

// SWROOT: the species at u = (S1, ln S3, ST) and the oxygen, charge and sum
// residuals.
void SWROOT(const std::array<double, kSwReactions>& Kp, const std::array<double, 3>& u, SwBalanceState& s,
            std::array<double, 3>& r);

// SWBALANCE: the element and charge balances at fixed K': a secant search on
// the pH (at most 50 steps) and a Newton solve on (S1, ln S3, ST) to residuals
// below 1e-6 (at most 50 steps; the last iterate stands). Mole fractions of
// the groups and ST out (further species: their apparent amount over ST).
// Returns 0, or 1 when GPSWAT failed (sp then unchanged).
int32_t SWBALANCE(const std::array<double, kSwReactions>& Kp, std::span<const double> A, SwSpecies& sp);

// SWINIT: the first K' (from SWKEQ) and the first estimate of the species;
// returns the estimate's pH, held within 5..12 unless havepH gives it.
double SWINIT(bool havepH, double pH, std::span<const double> A, SwSpecies& sp);

// SWUPDATE: K' from SWKEQ, the activity coefficients in sp and the solvent
// deviation of the liquid.
void SWUPDATE(const SwData& d, const SwProps& pr, double T, SwSpecies& sp);

// EQPH: the speciation of a liquid of apparent amounts A (n, any basis; they
// are normalised to sum 1) at T. SWKEQ is re-evaluated when T differs from
// the cached temperature by 0.01 K or more, or the coefficients changed.
// havepH = true takes pH as the first estimate's pH; current = true starts
// from the speciation already in sp. Returns 0, or 1 when the speciation
// failed: not converged in 100 outer passes (message 1990111203, an error)
// or a balance that GPSWAT could not settle.
int32_t EQPH(bool havepH, double pH, const SwData& d, const SwProps& pr, double T, std::span<const double> A,
             SwSpecies& sp, bool current);

// ---- K-values ----------------------------------------------------------------

// SWKDRIVER: K-values Ks and, for request >= 2, dKs/dT (forward difference
// over 0.1 K) of the n species at T (K) and PS (atm, the partial pressure
// of the species), from liquid x and vapour y of the species (normalised).
// A species with x = 0 gets K = 1 and a derivative 0. PS must be positive.
// Returns 0, or 1 when the speciation failed (Ks, dKs then incomplete).
int32_t SWKDRIVER(const SwData& d, double T, double PS, std::span<const double> x, std::span<const double> y,
               std::span<double> Ks, std::span<double> dKs, int32_t request);

// SWKVAL: the sour-water K-values of the components that the species list
// names. Species k (from 1) lies at component position
// positions[slotorder[k-1]-1] (from 1). P in kPa, T in K; x and y the liquid
// and vapour fractions of all nc components; force = 1 runs the ionic model
// below a water fraction of 0.5. Writes K (and dK/dT for request >= 2) of
// the species' components only when the model applies (and T is below
// 647.3 K, where its Henry and water-volume forms end). Without species in
// the vapour the K-values are their limit as the species' vapour fraction
// goes to 0. Returns 0, or 1 when the speciation failed (nothing written).
int32_t SWKVAL(const SwData& d, double T, double P, std::span<const double> x, std::span<const double> y, int nc,
            int32_t force, std::span<const int32_t> slotorder, std::span<const int32_t> positions,
            std::span<double> K, std::span<double> dKdT, int32_t request);

}  // namespace kvalfug
