// Acid gases in aqueous amines (special liquid method 511): the stored data,
// the charge balance with the speciation (SPLIQBAL), its bracketing root
// finder (SPLIQROOT), the model (SPLIQMETH) and the K-value entry (SPLIQCALL).
//
// Units inside the model: T in K, TR = 1.8 T (degR), P/100 in bar,
// concentrations as molalities (mol per kg of water plus amines). Henry
// constants are formed in mmHg per molality and divided by 750.062.
// A constant of coefficients c0..c4 is exp(c0 + c1/TR + c2/TR^2 + c3/TR^3 + c4/TR^4).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kvalfug {

inline constexpr int kSpliqMaxAmines = 5;
inline constexpr double kSpliqDT = -0.011111111111111112;  // K: second pass, TR lowered by 0.02

// The stored data of method 511 (positions from 1, 0 = absent).
struct SpliqData {
  int32_t n = 0;                                  // amines, 1..5
  std::array<int32_t, kSpliqMaxAmines> form{};    // 0 temperature table, >= 1 loading correlation
  std::array<int32_t, kSpliqMaxAmines> pos{};     // component position of each amine
  int32_t co2 = 0, water = 0, h2s = 0;
  int32_t swC = 0, swA = 0, swB = 0;              // heat and activity switches
  std::vector<double> kb, ka;                     // 5 n coefficients each (b0..b4, a0..a4 per amine)
  std::vector<double> mw;                         // molar mass per component, kg/mol
  double q = 1.0;                                 // parameter of the carbon dioxide correction
};

// Stored words: 2 n + 10 integers (word 1 the check word), 10 n + nc + 1 reals.
constexpr int spliqintwords(int n) { return 2 * n + 10; }
constexpr int spliqrealwords(int n, int nc) { return 10 * n + nc + 1; }

// The data from the integer words (from word 1, the check word) and the real
// elements of a problem of nc components. Throws std::invalid_argument when
// n lies outside 1..5, an amine position or a gas position lies outside
// 1..nc (0 allowed for the gases), or an area is short.
SpliqData spliqread(std::span<const int32_t> ints, std::span<const double> reals, int nc);
// The stored words of d (check word ncv) and back.
void spliqwrite(const SpliqData& d, int32_t ncv, std::vector<int32_t>& ints, std::vector<double>& reals);

// A fixed-form constant at TR (degR), its exponent limited to +-50 (the
// limits give 1.9305019305019306e-22 and 5.18e21).
double spliqconst(std::span<const double, 5> c, double TR);

// The fixed constants at TR: K0..K4, then H_H2S and H_CO2 in bar per
// molality.
std::array<double, 7> spliqfixed(double TR);

// Species of SPLIQBAL: h, OH-, free CO2, HCO3-, CO3--, free H2S, HS-, S--.
using SpliqSpecies = std::array<double, 8>;

// SPLIQBAL: charge balance (cations minus anions, molality) at pH, with
// the speciation. K0..K4 the fixed constants; m, Ka, Kb per amine (n); mC,
// mS the total CO2 and H2S molalities; amine = amine molalities sum above 0;
// count = amines with Kb > 0. Outputs per amine: carbamate, protonated and
// free amine (molality). An amine whose Ka is not above 0 (an underflowed
// constant) is taken wholly protonated: no free amine, no carbamate.
double SPLIQBAL(double pH, std::span<const double, 5> K, std::span<const double> m, std::span<const double> Ka,
                double mC, std::span<const double> Kb, double mS, bool amine, int count, int n,
                std::span<double> carb, SpliqSpecies& sp, std::span<double> prot, std::span<double> freeam);

// SPLIQROOT: root of f in [lo, hi] by bisection mixed with inverse
// quadratic interpolation, tolx = tol max(1, |x|). status 0 converged, 1
// iteration limit reached, 2 no sign change (the result is hi). res is the
// residual at the result.
double SPLIQROOT(double tol, int32_t limit, int32_t& status, double lo, double hi, double& res,
                 const std::function<double(double)>& f);

// Outputs of SPLIQMETH besides the K-values: heats of absorption over R
// (degR), the correction flag (1 or 2) and the absorption heat terms o4, o5.
struct SpliqHeats {
  double qco2 = 0.0, qh2s = 0.0;
  int32_t corr = 1;
  double o4 = 0.0, o5 = 0.0;
};

// SPLIQMETH: mode 1 K-values, mode 2 also dK/dT (per K) and the heats. P in
// kPa; PS, DPS vapour pressures (kPa) and their T-derivatives (kPa/K) per
// component; x the liquid. Writes K (and dK/dT) only of water, carbon
// dioxide, hydrogen sulphide and the amines present in the data; a
// solvent-free liquid (water plus amines below 1e-6) leaves K unchanged.
void SPLIQMETH(int32_t mode, double P, std::span<const double> PS, std::span<const double> DPS, double T,
               std::span<const double> x, std::span<double> K, std::span<double> dKdT, const SpliqData& d,
               SpliqHeats& out);

// Whether the loaded block of K method kc (METHODDATA) holds the amine
// data behind its equation-of-state data for ncv vapour-side components:
// under 511 the check word equal to ncv and the data offset and liquid
// switch words set; false for other codes. The K-value dispatcher then
// takes the K-values of the amine model's components from those data.
bool spliqdatapresent(int32_t kc, int32_t ncv);

// SPLIQCALL: the K-value entry of method 511 on the stored data at the
// integer and real bases of METHODDATA (the caller has moved them past the
// equation-of-state data). Refreshes the vapour pressures (derivative word
// dw) and calls SPLIQMETH; hex = -(o4 + o5)/(1.8 T) for mode 2, else 0
// (h^E/(R T)). x, K, dKdT hold nc elements. Stored data that spliqread
// refuses leave K and dK/dT untouched (hex 0).
void SPLIQCALL(int32_t nc, double T, double P, std::span<const double> x, std::span<double> K,
               std::span<double> dKdT, int32_t dw, int32_t mode, double& hex);

}  // namespace kvalfug
