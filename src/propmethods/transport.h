// Transport properties of a stream's phases: viscosity and thermal
// conductivity of vapour and liquid, surface tension of a liquid. The
// property of the water-free part comes from the method code of the loaded
// set through one selector per property; the value of water or steam from
// fixed correlations; a mixing rule per property joins the two.
//
// Units: T K, P kPa, viscosity Pa s, thermal conductivity W/(m K), surface
// tension N/m. Vapour compositions hold the vapour-side count of the
// problem, liquid compositions the liquid-side count (the spans may be
// longer; only those entries are read).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace propmethods {

// THPROPCODE: 1000 + 100 x phase (1 vapour, 2 liquid) + 20 + property
// (1 thermal conductivity, 2 viscosity, 3 surface tension).
inline constexpr int32_t kTpVapCond = 1121;
inline constexpr int32_t kTpVapVisc = 1122;
inline constexpr int32_t kTpLiqCond = 1221;
inline constexpr int32_t kTpLiqVisc = 1222;
inline constexpr int32_t kTpSurfTen = 1223;

// Timing slot of TRANSPORTDISP.
inline constexpr int kTimeTRANSPORTDISP = 40;

// A result not computed by STRMTRANSPORT.
inline constexpr double kTransMissing = -1.5e35;

// Water and steam correlations of T (K). The liquid ones clamp T to 223.2 ..
// 621.4 K, the steam ones to 223.2 .. 1273 K, and evaluate their polynomial
// in degrees Celsius of the clamped temperature (WATVISC in kelvin).
double WATSURFTEN(double t);  // N/m
double WATTHCOND(double t);   // W/(m K)
double WATVISC(double t);     // Pa s
double STMVISC(double t);     // Pa s, dilute steam
double STMTHCOND(double t);   // W/(m K), dilute steam

// Liquid-water viscosity (Pa s) at T with its derivative per kelvin: the
// WATVISC equation between 223.15 and 621.436 K, continued outside by an
// exponential in 1/T that matches the value and slope at the bound (the
// derivative is that of the extrapolation). Below
// 1e-10 Pa s the viscosity is held at 1e-10 with derivative 0. Pure.
void WATVISCX(double t, double& visc, double& dvisc);

// Liquid viscosity method 8 (Pa s): the mixture's kinematic viscosity at t
// from the special properties of the loaded set (method 390 through the
// add-on package) times 1e-6, the water-free molecular weight and the
// liquid molar density of x (n components). Status 1 when the set has no
// viscosity data or the density fails.
double SPVISC(double t, double p, std::span<const double> x, int32_t n, int32_t& status);

// Kendall-Monroe cube-root mixing: (sum_i x(i) mu(i)^0.3333333)^3 over n.
double CUBEROOTMIX(std::span<const double> x, std::span<const double> mu, int32_t n);

// Lagrange interpolation of order k in the table (X, Y) of |n| points
// (n < 0: descending abscissas; n is then made positive) at x. The k + 1
// points start at d - k, d the first index from k + 1 on with x beyond
// X(d) in the table's direction (n when none): outside the table the end
// segment is extended. n < 2 gives Y(1); n = 2 takes order 1. An abscissa
// equal to x within FUZZYCMP gives its ordinate.
double LAGINTERP(std::span<const double> xs, std::span<const double> ys, double x, int32_t k, int32_t& n);

// Water-in-oil emulsion factor (viscosity of the liquid / viscosity of the
// water-free oil) at water volume fraction f. Past the inversion fraction
// inv (missing, below -1e35: 0.72) flag = 1 and factor = 1 (the liquid is
// water-continuous). Otherwise the factor is interpolated linearly in the
// built-in table of the variant (0 loose .. 2 tight), or in the user table
// (n points of fractions and ratios) by EMULSIONTAB. status 1 when the
// factor comes out 0 or less.
void EMULSIONFAC(double f, double inv, double& factor, int32_t variant, int32_t& flag, int32_t& status);
void EMULSIONTAB(int32_t n, std::span<const double> fractions, std::span<const double> ratios, double f,
                 double inv, double& factor, int32_t& flag, int32_t& status);

// Water states of a phase as WATERSPLIT classifies it.
inline constexpr int32_t kWsEmpty = 0;    // nothing present
inline constexpr int32_t kWsAllWater = 1; // water fraction above 0.9999995
inline constexpr int32_t kWsMixed = 2;    // water and rest present
inline constexpr int32_t kWsNoWater = 3;  // water fraction below 1e-10
inline constexpr int32_t kWsNoFree = 4;   // no free-water position

// Splits composition x (n entries) at the free-water position fw (from 1;
// 0 or less: none) into the water-free composition xd (normalised, its
// water entry 0), the amounts of rest and water out of `amount`, and the
// water state. sumswitch 0 takes x as normalised (total 1), else its total
// is the sum of its entries.
void WATERSPLIT(int32_t fw, int32_t sumswitch, std::span<const double> x, double amount, std::span<double> xd,
                double& rest, double& water, int32_t& state, int32_t n);
// WATERSPLIT, then adds the amount `added` of water (free water of a stream)
// and classifies the phase again.
void WATERSPLITADD(int32_t fw, int32_t sumswitch, std::span<const double> x, double amount, double added,
                   std::span<double> xd, double& rest, double& water, int32_t& state, int32_t n);

// Selectors: the property of a water-free phase by the method code. Each
// sets its result and status to 0 on entry; status 2: the code does not
// serve the property, 1: the method failed. The vapour selectors take the
// partial pressure of the water-free vapour. The user-added methods 901 to
// 905 go to UTRANDISP with the property's method-set position.
void SURFTENSION(double t, double p, std::span<const double> x, std::span<const double> y, double& sigma,
                 int32_t method, int32_t& status);
void LIQTHCOND(double t, double p, std::span<const double> x, double& k, int32_t method, int32_t& status);
void VAPVISCOSITY(double t, double p, std::span<const double> y, double& mu, int32_t method, int32_t& status);
void VAPTHCOND(double t, double p, std::span<const double> y, double& k, int32_t method, int32_t& status);
// Liquid viscosity of the water-free liquid xd; x is the liquid composition
// with its water (rescaled by TRANSPORTDISP for methods 147 to 152), from
// which those methods take the water volume fraction for the emulsion
// factor and flag (written only by them).
void LIQVISCOSITY(double t, double p, std::span<const double> xd, std::span<const double> x, double& factor,
                  int32_t& flag, double& mu, int32_t method, int32_t fw, int32_t& status);

// Pieces of the selectors' routes.
//
// True when component i is a petroleum pseudo-component, one defined only by
// its characterisation data (no library number): its missing correlation
// values are estimated from its constants.
bool transpseudo(int32_t i);
// Values of correlation data type `type` (a THPROPCODE) for n components at
// (t, p) from the set that holds the type, 0 where the set holds none; the
// vector has at least `size` entries.
std::vector<double> translib(int32_t type, int32_t n, int32_t size, double t, double p);
// Extended corresponding states (methods 6 and 7) by CSTRANSPORT on the
// component data of the method-data block of the request's position: phase 1
// liquid, 2 vapour; property 1 viscosity, 2 thermal conductivity; x of n
// components. status 1 when the method fails (the block too short, no
// solution, or the property step failed), else 0.
void transcs(int32_t phase, int32_t property, std::span<const double> x, int32_t n, double t, double p,
             double& result, int32_t& status);
// Jossi-Stiel-Thodos viscosity (method 124) of n components at molar density
// rho (kmol/m3) from the critical constants of the equation-of-state data in
// core (Tc, Pc and Vc at elements 5n + 2 + i, 7n + 3p + 2 + i and
// 9n + 3p + 2 + i of its REAL table, p the pair count, at least 1) and the component molecular weights. status
// 1 (mu untouched) when the block is too short.
void transjst(int32_t n, double rho, std::span<const double> y, double t, double& mu, int32_t& status);

// Arguments of TRANSPORTDISP besides the property code and the results.
struct TransportPhase {
  int32_t state;      // water state of the phase
  int32_t method;     // method code serving the property
  double t, p;        // K, kPa
  std::span<const double> yd;  // water-free vapour composition, normalised
  std::span<double> xd;        // water-free liquid composition, normalised
  std::span<const double> y;   // vapour composition as stored
  std::span<double> x;         // liquid composition as stored
  double amount;      // amount A of the phase, water included
  double water;       // amount W of water in the phase
  double liqfrac;     // liquid fraction of the stream (liquid codes)
  double fwfrac;      // free-water fraction of the stream (liquid codes)
};

// One THPROPCODE for one phase whose water split is known: the water-free
// value, the value of the phase with its water, and the value of pure
// water at T. fw is the free-water position; methods 147 to 152 in state 4
// change it during the call and set it to 0 again; they rescale x and xd
// in place and restore them. status 0; 1 a code outside the five where a
// value is needed (all three 0); 2 a method that does not serve the
// property (all three 0); others from the method routine.
void TRANSPORTDISP(int32_t code, int32_t& fw, TransportPhase& ph, double& dry, double& value, double& waterval,
                   int32_t& status);

// Results of STRMTRANSPORT (kTransMissing where not computed).
struct StreamTransport {
  double vapdry, vap, vapwater;  // vapour: water-free, with its water, water
  double liqdry, liq, liqwater;  // liquid with the free water counted as liquid
  double liqnofree;              // liquid without the free water
};

// The vapour (0, 1121 or 1122) and liquid (0, 1221, 1222 or 1223) transport
// requests for a stream of the database, by the method codes of the
// stream's method set. drysw > 0 asks for the liquid without free water as
// well; totalsw non-zero treats the total composition as the phase. status
// 20 for a bad vapour code, + 2 for a bad liquid code, else the last
// TRANSPORTDISP status. The current stream and the loaded set are restored.
void STRMTRANSPORT(int32_t stream, int32_t drysw, int32_t totalsw, int32_t vapcode, int32_t liqcode,
                   StreamTransport& r, int32_t& status);

}  // namespace propmethods
